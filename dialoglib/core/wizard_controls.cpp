// The table of skin controls the wizard binds by name.
#include "dialoglib/core/wizard_controls.h"

namespace dialoglib {
namespace {

template <class T>
WizardControlInfo Info(const BoundControl<T>& control) {
  return WizardControlInfo{control.name, T().ClassName(),
                           [](const kit::Control& built) { return dynamic_cast<const T*>(&built) != nullptr; }};
}

}  // namespace

const std::vector<WizardControlInfo>& WizardControls() {
  using namespace controls;
  static const std::vector<WizardControlInfo> kAll = {
      Info(kSetupTab),       Info(kCloseButton),     Info(kInstallButton),   Info(kAgreementBox),
      Info(kTermsLink),      Info(kShowMoreButton),  Info(kHideMoreButton),  Info(kOptionsPanel),
      Info(kPathBox),        Info(kSelectDirButton), Info(kTaskbarBox),      Info(kStartBrowserBox),
      Info(kNeedSpaceLabel), Info(kAvailableSpaceLabel), Info(kProgressTip), Info(kProgressBar),
      Info(kFinishButton)};
  return kAll;
}

}  // namespace dialoglib
