// One dialog from the Show call to its return, and the process-wide object that names it.
#include <objbase.h>

#include "dialoglib/core/wizard_texts.h"
#include "installer_window.h"
#include "kit/win/dpi_awareness.h"

namespace dialoglib {

RunningDialog g_runningDialog;

namespace {

class DialogClaim {
 public:
  DialogClaim() : held_(g_runningDialog.Claim()) {}
  ~DialogClaim() {
    if (held_) g_runningDialog.Release();
  }
  DialogClaim(const DialogClaim&) = delete;
  DialogClaim& operator=(const DialogClaim&) = delete;
  bool Held() const { return held_; }

 private:
  bool held_;
};

// The destructor of a window object always posts a quit message; when no window was ever shown
// that message would end the host's own loop instead of ours. Returns its exit code (0 when
// there was none): the failure that made the creation fail, when the window's code threw.
int32_t DropPendingQuit() {
  MSG msg;
  if (!::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return 0;
  return static_cast<int32_t>(msg.wParam);
}

}  // namespace

HWND CreateDialogWindow(InstallerWindow* window, HRESULT& failure) {
  g_runningDialog.SetWindow(window);
  // Created hidden and shown once, centred at its final size (the caller's ShowWindow gives it the
  // full style): created visible, it would be shown and activated at the screen's corner at zero
  // size while the skin is built, then resized and moved, each step a round trip to the display.
  // Titled for the product, as the taskbar and Alt+Tab show it; hosts find it by its class name.
  HWND hwnd = window->Create(nullptr, kProductName, kDialogWindowStyle & ~WS_VISIBLE, 0, 0, 0, 0, 0, nullptr);
  if (!hwnd) {
    DWORD error = ::GetLastError();
    // A window destroyed during creation has already deleted its object (final message);
    // otherwise nothing else ever will.
    if (g_runningDialog.Window() == window) delete window;
    int32_t thrown = DropPendingQuit();
    g_runningDialog.SetWindow(nullptr);
    g_runningDialog.SetHandle(nullptr);
    if (thrown < 0) {
      failure = thrown;
    } else {
      failure = HRESULT_FROM_WIN32(error);
      if (!FAILED(failure)) failure = E_FAIL;
    }
    return nullptr;
  }
  g_runningDialog.SetHandle(hwnd);
  failure = S_OK;
  return hwnd;
}

int32_t RunDialog(const DialogSettings& settings) {
  DialogClaim claim;
  if (!claim.Held()) return DIALOGLIB_E_BUSY;
  HRESULT hr = ::CoInitialize(nullptr);  // never paired with CoUninitialize: the apartment stays
  if (FAILED(hr)) return hr;

  // Drawn sharp at the scale of its monitor whatever awareness the host declared; the host's
  // own awareness comes back for its callbacks and when the dialog ends.
  kit::ThreadDpiAwarenessScope dpiAwareness;
  g_runningDialog.Mailbox().Clear();  // a report that raced the end of the previous dialog
  int32_t exitCode = 0;
  auto* window = new InstallerWindow(settings, dpiAwareness.Previous(), &exitCode);
  HRESULT failure = S_OK;
  HWND hwnd = CreateDialogWindow(window, failure);
  if (!hwnd) return failure;
  window->CenterWindow();
  window->ShowWindow(SW_SHOWNORMAL);
  const int quitCode = kit::NativeWindow::MessageLoop(hwnd);
  // A quit not of the window's making (a host's PostQuitMessage in a callback or meanwhile)
  // ended the loop under the live window: the dialog ends as a close would, and the quit is
  // posted again for the host's own loop, as modal loops do. The Show call still returns 0.
  if (kit::NativeWindow::FromHandle(hwnd) == window) {
    ::DestroyWindow(hwnd);
    DropPendingQuit();
    ::PostQuitMessage(quitCode);
  }
  return exitCode;
}

void CloseDialog() {
  if (InstallerWindow* window = g_runningDialog.Window()) window->Close(1);
}

}  // namespace dialoglib
