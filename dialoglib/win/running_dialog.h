#pragma once
// The one process-wide object of the library: the dialog that runs now, with its claim, its
// window and the mailbox its progress reports travel through.
#include <windows.h>

#include <atomic>

#include "dialoglib/core/progress_mailbox.h"

namespace dialoglib {

class InstallerWindow;

class RunningDialog {
 public:
  // Held from the start of a Show call to its return: a second call meanwhile (another thread,
  // or a callback of this one) is refused.
  bool Claim() { return !claimed_.exchange(true); }
  void Release() { claimed_ = false; }

  // The window object; touched by the dialog thread only. Message boxes, the folder browser and
  // host callbacks run nested loops in which the window can go: a step that ran one asks here
  // whether its window is still the dialog's.
  InstallerWindow* Window() const { return window_; }
  void SetWindow(InstallerWindow* window) { window_ = window; }
  // The window's handle; read by UpdateProgress on any thread.
  HWND Handle() const { return handle_; }
  void SetHandle(HWND handle) { handle_ = handle; }

  // Progress reports on their way from UpdateProgress to the dialog.
  ProgressMailbox& Mailbox() { return mailbox_; }
  // Dots of the progress tip, 0..3: a later dialog continues the cycle.
  int& TipDots() { return tipDots_; }

 private:
  std::atomic<bool> claimed_{false};
  InstallerWindow* window_ = nullptr;
  std::atomic<HWND> handle_{nullptr};
  ProgressMailbox mailbox_;
  int tipDots_ = 0;
};

extern RunningDialog g_runningDialog;

}  // namespace dialoglib
