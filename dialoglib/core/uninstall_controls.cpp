#include "dialoglib/core/uninstall_controls.h"

namespace dialoglib {

const std::vector<WizardControlInfo>& UninstallControls() {
  using namespace uninstall_controls;
  static const std::vector<WizardControlInfo> kAll = {
      ControlInfo(kPageTab),     ControlInfo(kCloseButton),     ControlInfo(kQuestion),
      ControlInfo(kDeleteUserDataBox), ControlInfo(kUninstallButton), ControlInfo(kCancelButton),
      ControlInfo(kProgressBar), ControlInfo(kProgressPercent), ControlInfo(kProgressTip),
      ControlInfo(kDoneText),    ControlInfo(kDoneButton)};
  // Lists the uninstall window's bound controls, each with its class, in the order the header
  // declares them; the table is built once on the first call and returned by reference to the
  // dialog's window and the skin checker.
  return kAll;
}

}  // namespace dialoglib
