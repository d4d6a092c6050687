#pragma once
// Display scale on Windows: per-monitor DPI awareness for the thread that owns a skinned window,
// and the DPI of a window. The functions come from user32 at run time; where the system has
// none of them, nothing changes and every window counts as 96 DPI, which draws as before.
#include <windows.h>

namespace kit {

// Switches the calling thread to per-monitor awareness (v2 where available, else v1, else
// system awareness) for as long as it lives, and restores the thread's previous awareness when
// it goes, so the host's own windows keep the awareness the host chose.
class ThreadDpiAwarenessScope {
 public:
  ThreadDpiAwarenessScope();
  ~ThreadDpiAwarenessScope();
  ThreadDpiAwarenessScope(const ThreadDpiAwarenessScope&) = delete;
  ThreadDpiAwarenessScope& operator=(const ThreadDpiAwarenessScope&) = delete;

  // Whether the thread's awareness was changed (false where the system cannot).
  bool Switched() const { return previous_ != nullptr; }

 private:
  HANDLE previous_ = nullptr;
};

// The DPI the window is drawn at (GetDpiForWindow); 96 where the system does not say.
int WindowDpi(HWND hwnd);

}  // namespace kit
