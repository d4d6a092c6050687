#include "kit/win/skin_window.h"

#include "kit/win/dpi_awareness.h"

namespace kit {

namespace {

// The box has no owner: the window that failed to build is not fit to own it.
[[noreturn]] void FailToLoadSkin(const std::wstring& caption) {
  ::MessageBoxW(nullptr, L"加载资源文件失败", caption.c_str(), MB_OK | MB_ICONERROR);
  ::ExitProcess(1);
}

}  // namespace

SkinWindow::SkinWindow() : host_(tree_) {}

SkinWindow::~SkinWindow() {
  WaitForSkin();
  tree_.RemoveNotifier(this);
  tree_.RemoveMessageFilter(this);
  tree_.DetachRoot();
}

void SkinWindow::OnInitialize() {}
std::wstring SkinWindow::SkinFolder() const { return std::wstring(); }
std::wstring SkinWindow::ErrorBoxCaption() const { return WindowClassName(); }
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
  bool handled = false;
  OnDefaultKey(msg.wParam, handled);
  return handled;
}

SkinWindow::SkinPlan SkinWindow::PlanSkin() const {
  SkinPlan plan;
  plan.module = ControlTree::Instance() != nullptr ? ControlTree::Instance() : ToolkitModule();
  plan.folder = SkinFolder();
  plan.request.kind = ResourceKind();
  plan.request.resourceId = ResourceId();
  plan.request.zipFileName = ZipFileName();
  plan.request.module = plan.module;
  plan.file = SkinFile();
  return plan;
}

bool SkinWindow::BuildSkin(const SkinPlan& plan, int dpi) {
  InitResourcePath(plan.module, plan.folder);
  if (!skin_.Open(plan.request)) return false;
  tree_.SetImageSource(skin_.Images());
  host_.Prepare();
  tree_.SetScale(Scale(dpi));
  LayoutBuilder builder;
  Control* root = builder.Create(plan.file, skin_.Documents(), this, &tree_);
  if (root == nullptr) return false;
  // Laid out at the size the window will take, and the first page's images decoded.
  tree_.SetClientSize(tree_.GetScale().Sizes(tree_.Attributes().initSize));
  tree_.SetAnnotator(this);
  tree_.AttachRoot(root);
  tree_.LoadImagesForPaint();
  return true;
}

void SkinWindow::PrepareSkin() noexcept {
  if (skinPreparation_.Pending() || Hwnd() != nullptr) return;
  try {
    skinPreparation_.Start([this, plan = PlanSkin()] {
      // The scale a window of this thread's awareness gets on the main display; should the
      // window get another, it is laid out again and the first paint decodes what it lacks.
      ThreadDpiAwarenessScope awareness;
      skinBuilt_ = BuildSkin(plan, SystemDpi());
    });
  } catch (...) {
    // Out of memory for the plan: WM_CREATE does the work.
  }
}

void SkinWindow::WaitForSkin() noexcept {
  try {
    skinPreparation_.Wait();
  } catch (...) {
  }
}

LRESULT SkinWindow::OnCreate() {
  HWND hwnd = Hwnd();
  LONG_PTR style = ::GetWindowLongPtrW(hwnd, GWL_STYLE);
  ::SetWindowLongPtrW(hwnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CAPTION));
  ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);

  if (skinPreparation_.Pending()) {
    skinPreparation_.Wait();  // throws what the preparation threw
  } else {
    skinBuilt_ = BuildSkin(PlanSkin(), WindowDpi(hwnd));
  }
  if (!skinBuilt_) FailToLoadSkin(ErrorBoxCaption());

  // The window takes the skin's size first: the controls are laid out again only when the
  // window's scale or size differs from the one they were laid out at.
  ResizeWindowClient(hwnd, Scale(WindowDpi(hwnd)).Sizes(tree_.Attributes().initSize));
  host_.Attach(hwnd);
  tree_.Invalidate(Rect{0, 0, tree_.ClientSize().cx, tree_.ClientSize().cy});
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
  WaitForSkin();  // a window destroyed before WM_CREATE
  tree_.RemoveMessageFilter(this);
  tree_.RemoveNotifier(this);
  tree_.DetachRoot();
}

}  // namespace kit
