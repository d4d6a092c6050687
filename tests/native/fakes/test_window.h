#pragma once
// A control tree wired to the fakes: build a layout from text, attach it at a client size.
#include <string>
#include <vector>

#include "fakes/ui_fakes.h"
#include "kit/core/ui/layout_builder.h"
#include "kit/core/ui/control_tree.h"

namespace fakes {

class Recorder : public kit::INotifyListener {
 public:
  void Notify(kit::Notification& msg) override { events.push_back(msg); }
  std::vector<std::wstring> Types() const {
    std::vector<std::wstring> out;
    for (const auto& e : events) out.push_back(e.type);
    return out;
  }
  std::vector<kit::Notification> events;
};

struct TestWindow {
  FakeMetrics metrics;
  FakeHost host;
  MemorySource source;
  kit::ControlTree pm;
  Recorder recorder;

  TestWindow() {
    pm.SetHost(&host);
    pm.SetTextMetrics(&metrics);
    pm.SetImageSource(&source);
  }

  // Builds the document (text starting with "<" or a name in source) and attaches it.
  kit::Control* Load(const std::wstring& doc, kit::Size client) {
    kit::LayoutBuilder builder;
    pm.SetClientSize(client);
    kit::Control* root = builder.Create(doc, source, nullptr, &pm);
    if (root != nullptr) pm.AttachRoot(root);
    pm.AddNotifier(&recorder);
    return root;
  }

  kit::Control* Find(const std::wstring& name) { return pm.FindControl(name); }
};

// x, y, width, height: the form the tests write rectangles in.
inline kit::Rect XYWH(int x, int y, int w, int h) { return kit::Rect{x, y, x + w, y + h}; }

}  // namespace fakes
