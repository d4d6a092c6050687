// The installing page: tip animation, the bar and its glide, and the step into Finished.
#include "dialoglib/core/wizard_texts.h"
#include "installer_window.h"

namespace dialoglib {

int32_t g_tipDotCount = 0;

bool InstallerWindow::HandleTimer(UINT_PTR id) {
  if (id == TIMER_STEP) {
    if (progressTarget > progressPos) SetProgress(progressPos + 1);
    return false;  // the kit sees the tick as well
  }
  if (id == TIMER_TIP) {
    g_tipDotCount = NextTipDotCount(g_tipDotCount);
    SetControlText(controls::kProgressTip.name, TipText(updateMode, g_tipDotCount));
    return true;
  }
  return false;
}

void InstallerWindow::SetProgress(int32_t value) {
  if (value <= progressPos) return;  // progress never goes back
  progressPos = value;
  if (auto* bar = Find(controls::kProgressBar)) bar->SetValue(value);  // the bar clamps to 0..100
  if (wizardState == Finished || value < 100) return;

  wizardState = Finished;
  ::KillTimer(Hwnd(), TIMER_TIP);
  ::KillTimer(Hwnd(), TIMER_STEP);
  if (showFinishPage) {
    SetControlVisible(controls::kCloseButton.name, true);
    SelectPage(2);
    ::SetWindowPos(Hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  } else {
    CloseDialog();
  }
}

}  // namespace dialoglib
