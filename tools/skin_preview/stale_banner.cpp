// An owned, inactive popup in warning colours, its text the window's title.
#include "stale_banner.h"

#include <vector>

#include "kit/win/dpi_awareness.h"

namespace skin_preview {
namespace {

// Dark red fill behind white text, painted over the whole client area on every WM_PAINT.
constexpr COLORREF kBannerColour = RGB(0xB0, 0x1E, 0x1E);
// Show scales this by the preview's DPI with MulDiv, so at 144 DPI the strip is 42 pixels tall.
constexpr int kBannerHeight = 28;  // at 96 DPI

}  // namespace

// Handles only painting and hit-testing; every other message goes to DefWindowProcW.
LRESULT CALLBACK StaleBanner::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(hwnd, &paint);
    RECT client;
    ::GetClientRect(hwnd, &client);
    // A brush is created per paint and deleted straight after the fill, so none outlives the call.
    HBRUSH brush = ::CreateSolidBrush(kBannerColour);
    ::FillRect(dc, &client, brush);
    ::DeleteObject(brush);
    // The message is read back from the window title, so Show only has to change the title and
    // invalidate to repaint new text; the buffer holds one extra slot for the terminator.
    const int length = ::GetWindowTextLengthW(hwnd);
    std::vector<wchar_t> text(static_cast<size_t>(length) + 1);
    ::GetWindowTextW(hwnd, text.data(), length + 1);
    // The previous font is kept so it can be selected back before EndPaint.
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(0xFF, 0xFF, 0xFF));
    ::InflateRect(&client, -8, 0);
    ::DrawTextW(dc, text.data(), length, &client, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    ::SelectObject(dc, old);
    ::EndPaint(hwnd, &paint);
    return 0;
  }
  // The designer clicks through to the preview below.
  if (message == WM_NCHITTEST) return HTTRANSPARENT;
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

void StaleBanner::Show(HWND preview, const std::wstring& text) {
  WNDCLASSW cls{};
  cls.lpfnWndProc = Proc;
  cls.hInstance = ::GetModuleHandleW(nullptr);
  cls.lpszClassName = kClassName;
  cls.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  ::RegisterClassW(&cls);  // fails harmlessly once registered
  RECT client;
  ::GetClientRect(preview, &client);
  POINT origin{0, 0};
  ::ClientToScreen(preview, &origin);
  const int height = ::MulDiv(kBannerHeight, kit::WindowDpi(preview), 96);
  // The owner is fixed at creation, so a banner belonging to another preview window is destroyed
  // and created anew.
  if (window_ != nullptr && ::GetWindow(window_, GW_OWNER) != preview) Hide();
  if (window_ == nullptr) {
    // WS_EX_NOACTIVATE keeps focus on the preview; the popup sits at the preview's client origin
    // in screen coordinates and spans its client width.
    window_ = ::CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, kClassName, text.c_str(), WS_POPUP, origin.x,
                                origin.y, client.right, height, preview, nullptr, cls.hInstance, nullptr);
    // On failure window_ stays null, so Shown reports false.
    if (window_ == nullptr) return;
  } else {
    ::SetWindowTextW(window_, text.c_str());
  }
  ::SetWindowPos(window_, HWND_TOP, origin.x, origin.y, client.right, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  ::InvalidateRect(window_, nullptr, TRUE);
  ::UpdateWindow(window_);
}

void StaleBanner::Hide() {
  if (window_ == nullptr) return;
  // IsWindow guards the case where the banner was already destroyed along with its owner; a second
  // Hide returns at once.
  if (::IsWindow(window_)) ::DestroyWindow(window_);
  window_ = nullptr;
}

}  // namespace skin_preview
