// A skinned top-level window: skin loading, the control tree, and the hooks for its subclasses.
#include "kit/win/skin_window.h"

#include <algorithm>

#include "kit/win/input_translation.h"

namespace kit {

namespace {

// The window's OnDefaultKey as the input rules ask for it.
template <class Offer>
class DefaultKeyOffer : public DefaultKeyResponder {
 public:
  // Holds any callable that takes the key code and returns whether it acted; PreTranslate builds
  // one for each key-down, around OnDefaultKey.
  explicit DefaultKeyOffer(Offer offer) : offer_(std::move(offer)) {}
  bool OnDefaultKey(unsigned key) override { return offer_(key); }

 private:
  Offer offer_;
};

// The box has no owner: the window that failed to build is not fit to own it.
[[noreturn]] void FailToLoadSkin(const std::wstring& text, const std::wstring& caption) {
  ::MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
  ::ExitProcess(1);
}

}  // namespace

// host_ keeps a reference to tree_. tree_ is declared before host_, so it is constructed first and
// destroyed after.
SkinWindow::SkinWindow() : host_(tree_) {}

// Repeats the detaching of OnFinalMessage, so the tree keeps no pointer to this window or its
// controls once the window is gone.
SkinWindow::~SkinWindow() {
  tree_.RemoveNotifier(this);
  tree_.DetachRoot();
}

// A filter already in the list is not added twice, so each filter sees a message at most once.
void SkinWindow::AddMessageFilter(IMessageFilter* filter) {
  if (std::find(filters_.begin(), filters_.end(), filter) == filters_.end()) filters_.push_back(filter);
}

// Removes every occurrence; a filter that was never added leaves the list unchanged.
void SkinWindow::RemoveMessageFilter(IMessageFilter* filter) {
  filters_.erase(std::remove(filters_.begin(), filters_.end(), filter), filters_.end());
}

void SkinWindow::OnInitialize() {}
std::wstring SkinWindow::SkinFolder() const { return std::wstring(); }
std::wstring SkinWindow::ErrorBoxCaption() const { return WindowClassName(); }
std::wstring SkinWindow::ErrorBoxText() const { return L"The window's skin could not be loaded."; }
// With no module set, the skin comes from the module holding this code.
HMODULE SkinWindow::ResourceModule() const { return resourceModule_ != nullptr ? resourceModule_ : ToolkitModule(); }
std::wstring SkinWindow::ResourcePath() const {
  // A path that was set is used as given; the default is the module's folder, then SkinFolder(),
  // then a backslash.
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

// Only key-downs are offered. It returns true when the tree's input rules consumed the key, so the
// message loop does not dispatch it; a message that translates to no input event is passed on.
bool SkinWindow::PreTranslate(const MSG& msg) {
  if (msg.message != WM_KEYDOWN) return false;
  const std::optional<InputEvent> key = TranslateInput(msg.message, msg.wParam, msg.lParam);
  DefaultKeyOffer offer([this](unsigned code) {
    bool handled = false;
    OnDefaultKey(code, handled);
    return handled;
  });
  return key && tree_.Input().PreviewKeyDown(*key, offer);
}

// Clearing WS_CAPTION and then SWP_FRAMECHANGED makes the system recompute the frame with the new
// style.
LRESULT SkinWindow::OnCreate() {
  HWND hwnd = Hwnd();
  LONG_PTR style = ::GetWindowLongPtrW(hwnd, GWL_STYLE);
  ::SetWindowLongPtrW(hwnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CAPTION));
  ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);

  // The host attaches before the layout is built, so the tree already has its text metrics,
  // appearance, scale and client size.
  host_.Attach(hwnd);

  SkinRequest request;
  request.kind = ResourceKind();
  request.resourceId = ResourceId();
  request.zipFileName = ZipFileName();
  request.module = ResourceModule();
  request.resourcePath = ResourcePath();
  // A plugged source takes precedence and the request is not used; a request that cannot be opened
  // ends the process.
  if (pluggedSkin_) skin_.Open(std::move(pluggedSkin_));
  else if (!skin_.Open(request)) FailToLoadSkin(ErrorBoxText(), ErrorBoxCaption());
  tree_.SetImageSource(skin_.Images());

  LayoutBuilder builder;
  Control* root = builder.Create(SkinFile(), skin_.Documents(), this, &tree_);
  // A skin that yields no root control also ends the process, with the same box.
  if (root == nullptr) FailToLoadSkin(ErrorBoxText(), ErrorBoxCaption());

  RECT client;
  ::GetClientRect(hwnd, &client);
  tree_.SetClientSize(Size{client.right, client.bottom});
  tree_.SetAnnotator(this);
  tree_.AttachRoot(root);
  tree_.AddNotifier(this);
  // The window registers itself as a filter, so a subclass's MessageHandler sees messages before
  // the host does.
  AddMessageFilter(this);
  OnInitialize();
  return 0;
}

// WM_CREATE and WM_SYSCOMMAND are settled here. Every other message goes to HandleCustomMessage,
// then to the filters in the order added, then to the host; the first one to report it handled
// gives the result, and anything left goes to DefWindowProcW.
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
  const std::vector<IMessageFilter*> filters = filters_;  // a filter may remove itself
  for (IMessageFilter* filter : filters) {
    bool stopped = false;
    const intptr_t filtered = filter->MessageHandler(message, wParam, lParam, stopped);
    if (stopped) return filtered;
  }
  if (host_.HandleMessage(message, wParam, lParam, result)) return result;
  return ::DefWindowProcW(Hwnd(), message, wParam, lParam);
}

// Undoes what OnCreate registered, while the tree still exists, before the window object itself is
// destroyed.
void SkinWindow::OnFinalMessage(HWND) {
  RemoveMessageFilter(this);
  tree_.RemoveNotifier(this);
  tree_.DetachRoot();
}

}  // namespace kit
