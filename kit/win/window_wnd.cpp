/*
 * Binds a C++ object to a Win32 window. Create registers the class, tolerating one that is already
 * registered, and passes this as the creation parameter. WindowProc stores that pointer in a
 * window property on WM_NCCREATE and sends every later message to the virtual HandleMessage. On
 * WM_NCDESTROY it removes the property and clears hwnd_ before OnFinalMessage, which may delete
 * the object. MessageLoop lets the root window's object see each message in PreTranslate before it
 * is dispatched.
 */
#include "kit/win/window_wnd.h"

#include <algorithm>

namespace kit {

namespace {
constexpr wchar_t kOwnerProperty[] = L"kit.CWindowWnd";
}  // namespace

// Gives the module that contains this code. The reference count is left unchanged, so nothing
// needs to be freed. On failure it gives nullptr.
HMODULE ToolkitModule() {
  HMODULE module = nullptr;
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ToolkitModule), &module);
  return module;
}

bool CWindowWnd::RegisterWindowClass() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = ClassStyle();
  wc.lpfnWndProc = &CWindowWnd::WindowProc;
  wc.hInstance = ToolkitModule();
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = WindowClassName();
  if (::RegisterClassExW(&wc) != 0) return true;
  // A second window of the same class fails with ERROR_CLASS_ALREADY_EXISTS, which counts as
  // success.
  return ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CWindowWnd::Create(HWND parent, const wchar_t* windowName, DWORD style, DWORD exStyle, int x, int y, int cx,
                        int cy, HMENU menu) {
  if (!RegisterWindowClass()) return nullptr;
  // this travels as lpCreateParams and is read back in WindowProc on WM_NCCREATE.
  return ::CreateWindowExW(exStyle, WindowClassName(), windowName, style, x, y, cx, cy, parent, menu,
                           ToolkitModule(), this);
}

void CWindowWnd::CenterWindow() {
  if (hwnd_ == nullptr) return;
  RECT window;
  ::GetWindowRect(hwnd_, &window);
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  ::GetMonitorInfoW(::MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &info);
  const RECT& work = info.rcWork;
  int width = window.right - window.left, height = window.bottom - window.top;
  int x = work.left + (work.right - work.left - width) / 2;
  int y = work.top + (work.bottom - work.top - height) / 2;
  // A window wider than the work area is pinned to its left edge: with a work area of 0 to 1920
  // and a width of 2000, x starts at -40. The min lowers it to -80 and the max raises it to 0.
  x = std::max<int>(work.left, std::min<int>(x, work.right - width));
  y = std::max<int>(work.top, std::min<int>(y, work.bottom - height));
  ::SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindowWnd::ShowWindow(int showCommand) {
  if (hwnd_ != nullptr) ::ShowWindow(hwnd_, showCommand);
}

void CWindowWnd::Close(UINT returnCode) {
  // Posted, not sent, so it returns before the window closes; returnCode travels as WM_CLOSE's
  // wParam.
  if (hwnd_ != nullptr) ::PostMessageW(hwnd_, WM_CLOSE, returnCode, 0);
}

LRESULT CWindowWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

void CWindowWnd::OnFinalMessage(HWND) {}

void CWindowWnd::PreTranslate(const MSG&) {}

CWindowWnd* CWindowWnd::FromHandle(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  return static_cast<CWindowWnd*>(::GetPropW(hwnd, kOwnerProperty));
}

LRESULT CALLBACK CWindowWnd::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWindowWnd* self = nullptr;
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    self = static_cast<CWindowWnd*>(create->lpCreateParams);
    self->hwnd_ = hwnd;
    ::SetPropW(hwnd, kOwnerProperty, self);
  } else {
    self = FromHandle(hwnd);
  }
  // Messages that arrive before WM_NCCREATE have no owner yet and get default handling.
  if (self == nullptr) return ::DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    LRESULT result = self->HandleMessage(message, wParam, lParam);
    ::RemovePropW(hwnd, kOwnerProperty);
    self->hwnd_ = nullptr;
    // hwnd_ and the property are cleared first, and self is not touched after this call.
    self->OnFinalMessage(hwnd);  // may delete self
    return result;
  }
  return self->HandleMessage(message, wParam, lParam);
}

int CWindowWnd::MessageLoop() {
  MSG msg;
  while (true) {
    BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    // GetMessageW returns 0 for WM_QUIT and -1 on error; both end the loop.
    if (got == 0 || got == -1) break;
    // The root ancestor is used so that messages for child windows reach the top-level object's
    // PreTranslate.
    HWND top = msg.hwnd != nullptr ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    if (CWindowWnd* window = FromHandle(top)) window->PreTranslate(msg);
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return msg.message == WM_QUIT ? static_cast<int>(msg.wParam) : 0;
}

}  // namespace kit
