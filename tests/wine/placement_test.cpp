// A window that grows stays on its monitor: inside the work area, moved up or left as little as
// needed. Run at 96 DPI and at 192 DPI (200 %) on Xvfb's 1280 by 1024 screen.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "kit_window_fixture.h"

using namespace kitwine;

namespace {

RECT WorkArea(HWND hwnd) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  ::GetMonitorInfoW(::MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info);
  return info.rcWork;
}

RECT WindowRect(HWND hwnd) {
  RECT r;
  ::GetWindowRect(hwnd, &r);
  return r;
}

void ExpectInside(const RECT& window, const RECT& work) {
  EXPECT_GE(window.left, work.left);
  EXPECT_GE(window.top, work.top);
  EXPECT_LE(window.right, work.right);
  EXPECT_LE(window.bottom, work.bottom) << "the window reaches below the work area (over the taskbar)";
}

class Placement : public ::testing::Test {
 protected:
  void SetUp() override {
    hwnd = Open(window);
    ASSERT_NE(hwnd, nullptr);
  }
  void TearDown() override { CloseAndPump(window); }
  kit::Size Pixels(kit::Size design) { return window.Manager().GetScale().Sizes(design); }

  FixtureWindow window{L"paint.xml"};
  HWND hwnd = nullptr;
};

// The wizard's sizes: 582 by 362 design units, 462 high with its options open. Centred at 200 %
// the window starts 724 pixels high at y = 150; opened, it would end at y = 1074.
TEST_F(Placement, OpeningTheOptionsKeepsTheCentredWizardOnScreen) {
  window.Host().ResizeClientDesign(kit::Size{582, 362});
  window.CenterWindow();
  const RECT before = WindowRect(hwnd);
  const RECT work = WorkArea(hwnd);
  window.Host().ResizeClientDesign(kit::Size{582, 462});
  Pump(50);
  const RECT after = WindowRect(hwnd);
  const kit::Size size = Pixels(kit::Size{582, 462});
  EXPECT_EQ(after.right - after.left, size.cx);
  EXPECT_EQ(after.bottom - after.top, size.cy);
  ExpectInside(after, work);
  EXPECT_EQ(after.left, before.left) << "nothing asked it to move sideways";
  EXPECT_EQ(after.top, std::min<LONG>(before.top, work.bottom - size.cy)) << "moved up the least, or not at all";
  // Closing the options shrinks it where it is.
  window.Host().ResizeClientDesign(kit::Size{582, 362});
  EXPECT_EQ(WindowRect(hwnd).top, after.top);
  EXPECT_EQ(WindowRect(hwnd).left, after.left);
}

TEST_F(Placement, GrowingInACornerMovesUpAndLeftByTheGrowth) {
  const RECT work = WorkArea(hwnd);
  window.Host().ResizeClientDesign(kit::Size{200, 150});
  const kit::Size small = Pixels(kit::Size{200, 150}), large = Pixels(kit::Size{260, 250});
  ::SetWindowPos(hwnd, nullptr, work.right - small.cx, work.bottom - small.cy, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  window.Host().ResizeClientDesign(kit::Size{260, 250});
  const RECT after = WindowRect(hwnd);
  EXPECT_EQ(after.left, work.right - large.cx);
  EXPECT_EQ(after.top, work.bottom - large.cy);
  ExpectInside(after, work);
}

TEST_F(Placement, ADisplayChangeKeepsTheWindowOnItsMonitor) {
  // A move to a display of twice the scale, suggested where the larger window would not fit.
  const RECT work = WorkArea(hwnd);
  const int to = 2 * window.Manager().GetScale().Dpi();
  SIZE asked{};
  ASSERT_NE(::SendMessageW(hwnd, 0x02E4 /* WM_GETDPISCALEDSIZE */, to, reinterpret_cast<LPARAM>(&asked)), 0);
  RECT suggested{work.right - asked.cx / 2, work.bottom - asked.cy / 2, work.right + asked.cx / 2,
                 work.bottom + asked.cy / 2};
  ::SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
  const RECT after = WindowRect(hwnd);
  EXPECT_EQ(after.right - after.left, asked.cx);
  EXPECT_EQ(after.bottom - after.top, asked.cy);
  EXPECT_EQ(after.right, work.right);
  EXPECT_EQ(after.bottom, work.bottom);
}

}  // namespace
