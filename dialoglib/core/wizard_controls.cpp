// The table of skin controls the wizard binds by name.
#include "dialoglib/core/wizard_controls.h"

namespace dialoglib {

// Each entry comes from ControlInfo, so its class name and fit test follow the control's declared
// type; the order and the 17 entries match the controls namespace.
const std::vector<WizardControlInfo>& WizardControls() {
  using namespace controls;
  // Built once, on the first call, and every caller then shares the same vector.
  static const std::vector<WizardControlInfo> kAll = {
      ControlInfo(kSetupTab),       ControlInfo(kCloseButton),     ControlInfo(kInstallButton),   ControlInfo(kAgreementBox),
      ControlInfo(kTermsLink),      ControlInfo(kShowMoreButton),  ControlInfo(kHideMoreButton),  ControlInfo(kOptionsPanel),
      ControlInfo(kPathBox),        ControlInfo(kSelectDirButton), ControlInfo(kTaskbarBox),      ControlInfo(kStartBrowserBox),
      ControlInfo(kNeedSpaceLabel), ControlInfo(kAvailableSpaceLabel), ControlInfo(kProgressTip), ControlInfo(kProgressBar),
      ControlInfo(kFinishButton)};
  return kAll;
}

}  // namespace dialoglib
