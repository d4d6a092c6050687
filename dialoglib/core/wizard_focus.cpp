// Where the focus goes as pages and the options panel show.
#include "dialoglib/core/wizard_focus.h"

#include "dialoglib/core/wizard_controls.h"
#include "kit/core/ui/container.h"
#include "kit/core/ui/tab_order.h"

namespace dialoglib {

// Indexes 0 to 2 give the skin's per-page focus targets; any other index gives null, which
// FocusPageTarget handles like a missing control.
const wchar_t* PageFocusTarget(int index, const FlowSkin& skin) {
  return index >= 0 && index < 3 ? skin.focusTargets[index] : nullptr;
}

void FocusPageTarget(kit::ControlTree& tree, int index, const FlowSkin& skin) {
  const wchar_t* name = PageFocusTarget(index, skin);
  kit::Control* target = name != nullptr ? tree.FindControl(name) : nullptr;
  const kit::Size client = tree.ClientSize();
  const kit::Rect area{0, 0, client.cx, client.cy};
  // The named target is passed over when it is missing, hidden, disabled or cannot take focus, as
  // with the install button while the agreement box is unticked.
  if (target == nullptr || !target->AcceptsFocus() || !target->IsVisible() || !target->IsEnabled()) {
    // From the page itself, the nearest control that can hold the focus.
    auto* tab = dynamic_cast<kit::Container*>(tree.FindControl(skin.pageTab));
    // The search starts from the page at that index when the tab has one, else from the tab
    // itself, or from null when no tab was found.
    kit::Control* page = tab != nullptr && index >= 0 && index < tab->Count() ? tab->ItemAt(index) : tab;
    target = kit::NearestInTabOrder(tree.Root(), area, page);
  }
  tree.SetFocus(target);
}

void ShowWizardPage(kit::ControlTree& tree, int index, const FlowSkin& skin) {
  if (auto* tab = dynamic_cast<kit::TabLayout*>(tree.FindControl(skin.pageTab))) tab->SelectPage(index);
  FocusPageTarget(tree, index, skin);
}

void ShowOptionsPanel(kit::ControlTree& tree, bool show) {
  kit::Control* hidden = tree.FindControl(show ? controls::kShowMoreButton.name : controls::kHideMoreButton.name);
  kit::Control* shown = tree.FindControl(show ? controls::kHideMoreButton.name : controls::kShowMoreButton.name);
  kit::Control* panel = tree.FindControl(controls::kOptionsPanel.name);
  bool hadFocus = false;
  // Walks up from the focused control: focus is about to be lost when it sits on the button being
  // hidden or, when closing, anywhere inside the panel.
  for (kit::Control* c = tree.Focus(); c != nullptr && !hadFocus; c = c->Parent())
    hadFocus = c == hidden || (!show && c == panel);
  if (panel) panel->SetVisible(show);
  if (hidden) hidden->SetVisible(false);
  if (shown) shown->SetVisible(true);
  // Only then does the focus move, to the button that replaces the hidden one.
  if (hadFocus && shown) tree.SetFocus(shown);
}

}  // namespace dialoglib
