#pragma once
// The real skin's layout files, read from the res/ folder, built into a control tree at the
// skin's window size.
#include "fakes/ui_fakes.h"
#include "kit/core/ui/container.h"
#include "kit/core/ui/control_tree.h"
#include "kit/core/ui/layout_builder.h"
#include "kit/core/utf8.h"

namespace fakes {

struct PackageWindow {
  FakeMetrics metrics;
  FakeHost host;
  kit::FileDocumentSource source{kit::Utf8ToWide(TESSALY_SOURCE_DIR "/res/")};
  kit::ControlTree pm;
  kit::Control* root = nullptr;

  PackageWindow() {
    pm.SetHost(&host);
    pm.SetTextMetrics(&metrics);
    kit::LayoutBuilder builder;
    root = builder.Create(L"install.xml", source, nullptr, &pm);
    if (root != nullptr) {
      pm.SetClientSize(pm.Attributes().initSize);
      pm.AttachRoot(root);
    }
  }
  kit::Control* Find(const wchar_t* name) { return pm.FindControl(name); }
  kit::Container* Tab() { return static_cast<kit::Container*>(Find(L"wizard_setup_tab")); }
  kit::Container* Page(int i) { return static_cast<kit::Container*>(Tab()->ItemAt(i)); }
};

}  // namespace fakes
