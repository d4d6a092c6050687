// The Windows half of the control tree: its requests carried out, the window's messages handed in.
#include "kit/win/window_host.h"

#include <windowsx.h>

#include "kit/core/window_placement.h"
#include "kit/win/dpi_awareness.h"
#include "kit/win/gdi_canvas.h"
#include "kit/win/input_translation.h"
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
  manager_.Input().SetSystemShowsCues(SystemShowsKeyboardCues());
  appsUseLightTheme_ = ReadAppsUseLightTheme();
  manager_.SetAppearance(SystemAppearance(appsUseLightTheme_));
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

namespace {

Rect ToRect(const RECT& r) { return Rect{r.left, r.top, r.right, r.bottom}; }

Rect WorkAreaOf(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  ::GetMonitorInfoW(monitor, &info);
  return ToRect(info.rcWork);
}

}  // namespace

void WindowHost::ResizeClient(Size size) {
  if (hwnd_ == nullptr || size.cx <= 0 || size.cy <= 0) return;
  const Size window = WindowSizeFor(size);
  RECT now;
  ::GetWindowRect(hwnd_, &now);
  ::SetWindowPos(hwnd_, nullptr, 0, 0, window.cx, window.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (window.cx > now.right - now.left || window.cy > now.bottom - now.top) KeepOnMonitor();
}

void WindowHost::KeepOnMonitor() {
  RECT now;
  ::GetWindowRect(hwnd_, &now);
  const Rect placed = KeepInside(ToRect(now), WorkAreaOf(::MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST)));
  if (placed.left == now.left && placed.top == now.top) return;
  ::SetWindowPos(hwnd_, nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

uint32_t* WindowHost::ImagePixels(DecodedImage& image) { return ReserveDib(image); }

bool WindowHost::RealizeFont(const FontDesc& font) { return fonts_.Create(font); }

void WindowHost::ElementsChanged() {
  // One posted message gathers every change of a burst (a page switch, a flood of progress).
  if (hwnd_ == nullptr || publishPending_ || accessible_ == nullptr) return;
  publishPending_ = ::PostMessageW(hwnd_, publishMessage_, 0, 0) != FALSE;
}

void WindowHost::FollowSystemSettings(bool colorModeChanged) {
  // Where the system is set to show keyboard cues always, focus cues show from the start;
  // otherwise once the keyboard is used.
  manager_.Input().SetSystemShowsCues(SystemShowsKeyboardCues());
  if (colorModeChanged) appsUseLightTheme_ = ReadAppsUseLightTheme();
  // A new appearance invalidates the whole window: the next paint draws the finished picture
  // into the back buffer and shows it in one blit, on the same page with nothing rebuilt.
  manager_.SetAppearance(SystemAppearance(appsUseLightTheme_));
}

void WindowHost::PaceAccessibleValue(const Control* control) {
  if (accessible_ != nullptr && control != nullptr) accessible_->PaceValueOf(control);
}

void WindowHost::AnnounceAccessibleValues() {
  if (accessible_ != nullptr) accessible_->Publish(true);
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
  // On a monitor of another scale the window may be larger than the system thought: it stays
  // inside that monitor's work area.
  const Rect work = WorkAreaOf(::MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST));
  const Size window = WindowSizeFor(manager_.Rescale(Scale(dpi)));
  const Rect wanted{suggested.left, suggested.top, suggested.left + window.cx, suggested.top + window.cy};
  const Rect placed = KeepInside(wanted, work);
  ::SetWindowPos(hwnd_, nullptr, placed.left, placed.top, window.cx, window.cy, SWP_NOZORDER | SWP_NOACTIVATE);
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
    accessible_->RunDefaultAction(wParam, lParam);
    return true;
  }
  // Input, translated once; what it does, the tree decides.
  if (const std::optional<InputEvent> input = TranslateInput(message, wParam, lParam)) return HandleInput(*input, result);
  switch (message) {
    case WM_GETOBJECT:
      return accessible_ != nullptr && accessible_->OnGetObject(wParam, lParam, result);
    case WM_DESTROY:
      if (accessible_ != nullptr) accessible_->Detach();
      return false;
    case WM_UPDATEUISTATE:
      // The system asks to show or hide keyboard cues (after Alt, for instance).
      if ((HIWORD(wParam) & UISF_HIDEFOCUS) != 0) {
        if (LOWORD(wParam) == UIS_CLEAR) manager_.Input().SetKeyboardCues(true);
        if (LOWORD(wParam) == UIS_SET) manager_.Input().SetKeyboardCues(false);
      }
      return false;
    case WM_DISPLAYCHANGE:
      KeepOnMonitor();
      return false;
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
      // The keyboard-cue, high-contrast and colour-mode settings are followed while the window is
      // open, and the taskbar may have taken more of the screen.
      FollowSystemSettings(message == WM_SETTINGCHANGE &&
                           NamesColorMode(reinterpret_cast<const wchar_t*>(lParam)));
      if (message == WM_SETTINGCHANGE && wParam == SPI_SETWORKAREA) KeepOnMonitor();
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
    case WM_MOUSELEAVE:
      trackingLeave_ = false;
      manager_.Input().OnPointerLeave();
      return true;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != hwnd_) manager_.Input().OnCaptureLost();
      return false;
    case WM_SETCURSOR:
      if (LOWORD(lParam) != HTCLIENT) return false;
      SetPointerShape();
      result = TRUE;
      return true;
    case WM_SETFOCUS:
      // The system tells listeners that the window has the focus; the control holding it inside
      // is told of once more, so a screen reader lands on it rather than on the window.
      if (accessible_ != nullptr) accessible_->AnnounceFocusNext();
      ElementsChanged();
      manager_.Input().OnWindowFocus(true);
      return false;
    case WM_KILLFOCUS:
      ElementsChanged();
      manager_.Input().OnWindowFocus(false);
      return false;
    default:
      return false;
  }
}

bool WindowHost::HandleInput(const InputEvent& input, LRESULT& result) {
  if (input.kind == InputKind::kTimer) {
    if (input.code < kToolkitTimerBase) return false;  // one of the window's own timers
    manager_.OnEditTimer(input.code);
    return true;
  }
  InputState& state = manager_.Input();
  if (input.IsKeyboard()) return state.OnKeyboard(input);
  if (input.kind == InputKind::kPointerMove && !trackingLeave_) {
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, hwnd_, 0};
    trackingLeave_ = ::TrackMouseEvent(&track) != FALSE;
  }
  // A press takes the keyboard focus to the window, unless the window waits on a question of its own.
  const bool press = input.kind == InputKind::kPointerDown || input.kind == InputKind::kPointerDoubleClick;
  if (press && !state.Blocked()) ::SetFocus(hwnd_);
  state.OnPointer(input);
  result = 0;
  return true;
}

void WindowHost::SetPointerShape() {
  POINT pt;
  ::GetCursorPos(&pt);
  ::ScreenToClient(hwnd_, &pt);
  const wchar_t* shape = IDC_ARROW;
  switch (manager_.Input().ShapeAt(Point{pt.x, pt.y})) {
    case PointerShape::kText: shape = IDC_IBEAM; break;
    case PointerShape::kHand: shape = IDC_HAND; break;
    case PointerShape::kArrow: break;
  }
  ::SetCursor(::LoadCursorW(nullptr, shape));
}

}  // namespace kit
