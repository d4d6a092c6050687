#pragma once
// The real skin's layout files, built from the res/ folder into a control tree at a display
// scale, read as a folder skin (images under res/images/).
#include <string>
#include <vector>

#include "fakes/test_window.h"
#include "fakes/ui_fakes.h"
#include "kit/core/ui/container.h"
#include "kit/core/ui/control_tree.h"
#include "kit/core/ui/folder_skin_source.h"
#include "kit/core/ui/label.h"
#include "kit/core/ui/layout_builder.h"
#include "kit/core/utf8.h"

namespace fakes {

struct PackageWindow {
  FakeMetrics metrics;
  FakeHost host;
  kit::FolderSkinSource source{kit::Utf8ToWide(TESSALY_SOURCE_DIR "/res")};  // images in res/images
  kit::ControlTree pm;
  kit::Control* root = nullptr;

  // The window attribute "size" asks the host for the client size at the scale; the tree gets
  // that size as a real window's WM_SIZE would give it.
  explicit PackageWindow(int dpi = kit::kDesignDpi, const wchar_t* rootLayout = L"install.xml") {
    pm.SetHost(&host);
    pm.SetTextMetrics(&metrics);
    pm.SetImageSource(&source);
    pm.SetScale(kit::Scale(dpi));
    kit::LayoutBuilder builder;
    root = builder.Create(rootLayout, source, nullptr, &pm);
    if (root != nullptr) {
      pm.SetClientSize(host.resized);
      pm.AttachRoot(root);
    }
  }
  kit::Control* Find(const wchar_t* name) { return pm.FindControl(name); }
  kit::Container* Tab() { return static_cast<kit::Container*>(Find(L"wizard_setup_tab")); }
  kit::Container* Page(int i) { return static_cast<kit::Container*>(Tab()->ItemAt(i)); }
};

// The nth descendant (depth first) of a control with the given class name.
inline kit::Control* NthOfClass(kit::Control* root, const wchar_t* cls, int n) {
  std::vector<kit::Control*> stack{root};
  int seen = 0;
  while (!stack.empty()) {
    kit::Control* c = stack.back();
    stack.pop_back();
    if (std::wstring(c->ClassName()) == cls && seen++ == n) return c;
    if (auto* box = dynamic_cast<kit::Container*>(c)) {
      for (int i = box->Count() - 1; i >= 0; --i) stack.push_back(box->ItemAt(i));
    }
  }
  return nullptr;
}

}  // namespace fakes
