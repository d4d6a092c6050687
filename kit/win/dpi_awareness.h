#pragma once
// Display scale on Windows: per-monitor DPI awareness for the thread that owns a skinned window,
// the host's awareness back for the calls into the host, and the DPI of a window. The functions
// come from the system at run time; what a system lacks is filled in by what older ones offer.
#include <windows.h>

namespace kit {

// The system's DPI functions, each null where the running system lacks it. Tests hand in a set
// with gaps to play an older Windows.
struct DpiFunctions {
  // user32, Windows 10 1607 on.
  HANDLE(WINAPI* setThreadAwareness)(HANDLE) = nullptr;
  UINT(WINAPI* windowDpi)(HWND) = nullptr;
  // shcore, Windows 8.1 on: the process's declared awareness (2: per monitor) and a monitor's DPI.
  HRESULT(WINAPI* processAwareness)(HANDLE, int*) = nullptr;
  HRESULT(WINAPI* monitorDpi)(HMONITOR, int, UINT*, UINT*) = nullptr;

  // The running system's. shcore is loaded (from the system folder) only where user32 cannot
  // tell a window's DPI, so newer systems never load it.
  static DpiFunctions OfSystem();
};

// Switches the calling thread's DPI awareness for as long as it lives and restores the previous
// one when it goes.
class ThreadDpiAwarenessScope {
 public:
  // Per-monitor awareness (v2 where available, else v1, else system awareness) for the thread
  // that owns a skinned window, whatever the host declared.
  explicit ThreadDpiAwarenessScope(const DpiFunctions& functions = DpiFunctions::OfSystem());
  // The given awareness (null: none, nothing changes): the host's, around a call into the host,
  // so the host sees the metrics and makes the windows it expects.
  explicit ThreadDpiAwarenessScope(HANDLE context, const DpiFunctions& functions = DpiFunctions::OfSystem());
  ~ThreadDpiAwarenessScope();
  ThreadDpiAwarenessScope(const ThreadDpiAwarenessScope&) = delete;
  ThreadDpiAwarenessScope& operator=(const ThreadDpiAwarenessScope&) = delete;

  // Whether the thread's awareness was changed (false where the system cannot).
  bool Switched() const { return previous_ != nullptr; }
  // The awareness the thread had before; null when nothing was changed.
  HANDLE Previous() const { return previous_; }

 private:
  HANDLE(WINAPI* set_)(HANDLE) = nullptr;
  HANDLE previous_ = nullptr;
};

// The DPI the window is drawn at (kit/core/dpi_choice.h says from where).
int WindowDpi(HWND hwnd, const DpiFunctions& functions = DpiFunctions::OfSystem());

// The system DPI as the calling thread sees it (LOGPIXELSY of the screen): what the system's
// fonts and metrics are made for; 96 where it cannot be read.
int SystemDpi();

}  // namespace kit
