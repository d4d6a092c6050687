#pragma once
// Routes notifications to handlers registered by notification type.
#include <functional>
#include <map>
#include <string>

#include "kit/core/ui/control.h"

namespace kit {

class NotifyDispatcher {
 public:
  virtual ~NotifyDispatcher() = default;
  using Handler = std::function<void(Notification&)>;
  // A later handler for the same type replaces the earlier one.
  void AddNotifyHandler(const std::wstring& type, Handler handler) { handlers_[type] = std::move(handler); }
  // Calls the handler for msg.type; false when there is none.
  bool DispatchNotify(Notification& msg) {
    auto it = handlers_.find(msg.type);
    if (it == handlers_.end()) return false;
    it->second(msg);
    return true;
  }

 private:
  std::map<std::wstring, Handler> handlers_;
};

}  // namespace kit
