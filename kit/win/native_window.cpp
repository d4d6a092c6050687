// The C++ owner of one Win32 window, its window procedure and the message loop.
#include "kit/win/native_window.h"

#include <new>

#include "kit/core/window_placement.h"

namespace kit {

namespace {
constexpr wchar_t kOwnerProperty[] = L"kit.NativeWindow";
}  // namespace

HMODULE ToolkitModule() {
  HMODULE module = nullptr;
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ToolkitModule), &module);
  return module;
}

HRESULT FailureOfCurrentException() noexcept {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

void NativeWindow::FailWindow(HWND hwnd) noexcept {
  HRESULT failure = FailureOfCurrentException();
  // Looked up again: the work may have destroyed the window, and with it the object.
  NativeWindow* window = FromHandle(hwnd);
  if (window == nullptr) return;
  window->OnException(failure);
  // Closed by a posted message, not here: the caller that threw may sit inside the window's
  // own code, or inside the system's (the text services, a modal loop), which must unwind first.
  window->Close(0);
}

bool NativeWindow::RegisterWindowClass() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = ClassStyle();
  wc.lpfnWndProc = &NativeWindow::WindowProc;
  wc.hInstance = ToolkitModule();
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = WindowClassName();
  if (::RegisterClassExW(&wc) != 0) return true;
  return ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND NativeWindow::Create(HWND parent, const wchar_t* windowName, DWORD style, DWORD exStyle, int x, int y, int cx,
                        int cy, HMENU menu) {
  if (!RegisterWindowClass()) return nullptr;
  return ::CreateWindowExW(exStyle, WindowClassName(), windowName, style, x, y, cx, cy, parent, menu,
                           ToolkitModule(), this);
}

void NativeWindow::CenterWindow() {
  if (hwnd_ == nullptr) return;
  RECT window;
  ::GetWindowRect(hwnd_, &window);
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  ::GetMonitorInfoW(::MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &info);
  const RECT& work = info.rcWork;
  int width = window.right - window.left, height = window.bottom - window.top;
  const int x = work.left + (work.right - work.left - width) / 2;
  const int y = work.top + (work.bottom - work.top - height) / 2;
  const Rect placed = KeepInside(Rect{x, y, x + width, y + height}, Rect{work.left, work.top, work.right, work.bottom});
  ::SetWindowPos(hwnd_, nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void NativeWindow::ShowWindow(int showCommand) {
  if (hwnd_ != nullptr) ::ShowWindow(hwnd_, showCommand);
}

void NativeWindow::Close(UINT returnCode) {
  if (hwnd_ == nullptr) return;
  closeRequested_ = true;
  closeCode_ = returnCode;
  // The posted close also reaches the window inside nested loops (a message box, a host's pump).
  ::PostMessageW(hwnd_, WM_CLOSE, returnCode, 0);
}

LRESULT NativeWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

void NativeWindow::OnFinalMessage(HWND) {}

void NativeWindow::OnException(HRESULT) noexcept {}

bool NativeWindow::PreTranslate(const MSG&) { return false; }

NativeWindow* NativeWindow::FromHandle(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  return static_cast<NativeWindow*>(::GetPropW(hwnd, kOwnerProperty));
}

LRESULT CALLBACK NativeWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  NativeWindow* self = nullptr;
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    self = static_cast<NativeWindow*>(create->lpCreateParams);
    self->hwnd_ = hwnd;
    ::SetPropW(hwnd, kOwnerProperty, self);
  } else {
    self = FromHandle(hwnd);
  }
  if (self == nullptr) return ::DefWindowProcW(hwnd, message, wParam, lParam);
  LRESULT result = 0;
  if (!Guard(hwnd, [&] { result = self->HandleMessage(message, wParam, lParam); })) {
    if (message == WM_CREATE) result = -1;  // the window is destroyed and Create returns null
    if (message == WM_NCCREATE) result = FALSE;
  }
  if (message == WM_NCDESTROY) {
    ::RemovePropW(hwnd, kOwnerProperty);
    self->hwnd_ = nullptr;
    Guard(hwnd, [&] { self->OnFinalMessage(hwnd); });  // may delete self
  }
  return result;
}

void NativeWindow::Dispatch(MSG& msg) {
  HWND top = msg.hwnd != nullptr ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  NativeWindow* window = FromHandle(top);
  bool taken = false;
  // A throw takes the message: the window that failed is closing.
  if (window != nullptr && !Guard(top, [&] { taken = window->PreTranslate(msg); })) taken = true;
  if (taken) return;
  ::TranslateMessage(&msg);
  ::DispatchMessageW(&msg);
}

int NativeWindow::MessageLoop() {
  MSG msg;
  while (true) {
    BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) break;
    Dispatch(msg);
  }
  return msg.message == WM_QUIT ? static_cast<int>(msg.wParam) : 0;
}

int NativeWindow::MessageLoop(HWND window) {
  MSG msg;
  while (NativeWindow* self = FromHandle(window)) {
    if (self->closeRequested_) {
      // Asked to close, and back in this loop with the window still there: the posted close was
      // lost or waits behind other messages; nothing below this loop is running now.
      self->closeRequested_ = false;
      ::SendMessageW(window, WM_CLOSE, self->closeCode_, 0);
      continue;
    }
    BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(msg.wParam);
    if (got == -1) return 0;
    Dispatch(msg);
  }
  MSG quit;
  return ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) ? static_cast<int>(quit.wParam) : 0;
}

}  // namespace kit
