// A skinned window built from a fixture skin: size, painting probed on screen, the caption band
// and the failure path of a skin that yields no control.
#include <gtest/gtest.h>

#include "child_error_box.h"
#include "kit_window_fixture.h"

using namespace kitwine;

namespace {
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00, kWhite = 0xFFFFFF,
                   kBlack = 0x000000, kMagenta = 0xFF00FF;

// Presses the left button at client x, y, moves the pointer 30 pixels right and releases it, all
// as real input; returns how far the window moved. The system's move loop runs inside the
// window's message handling, so the input comes from another thread while this one pumps.
int DragBy(HWND hwnd, int x, int y) {
  RECT before;
  ::GetWindowRect(hwnd, &before);
  POINT start{x, y};
  ::ClientToScreen(hwnd, &start);
  ::SetCursorPos(start.x, start.y);
  Pump(100);
  HANDLE mover = ::CreateThread(
      nullptr, 0,
      [](void*) -> DWORD {
        auto send = [](DWORD flags, int dx, int dy) {
          INPUT input{};
          input.type = INPUT_MOUSE;
          input.mi.dx = dx;
          input.mi.dy = dy;
          input.mi.dwFlags = flags;
          ::SendInput(1, &input, sizeof(INPUT));
          ::Sleep(60);
        };
        send(MOUSEEVENTF_LEFTDOWN, 0, 0);
        for (int i = 0; i < 5; ++i) send(MOUSEEVENTF_MOVE, 6, 0);
        send(MOUSEEVENTF_LEFTUP, 0, 0);
        return 0;
      },
      nullptr, 0, nullptr);
  Pump(1500);
  ::WaitForSingleObject(mover, 5000);
  ::CloseHandle(mover);
  RECT after;
  ::GetWindowRect(hwnd, &after);
  return after.left - before.left;
}
}  // namespace

TEST(Window, SizedBySkinAndPaintedInOrder) {
  FixtureWindow window(L"paint.xml");
  HWND hwnd = Open(window);
  ASSERT_NE(hwnd, nullptr);
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  EXPECT_EQ(rc.right, 240);
  EXPECT_EQ(rc.bottom, 200);
  EXPECT_EQ(::GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CAPTION, 0);

  Screenshot shot(hwnd);
  // Background colour under a 2-pixel border drawn inside the edge.
  EXPECT_EQ(shot.At(0, 0), kBlack);
  EXPECT_EQ(shot.At(1, 100), kBlack);
  EXPECT_EQ(shot.At(2, 190), kWhite);
  EXPECT_EQ(shot.At(239, 199), kBlack);
  // A 2x2 image stretched over the 40x40 control at 5,5: each pixel becomes a quadrant.
  EXPECT_EQ(shot.At(10, 10), kRed);
  EXPECT_EQ(shot.At(40, 10), kGreen);
  EXPECT_EQ(shot.At(10, 40), kBlue);
  EXPECT_EQ(shot.At(40, 40), kYellow);
  // Nine-grid at 45,5 (60x48): 3-pixel corners stay unscaled, the rest is the stretched centre.
  EXPECT_EQ(shot.At(45, 5), kMagenta);
  EXPECT_EQ(shot.At(47, 7), kMagenta);
  EXPECT_EQ(shot.At(48, 8), kBlue);
  EXPECT_EQ(shot.At(104, 52), kMagenta);
  EXPECT_EQ(shot.At(101, 49), kBlue);
  EXPECT_EQ(shot.At(75, 30), kBlue);
  // Button normal slice (green) at 105,5.
  EXPECT_EQ(shot.At(120, 20), kGreen);
  // Rounded clip: the corner of the red 40x40 control at 10,70 stays white, its middle is red.
  EXPECT_EQ(shot.At(11, 71), kWhite);
  EXPECT_EQ(shot.At(30, 90), kRed);
  EXPECT_EQ(shot.At(30, 71), kRed);
  CloseAndPump(window);
}

TEST(Window, IdleWindowDoesNotRepaint) {
  FixtureWindow window(L"paint.xml");
  HWND hwnd = Open(window);
  ASSERT_NE(hwnd, nullptr);
  int before = window.PaintCount();
  EXPECT_GT(before, 0);
  Pump(1000);
  EXPECT_EQ(window.PaintCount(), before);
  // Nor with the caret blinking in a focused rich edit.
  const kit::Rect& edit = window.Find(L"edit")->Pos();
  Click(hwnd, edit.left + 10, edit.top + 10);
  Pump(300);
  before = window.PaintCount();
  Pump(1500);
  EXPECT_EQ(window.PaintCount(), before);
  CloseAndPump(window);
}

TEST(Window, CaptionBandAndSizeLimits) {
  FixtureWindow window(L"paint.xml");
  HWND hwnd = Open(window);
  ASSERT_NE(hwnd, nullptr);
  auto hit = [hwnd](int x, int y) {
    POINT pt{x, y};
    ::ClientToScreen(hwnd, &pt);
    return ::SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
  };
  EXPECT_EQ(hit(20, 20), HTCAPTION);   // image control in the band
  EXPECT_EQ(hit(200, 30), HTCAPTION);  // the row's background
  EXPECT_EQ(hit(120, 20), HTCLIENT);   // a button
  EXPECT_EQ(hit(20, 45), HTCLIENT);    // below the band
  MINMAXINFO info{};
  ::SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 200);
  EXPECT_EQ(info.ptMaxTrackSize.y, 300);

  // A real drag on the band moves the window; one starting on the button does not.
  EXPECT_EQ(DragBy(hwnd, 20, 20), 30);
  EXPECT_EQ(DragBy(hwnd, 120, 20), 0);
  CloseAndPump(window);
}

// Run as a child: a skin without any control shows the error box and ends the process with 1.
TEST(BadSkin, Child) {
  if (::GetEnvironmentVariableW(L"KIT_BAD_SKIN_CHILD", nullptr, 0) == 0) GTEST_SKIP() << "runs as a child only";
  FixtureWindow window(L"empty.xml");
  Open(window);
  ADD_FAILURE() << "the process should have ended";
}

TEST(BadSkin, ShowsTheBoxThenExitsWithOne) {
  ErrorBoxRun run = RunChildExpectingErrorBox(L"BadSkin.Child", L"KIT_BAD_SKIN_CHILD", kFixtureErrorCaption);
  ASSERT_TRUE(run.boxShown) << "no error box";
  EXPECT_EQ(run.boxText, kFixtureErrorText);
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 1u);
}
