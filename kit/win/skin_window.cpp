// The skinned window: loading its skin, building its controls and passing messages on.
#include "kit/win/skin_window.h"

namespace kit {

namespace {

// The box has no owner: the window that failed to build is not fit to own it.
[[noreturn]] void FailToLoadSkin(const std::wstring& text, const std::wstring& caption) {
  ::MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
  ::ExitProcess(1);
}

}  // namespace

SkinWindow::SkinWindow() : host_(tree_) {}

SkinWindow::~SkinWindow() {
  tree_.RemoveNotifier(this);
  tree_.RemoveMessageFilter(this);
  tree_.DetachRoot();
}

void SkinWindow::OnInitialize() {}
std::wstring SkinWindow::SkinFolder() const { return std::wstring(); }
std::wstring SkinWindow::ErrorBoxCaption() const { return WindowClassName(); }
std::wstring SkinWindow::ErrorBoxText() const { return L"The window's skin could not be loaded."; }
HMODULE SkinWindow::ResourceModule() const { return resourceModule_ != nullptr ? resourceModule_ : ToolkitModule(); }
std::wstring SkinWindow::ResourcePath() const {
  return resourcePath_.empty() ? DefaultResourcePath(ResourceModule(), SkinFolder()) : resourcePath_;
}
LRESULT SkinWindow::OnDefaultKey(WPARAM, bool& handled) {
  handled = false;
  return 0;
}
int SkinWindow::ResourceKind() const { return kResourceFile; }
std::wstring SkinWindow::ZipFileName() const { return std::wstring(); }
int SkinWindow::ResourceId() const { return 0; }

LRESULT SkinWindow::OnSysCommand(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  handled = false;
  (void)message;
  (void)wParam;
  (void)lParam;
  return 0;
}

LRESULT SkinWindow::HandleCustomMessage(UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}

void SkinWindow::Notify(Notification& msg) { DispatchNotify(msg); }

intptr_t SkinWindow::MessageHandler(unsigned, uintptr_t, intptr_t, bool& handled) {
  handled = false;
  return 0;
}

Control* SkinWindow::CreateControl(const std::wstring&) { return nullptr; }

std::wstring SkinWindow::AccessibleName(const Control*) const { return std::wstring(); }

bool SkinWindow::PreTranslate(const MSG& msg) {
  if (msg.message != WM_KEYDOWN || (msg.wParam != VK_RETURN && msg.wParam != VK_ESCAPE)) return false;
  // A held key acts once: its repeats go on to the focused control, which ignores them too.
  if ((msg.lParam & (1 << 30)) != 0) return false;
  if (tree_.InputBlocked()) return true;
  bool handled = false;
  OnDefaultKey(msg.wParam, handled);
  return handled;
}

LRESULT SkinWindow::OnCreate() {
  HWND hwnd = Hwnd();
  LONG_PTR style = ::GetWindowLongPtrW(hwnd, GWL_STYLE);
  ::SetWindowLongPtrW(hwnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CAPTION));
  ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);

  host_.Attach(hwnd);

  SkinRequest request;
  request.kind = ResourceKind();
  request.resourceId = ResourceId();
  request.zipFileName = ZipFileName();
  request.module = ResourceModule();
  request.resourcePath = ResourcePath();
  if (pluggedSkin_) skin_.Open(std::move(pluggedSkin_));
  else if (!skin_.Open(request)) FailToLoadSkin(ErrorBoxText(), ErrorBoxCaption());
  tree_.SetImageSource(skin_.Images());

  LayoutBuilder builder;
  Control* root = builder.Create(SkinFile(), skin_.Documents(), this, &tree_);
  if (root == nullptr) FailToLoadSkin(ErrorBoxText(), ErrorBoxCaption());

  RECT client;
  ::GetClientRect(hwnd, &client);
  tree_.SetClientSize(Size{client.right, client.bottom});
  tree_.SetAnnotator(this);
  tree_.AttachRoot(root);
  tree_.AddNotifier(this);
  tree_.AddMessageFilter(this);
  OnInitialize();
  return 0;
}

LRESULT SkinWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate();
    case WM_SYSCOMMAND: {
      bool handled = false;
      LRESULT result = OnSysCommand(message, wParam, lParam, handled);
      if (handled) return result;
      return ::DefWindowProcW(Hwnd(), message, wParam, lParam);
    }
    default:
      break;
  }
  bool handled = false;
  LRESULT result = HandleCustomMessage(message, wParam, lParam, handled);
  if (handled) return result;
  intptr_t filtered = 0;
  if (tree_.FilterMessage(message, wParam, lParam, filtered)) return filtered;
  if (host_.HandleMessage(message, wParam, lParam, result)) return result;
  return ::DefWindowProcW(Hwnd(), message, wParam, lParam);
}

void SkinWindow::OnFinalMessage(HWND) {
  tree_.RemoveMessageFilter(this);
  tree_.RemoveNotifier(this);
  tree_.DetachRoot();
}

}  // namespace kit
