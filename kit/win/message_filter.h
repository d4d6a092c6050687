#pragma once
// A window's message filters: code that sees each window message before the window's own
// handling and may stop it there.
#include <cstdint>

namespace kit {

class IMessageFilter {
 public:
  virtual ~IMessageFilter() = default;
  // Sees every window message before the control tree; set handled to stop it there.
  virtual intptr_t MessageHandler(unsigned message, uintptr_t wParam, intptr_t lParam, bool& handled) = 0;
};

}  // namespace kit
