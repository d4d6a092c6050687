#pragma once
// The controls of the skin that the wizard binds by name, each with the class it must be for the
// wizard to use it: the one table of them, read by the wizard's window and by the skin checker.
#include <string>
#include <vector>

#include "kit/core/ui/container.h"
#include "kit/core/ui/label.h"
#include "kit/core/ui/rich_edit.h"

namespace dialoglib {

// A control the wizard looks up by name; T is the kit class it needs (or one derived from it).
template <class T>
struct BoundControl {
  using Type = T;
  const wchar_t* name;
};

namespace controls {
inline constexpr BoundControl<kit::TabLayout> kSetupTab{L"wizard_setup_tab"};
inline constexpr BoundControl<kit::Button> kCloseButton{L"btn_close"};
inline constexpr BoundControl<kit::Button> kInstallButton{L"btn_install"};
inline constexpr BoundControl<kit::Option> kAgreementBox{L"checkbox_agreement"};
inline constexpr BoundControl<kit::Button> kTermsLink{L"btn_show_agreement"};
inline constexpr BoundControl<kit::Button> kShowMoreButton{L"btn_show_more"};
inline constexpr BoundControl<kit::Button> kHideMoreButton{L"btn_hide_more"};
inline constexpr BoundControl<kit::Control> kOptionsPanel{L"more_config_info"};
inline constexpr BoundControl<kit::RichEdit> kPathBox{L"richedit_install_path"};
inline constexpr BoundControl<kit::Button> kSelectDirButton{L"btn_select_dir"};
inline constexpr BoundControl<kit::CheckBox> kTaskbarBox{L"checkbox_taskbar_shortcut"};
inline constexpr BoundControl<kit::CheckBox> kStartBrowserBox{L"checkbox_startup_shortcut"};
inline constexpr BoundControl<kit::Label> kNeedSpaceLabel{L"label_need_space"};
inline constexpr BoundControl<kit::Label> kAvailableSpaceLabel{L"label_available_space"};
inline constexpr BoundControl<kit::Label> kProgressTip{L"progress_tip"};
inline constexpr BoundControl<kit::Progress> kProgressBar{L"slr_progress"};
inline constexpr BoundControl<kit::Button> kFinishButton{L"btn_exec"};
}  // namespace controls

// One bound control as data: its name, the class the wizard needs and a test of a built control.
struct WizardControlInfo {
  std::wstring name;
  std::wstring className;  // as the kit's ClassName() gives it
  bool (*fits)(const kit::Control& control);
};

// A bound control as data, for the tables of bound controls.
template <class T>
WizardControlInfo ControlInfo(const BoundControl<T>& control) {
  return WizardControlInfo{control.name, T().ClassName(),
                           [](const kit::Control& built) { return dynamic_cast<const T*>(&built) != nullptr; }};
}

// Every control above, in the order listed.
const std::vector<WizardControlInfo>& WizardControls();

}  // namespace dialoglib
