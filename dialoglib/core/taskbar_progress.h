#pragma once
// What the window's taskbar button shows of the wizard: the bar's progress while the work runs,
// nothing once it is done, and a flash when it ends behind other windows. The decisions are here;
// the calls into the shell are behind TaskbarButtonCalls.
#include <cstdint>

namespace dialoglib {

// The shell's taskbar button of the window, and the window's place in front.
class TaskbarButtonCalls {
 public:
  virtual ~TaskbarButtonCalls() = default;
  // Makes (or makes again) the link to the taskbar; false where there is none (no shell support,
  // a host without a taskbar): then nothing is shown on the button.
  virtual bool Connect() = 0;
  virtual void ShowProgress(int32_t percent) = 0;  // out of 100, in the normal state
  virtual void ShowNoProgress() = 0;
  // Flashes the button until the user brings the window to the front.
  virtual void Flash() = 0;
  virtual bool WindowInFront() = 0;
};

class TaskbarProgress {
 public:
  explicit TaskbarProgress(TaskbarButtonCalls& calls) : calls_(calls) {}
  // The shell made the window's button (again, after Explorer restarted): the button is reached
  // from now on, and shows where the wizard is.
  void ButtonCreated();
  // The bar shows percent (0 on entering the progress page); at 100 the work is done and the
  // button's progress goes.
  void Progress(int32_t percent);
  // The page that says the work is done shows: a user who is elsewhere is told by a flash.
  void Finished();

 private:
  void Show();

  TaskbarButtonCalls& calls_;
  bool connected_ = false;
  int32_t percent_ = -1;  // -1 before the work starts
  int32_t shown_ = -1;    // what the button shows now; -1 nothing
};

}  // namespace dialoglib
