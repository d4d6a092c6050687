// When the taskbar button shows progress, shows none, or flashes.
#include "dialoglib/core/taskbar_progress.h"

#include <algorithm>

namespace dialoglib {

void TaskbarProgress::ButtonCreated() {
  connected_ = calls_.Connect();
  shown_ = -1;  // a new button shows nothing yet
  Show();
}

void TaskbarProgress::Progress(int32_t percent) {
  percent_ = std::max(percent_, std::min<int32_t>(std::max<int32_t>(percent, 0), 100));
  Show();
}

void TaskbarProgress::Show() {
  // Before the work starts there is nothing to show; an unchanged value is not sent again.
  if (!connected_ || percent_ < 0 || percent_ == shown_) return;
  // Done: the button goes back to plain, as the bar's page has gone.
  if (percent_ == 100) {
    if (shown_ >= 0) calls_.ShowNoProgress();
  } else {
    calls_.ShowProgress(percent_);
  }
  shown_ = percent_;
}

void TaskbarProgress::Finished() {
  Progress(100);
  if (!calls_.WindowInFront()) calls_.Flash();
}

}  // namespace dialoglib
