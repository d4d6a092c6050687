// The installing page: tip animation, the bar and its glide, and the step into Finished.
#include "dialoglib/core/wizard_texts.h"
#include "installer_window.h"

namespace dialoglib {

int32_t g_tipDotCount = 0;

void InstallerWindow::TakePosition(int32_t position) {
  ::KillTimer(Hwnd(), TIMER_STEP);  // every position stops the glide, even one that is ignored
  SetProgress(position);
}

void InstallerWindow::RaiseTarget(int32_t target, bool glide) {
  if (target <= progressTarget) return;  // neither starts nor restarts the glide
  progressTarget = target;
  ::KillTimer(Hwnd(), TIMER_STEP);
  if (glide) ::SetTimer(Hwnd(), TIMER_STEP, TIMER_STEP_INTERVAL_MS, nullptr);
}

void InstallerWindow::TakeReports() {
  ProgressBatch batch = g_progressMailbox.Take();
  if (batch.reports == 0) return;
  bool glide = batch.RestartsGlide(progressTarget);
  TakePosition(batch.position);
  RaiseTarget(batch.target, glide);
}

bool InstallerWindow::HandleTimer(UINT_PTR id) {
  // The wake-up of the reports is a posted message, which a full queue can refuse: each tick
  // takes whatever is still waiting.
  TakeReports();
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
  Host().PublishAccessibleChanges();  // the 100 % is heard while the bar is still there
  ::KillTimer(Hwnd(), TIMER_TIP);
  ::KillTimer(Hwnd(), TIMER_STEP);
  // The dialog's end is already decided (a confirmed cancel whose callback pumps messages): the
  // page stays as it is and the close on its way ends the dialog.
  if (ending_) return;
  if (showFinishPage) {
    SetControlVisible(controls::kCloseButton.name, true);
    SelectPage(2);
    ::SetWindowPos(Hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  } else {
    CloseDialog();
  }
}

}  // namespace dialoglib
