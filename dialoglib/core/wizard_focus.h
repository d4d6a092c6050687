#pragma once
// Where the keyboard focus goes when a page of the wizard shows, so that a screen reader, told of
// the focus, says what the page is for: the default button of the configuration page, the
// progress bar while installing or updating, the finish button (in the uninstall dialog: "卸载",
// the bar, "完成"); and where it goes when the options panel opens or closes.
#include "dialoglib/core/wizard_flow.h"
#include "kit/core/ui/control_tree.h"

namespace dialoglib {

// The skin name of the control that takes the focus on page index; null for pages the dialog
// never shows.
const wchar_t* PageFocusTarget(int index, const FlowSkin& skin = kWizardSkin);

// Selects page index of the skin's page tab ("wizard_setup_tab") and puts the focus on its
// target; where the skin lacks the target (or it cannot take the focus), on the nearest control
// that can.
void ShowWizardPage(kit::ControlTree& tree, int index, const FlowSkin& skin = kWizardSkin);

// Puts the focus on the target of the page already shown.
void FocusPageTarget(kit::ControlTree& tree, int index, const FlowSkin& skin = kWizardSkin);

// Opens or closes the configuration page's options panel, the toggle showing as "btn_show_more"
// or "btn_hide_more". A keyboard user who pressed the toggle keeps the focus on the one that
// takes its place; one whose focus was in the panel that closes finds it there too. The window's
// size is the caller's.
void ShowOptionsPanel(kit::ControlTree& tree, bool show);

}  // namespace dialoglib
