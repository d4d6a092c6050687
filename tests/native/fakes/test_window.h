#pragma once
// A paint manager wired to the fakes: build a layout from text, attach it at a client size.
#include <string>
#include <vector>

#include "fakes/ui_fakes.h"
#include "kit/core/ui/dialog_builder.h"
#include "kit/core/ui/paint_manager.h"

namespace fakes {

class Recorder : public kit::INotifyUI {
 public:
  void Notify(kit::TNotifyUI& msg) override { events.push_back(msg); }
  std::vector<std::wstring> Types() const {
    std::vector<std::wstring> out;
    for (const auto& e : events) out.push_back(e.type);
    return out;
  }
  std::vector<kit::TNotifyUI> events;
};

struct TestWindow {
  FakeMetrics metrics;
  FakeHost host;
  MemorySource source;
  kit::CPaintManagerUI pm;
  Recorder recorder;

  TestWindow() {
    pm.SetHost(&host);
    pm.SetTextMetrics(&metrics);
    pm.SetImageSource(&source);
  }

  // Builds the document (text starting with "<" or a name in source) and attaches it.
  kit::CControlUI* Load(const std::wstring& doc, kit::Size client) {
    kit::CDialogBuilder builder;
    pm.SetClientSize(client);
    kit::CControlUI* root = builder.Create(doc, source, nullptr, &pm);
    if (root != nullptr) pm.AttachRoot(root);
    pm.AddNotifier(&recorder);
    return root;
  }

  kit::CControlUI* Find(const std::wstring& name) { return pm.FindControl(name); }
};

// x, y, width, height: the form the tests write rectangles in.
inline kit::Rect XYWH(int x, int y, int w, int h) { return kit::Rect{x, y, x + w, y + h}; }

}  // namespace fakes
