/*
 * Runs a skinned top-level window. On WM_CREATE, OnCreate strips the caption, attaches the host,
 * opens the skin and builds the controls from the skin file, then registers this object as the
 * paint manager's notifier and message filter. HandleMessage gives each other message, in turn, to
 * HandleCustomMessage, the paint manager's filter, the host and finally DefWindowProcW. Teardown
 * removes the same registrations and the root.
 */
#include "kit/win/window_impl_base.h"

namespace kit {

namespace {

// Shows an error box and ends the process with exit code 1; it never returns, so callers need no
// failure path.
[[noreturn]] void FailToLoadSkin() {
  ::MessageBoxW(nullptr, L"加载资源文件失败", L"Duilib", MB_OK | MB_ICONERROR);
  ::ExitProcess(1);
}

}  // namespace

// host_ keeps a reference to paintManager_, which is declared earlier and so is already
// constructed here.
WindowImplBase::WindowImplBase() : host_(paintManager_) {}

WindowImplBase::~WindowImplBase() {
  paintManager_.RemoveNotifier(this);
  paintManager_.RemoveMessageFilter(this);
  paintManager_.DetachRoot();
}

void WindowImplBase::OnInitialize() {}
std::wstring WindowImplBase::SkinFolder() const { return std::wstring(); }
LRESULT WindowImplBase::OnDefaultKey(WPARAM) { return 0; }
int WindowImplBase::ResourceKind() const { return kResourceFile; }
std::wstring WindowImplBase::ZipFileName() const { return std::wstring(); }
int WindowImplBase::ResourceId() const { return 0; }

LRESULT WindowImplBase::OnSysCommand(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  handled = false;
  (void)message;
  (void)wParam;
  (void)lParam;
  return 0;
}

LRESULT WindowImplBase::HandleCustomMessage(UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}

void WindowImplBase::Notify(TNotifyUI& msg) { DispatchNotify(msg); }

intptr_t WindowImplBase::MessageHandler(unsigned, uintptr_t, intptr_t, bool& handled) {
  handled = false;
  return 0;
}

CControlUI* WindowImplBase::CreateControl(const std::wstring&) { return nullptr; }

void WindowImplBase::PreTranslate(const MSG& msg) {
  // Only key-downs of Enter and Escape reach OnDefaultKey; its result is ignored and the message
  // is still translated and dispatched.
  if (msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE)) OnDefaultKey(msg.wParam);
}

LRESULT WindowImplBase::OnCreate() {
  HWND hwnd = Hwnd();
  LONG_PTR style = ::GetWindowLongPtrW(hwnd, GWL_STYLE);
  ::SetWindowLongPtrW(hwnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CAPTION));
  ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);

  // Uses the paint manager's instance module when one is set, otherwise the module holding the
  // toolkit code; skin resources are looked up in it.
  HMODULE module = CPaintManagerUI::Instance() != nullptr ? CPaintManagerUI::Instance() : ToolkitModule();
  InitResourcePath(module, SkinFolder());
  host_.Attach(hwnd);

  SkinRequest request;
  request.kind = ResourceKind();
  request.resourceId = ResourceId();
  request.zipFileName = ZipFileName();
  request.module = module;
  // A skin that fails to open or to build ends the process here.
  if (!skin_.Open(request)) FailToLoadSkin();
  paintManager_.SetImageSource(skin_.Images());

  CDialogBuilder builder;
  CControlUI* root = builder.Create(SkinFile(), skin_.Documents(), this, &paintManager_);
  if (root == nullptr) FailToLoadSkin();

  RECT client;
  ::GetClientRect(hwnd, &client);
  // GetClientRect's origin is always 0,0, so right and bottom are the width and height.
  paintManager_.SetClientSize(Size{client.right, client.bottom});
  paintManager_.AttachRoot(root);
  paintManager_.AddNotifier(this);
  paintManager_.AddMessageFilter(this);
  OnInitialize();
  return 0;
}

LRESULT WindowImplBase::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate();
    case WM_SYSCOMMAND: {
      bool handled = false;
      LRESULT result = OnSysCommand(message, wParam, lParam, handled);
      if (handled) return result;
      // Unhandled system commands go straight to DefWindowProcW and skip the paint manager and the
      // host.
      return ::DefWindowProcW(Hwnd(), message, wParam, lParam);
    }
    default:
      break;
  }
  bool handled = false;
  LRESULT result = HandleCustomMessage(message, wParam, lParam, handled);
  if (handled) return result;
  intptr_t filtered = 0;
  if (paintManager_.FilterMessage(message, wParam, lParam, filtered)) return filtered;
  if (host_.HandleMessage(message, wParam, lParam, result)) return result;
  return ::DefWindowProcW(Hwnd(), message, wParam, lParam);
}

// Runs after WM_NCDESTROY; the object stays alive, and the destructor repeats these removals.
void WindowImplBase::OnFinalMessage(HWND) {
  paintManager_.RemoveMessageFilter(this);
  paintManager_.RemoveNotifier(this);
  paintManager_.DetachRoot();
}

}  // namespace kit
