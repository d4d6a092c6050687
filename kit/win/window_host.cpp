#include "kit/win/window_host.h"

#include <windowsx.h>

#include "kit/core/ui/rich_edit.h"
#include "kit/win/dpi_awareness.h"
#include "kit/win/gdi_canvas.h"
#include "kit/win/rich_edit_backend.h"
#include "kit/win/system_appearance.h"

namespace kit {
namespace {

// Windows 10 1703 on asks a window how large it wants to be at another DPI before it moves there.
constexpr UINT kGetDpiScaledSize = 0x02E4;  // WM_GETDPISCALEDSIZE

}  // namespace

WindowHost::WindowHost(ControlTree& manager) : manager_(manager) {}

WindowHost::~WindowHost() {
  if (manager_.Host() == this) manager_.SetHost(nullptr);
  if (manager_.Metrics() == metrics_.get()) manager_.SetTextMetrics(nullptr);
}

void WindowHost::Attach(HWND hwnd) {
  hwnd_ = hwnd;
  if (!metrics_) metrics_ = std::make_unique<GdiTextMetrics>(fonts_);
  manager_.SetHost(this);
  manager_.SetTextMetrics(metrics_.get());
  accessible_ = std::make_unique<AccessibleServer>(hwnd_, manager_);
  publishMessage_ = ::RegisterWindowMessageW(L"kit.PublishAccessibleChanges");
  systemShowsCues_ = SystemShowsKeyboardCues();
  manager_.SetFocusCueShown(systemShowsCues_);
  manager_.SetAppearance(SystemAppearance());
  manager_.SetScale(Scale(WindowDpi(hwnd_)));
  RECT client;
  ::GetClientRect(hwnd_, &client);
  manager_.SetClientSize(Size{client.right, client.bottom});
}

void WindowHost::InvalidateRect(const Rect& rect) {
  if (hwnd_ == nullptr || rect.IsEmpty()) return;
  RECT r{rect.left, rect.top, rect.right, rect.bottom};
  ::InvalidateRect(hwnd_, &r, FALSE);
}

void WindowHost::CaptureMouse(bool capture) {
  if (hwnd_ == nullptr) return;
  if (capture) {
    ::SetCapture(hwnd_);
  } else if (::GetCapture() == hwnd_) {
    ::ReleaseCapture();
  }
}

Size WindowHost::WindowSizeFor(Size client) const {
  // The window's current frame around the client area (none for a skinned window, whose client
  // area is the whole window, so no frame changes with the DPI either).
  RECT window, clientRect;
  ::GetWindowRect(hwnd_, &window);
  ::GetClientRect(hwnd_, &clientRect);
  return Size{client.cx + (window.right - window.left) - clientRect.right,
              client.cy + (window.bottom - window.top) - clientRect.bottom};
}

void WindowHost::ResizeClient(Size size) {
  if (hwnd_ == nullptr || size.cx <= 0 || size.cy <= 0) return;
  const Size window = WindowSizeFor(size);
  ::SetWindowPos(hwnd_, nullptr, 0, 0, window.cx, window.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

uint32_t* WindowHost::ImagePixels(DecodedImage& image) { return ReserveDib(image); }

bool WindowHost::RealizeFont(const FontDesc& font) { return fonts_.Create(font); }

void WindowHost::ElementsChanged() {
  // One posted message gathers every change of a burst (a page switch, a flood of progress).
  if (hwnd_ == nullptr || publishPending_ || accessible_ == nullptr) return;
  publishPending_ = ::PostMessageW(hwnd_, publishMessage_, 0, 0) != FALSE;
}

void WindowHost::FollowSystemSettings() {
  // Where the system is set to show keyboard cues always, focus cues show from the start;
  // otherwise once the keyboard is used.
  const bool cues = SystemShowsKeyboardCues();
  if (cues != systemShowsCues_) {
    systemShowsCues_ = cues;
    manager_.SetFocusCueShown(cues || keyboardShowsCues_);
  }
  manager_.SetAppearance(SystemAppearance());
}

void WindowHost::PublishAccessibleChanges() {
  if (accessible_ != nullptr) accessible_->Publish();
}

bool WindowHost::HandleTabKey(UINT message, WPARAM wParam) {
  if (message == WM_KEYDOWN && wParam == VK_TAB && ::GetKeyState(VK_CONTROL) >= 0) {
    keyboardShowsCues_ = true;
    manager_.OnTabKey(::GetKeyState(VK_SHIFT) < 0);
    swallowTabChar_ = true;
    return true;
  }
  if (message == WM_CHAR && wParam == L'\t' && swallowTabChar_) {
    swallowTabChar_ = false;
    return true;
  }
  return false;
}

std::unique_ptr<EditBackend> WindowHost::CreateEditBackend(EditBackendClient* client) {
  if (hwnd_ == nullptr) return nullptr;
  return CreateRichEditBackend(hwnd_, client);
}

void WindowHost::PaintInto(const Rect& dirty) {
  const bool scaled = !manager_.GetScale().IsIdentity();
  GdiCanvas canvas(buffer_.DC(), fonts_, &imageDibs_, scaled ? &resampledDibs_ : nullptr, buffer_.Pixels());
  manager_.Paint(canvas, dirty);
}

void WindowHost::PaintToBackBuffer() {
  Size size = manager_.ClientSize();
  if (size.cx <= 0 || size.cy <= 0 || !buffer_.Resize(size.cx, size.cy)) return;
  PaintInto(Rect{0, 0, size.cx, size.cy});
}

void WindowHost::OnDpiChanged(int dpi, const RECT& suggested) {
  resampledDibs_.Clear();  // every part is wanted at new sizes now
  // The tree takes the new scale and size together and is laid out once, at the new size. The
  // window takes the suggested position with that size: the suggested size is the old one scaled
  // as a whole, which can be a pixel off the design size scaled edge by edge and would leave a
  // seam at the right and bottom.
  const Size window = WindowSizeFor(manager_.Rescale(Scale(dpi)));
  ::SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, window.cx, window.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

// The DC of BeginPaint, given back by EndPaint however the painting ends (a throw included).
class PaintScope {
 public:
  explicit PaintScope(HWND hwnd) : hwnd_(hwnd), dc_(::BeginPaint(hwnd, &ps_)) {}
  ~PaintScope() { ::EndPaint(hwnd_, &ps_); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  HDC Dc() const { return dc_; }
  const RECT& Dirty() const { return ps_.rcPaint; }

 private:
  HWND hwnd_;
  PAINTSTRUCT ps_;
  HDC dc_;
};

}  // namespace

void WindowHost::Paint() {
  PaintScope paint(hwnd_);
  const RECT& asked = paint.Dirty();
  Size size = manager_.ClientSize();
  Rect dirty = Rect{asked.left, asked.top, asked.right, asked.bottom}.Intersect(Rect{0, 0, size.cx, size.cy});
  if (!dirty.IsEmpty() && buffer_.Resize(size.cx, size.cy)) {
    PaintInto(dirty);
    buffer_.Present(paint.Dc(), dirty);
    ++paintCount_;
  }
  // A window of this kind spends its life waiting: between paints the buffer's pixels (a
  // window's worth) would only be held, so they go back until the next paint.
  buffer_.Release();
}

Point WindowHost::ClientPoint(LPARAM lParam) const { return Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

RichEdit* WindowHost::RichEditAt(Point p) const {
  for (Control* c = manager_.ControlAt(p); c != nullptr; c = c->Parent()) {
    if (auto* edit = dynamic_cast<RichEdit*>(c)) return edit;
  }
  return nullptr;
}

bool WindowHost::ForwardToRichEdit(RichEdit* edit, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (edit == nullptr || !edit->IsVisible() || !edit->IsEnabled()) return false;
  intptr_t r = 0;
  bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
  bool handled = edit->ForwardMessage(message, wParam, lParam, ctrl, &r);
  result = r;
  return handled;
}

LRESULT WindowHost::HitTest(LPARAM lParam) const {
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ::ScreenToClient(hwnd_, &pt);
  Point p{pt.x, pt.y};
  if (!::IsZoomed(hwnd_)) {
    switch (manager_.SizeBoxAt(p)) {
      case 1: return HTLEFT;
      case 2: return HTTOP;
      case 4: return HTRIGHT;
      case 8: return HTBOTTOM;
      case 1 | 2: return HTTOPLEFT;
      case 4 | 2: return HTTOPRIGHT;
      case 1 | 8: return HTBOTTOMLEFT;
      case 4 | 8: return HTBOTTOMRIGHT;
      default: break;
    }
  }
  return manager_.IsCaptionAt(p) ? HTCAPTION : HTCLIENT;
}

bool WindowHost::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (hwnd_ == nullptr) return false;
  result = 0;
  if (message == publishMessage_ && publishMessage_ != 0) {
    publishPending_ = false;
    accessible_->Publish();
    return true;
  }
  if (accessible_ != nullptr && accessible_->IsDefaultActionMessage(message)) {
    accessible_->RunDefaultAction(wParam);
    return true;
  }
  switch (message) {
    case WM_GETOBJECT:
      return accessible_ != nullptr && accessible_->OnGetObject(wParam, lParam, result);
    case WM_DESTROY:
      if (accessible_ != nullptr) accessible_->Detach();
      return false;
    case WM_UPDATEUISTATE:
      // The system asks to show or hide keyboard cues (after Alt, for instance).
      if ((HIWORD(wParam) & UISF_HIDEFOCUS) != 0) {
        if (LOWORD(wParam) == UIS_CLEAR) keyboardShowsCues_ = true;
        if (LOWORD(wParam) == UIS_SET) keyboardShowsCues_ = false;
        manager_.SetFocusCueShown(systemShowsCues_ || keyboardShowsCues_);
      }
      return false;
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
      // The keyboard-cue and high-contrast settings are followed while the window is open.
      FollowSystemSettings();
      return false;
    case WM_NCCALCSIZE:
      // The skin draws the whole window: the client area is the window rectangle.
      return true;
    case WM_NCPAINT:
      return true;
    case WM_NCACTIVATE:
      if (::IsIconic(hwnd_)) return false;
      result = wParam == 0 ? TRUE : FALSE;
      return true;
    case WM_NCHITTEST:
      result = HitTest(lParam);
      return true;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      const WindowAttributes& a = manager_.Attributes();
      const Size minSize = manager_.GetScale().Sizes(a.minInfo), maxSize = manager_.GetScale().Sizes(a.maxInfo);
      if (a.minInfo.cx > 0) info->ptMinTrackSize.x = minSize.cx;
      if (a.minInfo.cy > 0) info->ptMinTrackSize.y = minSize.cy;
      if (a.maxInfo.cx > 0) info->ptMaxTrackSize.x = maxSize.cx;
      if (a.maxInfo.cy > 0) info->ptMaxTrackSize.y = maxSize.cy;
      return true;
    }
    case kGetDpiScaledSize: {
      // The same size WM_DPICHANGED will take, so the system suggests it.
      const Size window = WindowSizeFor(manager_.ClientSizeAt(Scale(static_cast<int>(LOWORD(wParam)))));
      auto* size = reinterpret_cast<SIZE*>(lParam);
      size->cx = window.cx;
      size->cy = window.cy;
      result = TRUE;
      return true;
    }
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return true;
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) manager_.SetClientSize(Size{LOWORD(lParam), HIWORD(lParam)});
      return false;
    case WM_ERASEBKGND:
      result = 1;
      return true;
    case WM_PAINT:
      Paint();
      return true;
    case WM_MOUSEMOVE: {
      if (!trackingLeave_) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, hwnd_, 0};
        trackingLeave_ = ::TrackMouseEvent(&track) != FALSE;
      }
      Point p = ClientPoint(lParam);
      manager_.OnMouseMove(p);
      if (auto* edit = dynamic_cast<RichEdit*>(manager_.Captured())) ForwardToRichEdit(edit, message, wParam, lParam, result);
      return true;
    }
    case WM_MOUSELEAVE:
      trackingLeave_ = false;
      manager_.OnMouseLeave();
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (manager_.InputBlocked()) return true;  // a question or picker of the window is open
      ::SetFocus(hwnd_);
      Point p = ClientPoint(lParam);
      manager_.OnButtonDown(p);
      if (auto* edit = dynamic_cast<RichEdit*>(manager_.Captured())) ForwardToRichEdit(edit, message, wParam, lParam, result);
      result = 0;
      return true;
    }
    case WM_LBUTTONUP: {
      auto* edit = dynamic_cast<RichEdit*>(manager_.Captured());
      manager_.OnButtonUp(ClientPoint(lParam));
      if (edit != nullptr) ForwardToRichEdit(edit, message, wParam, lParam, result);
      result = 0;
      return true;
    }
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != hwnd_) manager_.OnWindowFocusLost();
      return false;
    case WM_SETCURSOR: {
      if (LOWORD(lParam) != HTCLIENT) return false;
      POINT pt;
      ::GetCursorPos(&pt);
      ::ScreenToClient(hwnd_, &pt);
      Point p{pt.x, pt.y};
      if (RichEdit* edit = RichEditAt(p)) {
        if (edit->TextRect().Contains(p)) {
          ::SetCursor(::LoadCursorW(nullptr, IDC_IBEAM));
          result = TRUE;
          return true;
        }
      }
      ::SetCursor(::LoadCursorW(nullptr, manager_.WantsHandCursorAt(p) ? IDC_HAND : IDC_ARROW));
      result = TRUE;
      return true;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_CHAR:
    case WM_IME_NOTIFY:
    case WM_IME_SETCONTEXT: {
      if (manager_.InputBlocked() && message != WM_IME_SETCONTEXT) return true;
      if (HandleTabKey(message, wParam)) return true;
      if (auto* edit = dynamic_cast<RichEdit*>(manager_.Focus())) {
        return ForwardToRichEdit(edit, message, wParam, lParam, result);
      }
      if (message == WM_KEYDOWN) {
        const bool repeat = (lParam & (1 << 30)) != 0;  // the key was already down
        manager_.OnKeyDown(static_cast<unsigned>(wParam), ::GetKeyState(VK_CONTROL) < 0, repeat);
        return true;
      }
      if (message == WM_KEYUP) {
        manager_.OnKeyUp(static_cast<unsigned>(wParam));
        return true;
      }
      return false;
    }
    case WM_SETFOCUS:
      // The system tells listeners that the window has the focus; the control holding it inside
      // is told of once more, so a screen reader lands on it rather than on the window.
      if (accessible_ != nullptr) accessible_->AnnounceFocusNext();
      ElementsChanged();
      if (auto* edit = dynamic_cast<RichEdit*>(manager_.Focus())) {
        if (edit->Backend() != nullptr) edit->Backend()->SetFocus(true);
      }
      return false;
    case WM_KILLFOCUS:
      ElementsChanged();
      manager_.OnWindowFocusLost();
      if (auto* edit = dynamic_cast<RichEdit*>(manager_.Focus())) {
        if (edit->Backend() != nullptr) edit->Backend()->SetFocus(false);
      }
      return false;
    case WM_TIMER:
      if (wParam < kToolkitTimerBase) return false;
      for (RichEdit* edit : manager_.RichEdits()) {
        intptr_t r = 0;
        if (edit->Backend() != nullptr && edit->Backend()->HandleMessage(message, wParam, lParam, &r)) break;
      }
      return true;
    default:
      return false;
  }
}

}  // namespace kit
