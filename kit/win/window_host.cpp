#include "kit/win/window_host.h"

#include <windowsx.h>

#include "kit/core/ui/rich_edit.h"
#include "kit/win/dpi_awareness.h"
#include "kit/win/gdi_canvas.h"
#include "kit/win/rich_edit_backend.h"

namespace kit {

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
  // Where the system is set to show keyboard cues always, focus rectangles show from the start;
  // otherwise once the keyboard is used.
  BOOL cues = FALSE;
  systemShowsCues_ = ::SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &cues, 0) && cues;
  manager_.SetFocusCueShown(systemShowsCues_);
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

void WindowHost::ResizeClient(Size size) {
  if (hwnd_ == nullptr || size.cx <= 0 || size.cy <= 0) return;
  // Turn the wanted client size into a window size with the window's current frame.
  RECT window, client;
  ::GetWindowRect(hwnd_, &window);
  ::GetClientRect(hwnd_, &client);
  int frameX = (window.right - window.left) - client.right;
  int frameY = (window.bottom - window.top) - client.bottom;
  ::SetWindowPos(hwnd_, nullptr, 0, 0, size.cx + frameX, size.cy + frameY,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void WindowHost::AdoptImage(DecodedImage& image) { MoveIntoDib(image); }

bool WindowHost::RealizeFont(const FontDesc& font) { return fonts_.Create(font); }

void WindowHost::ElementsChanged() {
  // One posted message gathers every change of a burst (a page switch, a flood of progress).
  if (hwnd_ == nullptr || publishPending_ || accessible_ == nullptr) return;
  publishPending_ = ::PostMessageW(hwnd_, publishMessage_, 0, 0) != FALSE;
}

bool WindowHost::HandleTabKey(UINT message, WPARAM wParam) {
  if (message == WM_KEYDOWN && wParam == VK_TAB && ::GetKeyState(VK_CONTROL) >= 0) {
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
  GdiCanvas canvas(buffer_.DC(), fonts_, &imageDibs_, scaled ? &resampledDibs_ : nullptr);
  manager_.Paint(canvas, dirty);
}

void WindowHost::PaintToBackBuffer() {
  Size size = manager_.ClientSize();
  if (size.cx <= 0 || size.cy <= 0 || !buffer_.Resize(size.cx, size.cy)) return;
  PaintInto(Rect{0, 0, size.cx, size.cy});
}

void WindowHost::OnDpiChanged(int dpi, const RECT& suggested) {
  resampledDibs_.Clear();  // every part is wanted at new sizes now
  manager_.SetScale(Scale(dpi));
  ::SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void WindowHost::Paint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(hwnd_, &ps);
  Size size = manager_.ClientSize();
  Rect dirty = Rect{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom}.Intersect(
      Rect{0, 0, size.cx, size.cy});
  if (!dirty.IsEmpty() && buffer_.Resize(size.cx, size.cy)) {
    PaintInto(dirty);
    buffer_.Present(dc, dirty);
    ++paintCount_;
  }
  // A window of this kind spends its life waiting: between paints the buffer's pixels (a
  // window's worth) would only be held, so they go back until the next paint.
  buffer_.Release();
  ::EndPaint(hwnd_, &ps);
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
        if (LOWORD(wParam) == UIS_CLEAR) manager_.SetFocusCueShown(true);
        if (LOWORD(wParam) == UIS_SET && !systemShowsCues_) manager_.SetFocusCueShown(false);
      }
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
      if (HandleTabKey(message, wParam)) return true;
      if (auto* edit = dynamic_cast<RichEdit*>(manager_.Focus())) {
        return ForwardToRichEdit(edit, message, wParam, lParam, result);
      }
      if (message == WM_KEYDOWN) {
        manager_.OnKeyDown(static_cast<unsigned>(wParam), ::GetKeyState(VK_CONTROL) < 0);
        return true;
      }
      return false;
    }
    case WM_SETFOCUS:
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
