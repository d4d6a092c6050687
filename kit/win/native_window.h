#pragma once
// A thin C++ owner of one Win32 window: registers its class, routes the window procedure to the
// object's HandleMessage, and runs the thread's message loop with pre-translation.
#include <windows.h>

namespace kit {

class NativeWindow {
 public:
  NativeWindow() = default;
  virtual ~NativeWindow() = default;
  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;

  HWND Hwnd() const { return hwnd_; }
  HWND Create(HWND parent, const wchar_t* windowName, DWORD style, DWORD exStyle, int x, int y, int cx, int cy,
              HMENU menu = nullptr);
  // Centres the window in the work area of its nearest monitor, kept inside it; neither the
  // size nor the Z-order changes and the window is not activated.
  void CenterWindow();
  void ShowWindow(int showCommand = SW_SHOWNORMAL);
  // Posts WM_CLOSE with wParam = returnCode, and records the request: MessageLoop(window) sends
  // the close itself should the post be lost (a full queue) or still wait behind other messages.
  void Close(UINT returnCode = IDOK);

  // Runs the thread's loop until WM_QUIT and returns its exit code. Every message is first
  // offered to the top-level window it is for (PreTranslate), then, unless that window took it,
  // translated and dispatched.
  static int MessageLoop();
  // The same loop for one window of this class: it also ends when the window is gone, even when
  // a nested loop (a host's own pump) took the quit message, and then removes a quit still
  // pending, which would otherwise end the caller's next loop. Returns the quit's exit code, or
  // 0 when there was none.
  static int MessageLoop(HWND window);

  // The object behind a window this class created, or null.
  static NativeWindow* FromHandle(HWND hwnd);

  // Runs work, an entry from the system or the message loop into the code of the window hwnd,
  // so that no exception leaves it to unwind through the system's frames or end the loop under
  // a live window. A throw is reported to the window's OnException and closes the window (a
  // close as by Close; a throw during WM_CREATE fails the creation instead). False when work threw.
  template <class Work>
  static bool Guard(HWND hwnd, Work&& work) noexcept;

 protected:
  virtual const wchar_t* WindowClassName() const = 0;
  virtual UINT ClassStyle() const { return CS_DBLCLKS; }
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Called after WM_NCDESTROY, when the handle is gone; the object may delete itself here.
  virtual void OnFinalMessage(HWND hwnd);
  // An exception escaped the window's code and was caught (failure: E_OUTOFMEMORY for
  // std::bad_alloc, E_UNEXPECTED for anything else); the window is about to close.
  virtual void OnException(HRESULT failure) noexcept;
  // Sees each message of the loop meant for this top-level window before it is dispatched;
  // true takes the message: it is neither translated nor dispatched.
  virtual bool PreTranslate(const MSG& msg);

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static void FailWindow(HWND hwnd) noexcept;
  static void Dispatch(MSG& msg);
  bool RegisterWindowClass();

  HWND hwnd_ = nullptr;
  bool closeRequested_ = false;
  UINT closeCode_ = 0;
};

// The module holding the toolkit's code (the library's own module when linked into a DLL).
HMODULE ToolkitModule();

// Inside a catch block: E_OUTOFMEMORY when the exception is std::bad_alloc, else E_UNEXPECTED.
HRESULT FailureOfCurrentException() noexcept;

template <class Work>
bool NativeWindow::Guard(HWND hwnd, Work&& work) noexcept {
  try {
    work();
    return true;
  } catch (...) {
    FailWindow(hwnd);
    return false;
  }
}

}  // namespace kit
