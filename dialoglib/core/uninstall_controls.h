#pragma once
// The controls of the uninstall window (the skin's uninstall.xml) that the uninstall dialog binds
// by name, each with the class it must be: the one table of them, read by the dialog's window
// and by the skin checker.
#include <vector>

#include "dialoglib/core/wizard_controls.h"

namespace dialoglib {

namespace uninstall_controls {
// The window's root layout: the uninstall pages are drawn for a window of their own size.
inline constexpr wchar_t kRootLayout[] = L"uninstall.xml";

inline constexpr BoundControl<kit::TabLayout> kPageTab{L"uninstall_tab"};
inline constexpr BoundControl<kit::Button> kCloseButton{L"btn_close"};
// The confirm page (page 0).
inline constexpr BoundControl<kit::Label> kQuestion{L"label_uninstall_question"};
inline constexpr BoundControl<kit::CheckBox> kDeleteUserDataBox{L"checkbox_delete_user_data"};
inline constexpr BoundControl<kit::Button> kUninstallButton{L"btn_uninstall"};
inline constexpr BoundControl<kit::Button> kCancelButton{L"btn_cancel"};
// The uninstalling page (page 1).
inline constexpr BoundControl<kit::Progress> kProgressBar{L"slr_uninst_progress"};
inline constexpr BoundControl<kit::Label> kProgressPercent{L"un_progress_pos"};
inline constexpr BoundControl<kit::Label> kProgressTip{L"label_uninstall_tip"};
// The done page (page 2).
inline constexpr BoundControl<kit::Label> kDoneText{L"label_uninstalled"};
inline constexpr BoundControl<kit::Button> kDoneButton{L"btn_uninstalled"};
}  // namespace uninstall_controls

// Every control above, in the order listed.
const std::vector<WizardControlInfo>& UninstallControls();

}  // namespace dialoglib
