// Where the keyboard focus goes as each page of the wizard shows.
#include "dialoglib/core/wizard_focus.h"

#include "dialoglib/core/wizard_controls.h"
#include "kit/core/ui/container.h"
#include "kit/core/ui/tab_order.h"

namespace dialoglib {

const wchar_t* PageFocusTarget(int index) {
  switch (index) {
    case 0: return controls::kInstallButton.name;
    case 1: return controls::kProgressBar.name;
    case 2: return controls::kFinishButton.name;
    default: return nullptr;
  }
}

void FocusPageTarget(kit::ControlTree& tree, int index) {
  const wchar_t* name = PageFocusTarget(index);
  kit::Control* target = name != nullptr ? tree.FindControl(name) : nullptr;
  const kit::Size client = tree.ClientSize();
  const kit::Rect area{0, 0, client.cx, client.cy};
  if (target == nullptr || !target->AcceptsFocus() || !target->IsVisible() || !target->IsEnabled()) {
    // From the page itself, the nearest control that can hold the focus.
    auto* tab = dynamic_cast<kit::Container*>(tree.FindControl(controls::kSetupTab.name));
    kit::Control* page = tab != nullptr && index >= 0 && index < tab->Count() ? tab->ItemAt(index) : tab;
    target = kit::NearestInTabOrder(tree.Root(), area, page);
  }
  tree.SetFocus(target);
}

void ShowWizardPage(kit::ControlTree& tree, int index) {
  if (auto* tab = dynamic_cast<kit::TabLayout*>(tree.FindControl(controls::kSetupTab.name))) tab->SelectPage(index);
  FocusPageTarget(tree, index);
}

}  // namespace dialoglib
