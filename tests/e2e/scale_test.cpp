// The wizard through the real dialoglib.dll on a display scaled to the DPI of its Wine prefix
// (LogPixels, given to the test as TESSALY_DPI): the window's size, what each page shows at the
// scaled positions (the uninstall dialog's too), a whole installation clicked at scaled
// coordinates, and the host thread's DPI awareness left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "host_harness.h"

using namespace e2e;
namespace wd = wizard_driver;

namespace {

int PrefixDpi() {
  const char* dpi = std::getenv("TESSALY_DPI");
  return dpi && std::atoi(dpi) > 0 ? std::atoi(dpi) : 96;
}

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using SetThreadDpiAwarenessContextFn = HANDLE(WINAPI*)(HANDLE);
using GetThreadDpiAwarenessContextFn = HANDLE(WINAPI*)();
using GetWindowDpiAwarenessContextFn = HANDLE(WINAPI*)(HWND);
using AreDpiAwarenessContextsEqualFn = BOOL(WINAPI*)(HANDLE, HANDLE);
using GetAwarenessFromDpiAwarenessContextFn = int(WINAPI*)(HANDLE);
constexpr int kUnaware = 0;  // DPI_AWARENESS_UNAWARE
constexpr UINT kGetDpiScaledSize = 0x02E4;  // WM_GETDPISCALEDSIZE

FARPROC User32(const char* name) { return ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name); }

template <typename Function>
Function User32Function(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(User32(name)));
}

// The dialog thread as in a host that declares no DPI awareness.
void BecomeUnaware() {
  if (auto set = User32Function<SetThreadDpiAwarenessContextFn>("SetThreadDpiAwarenessContext")) {
    set(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-1)));
  }
}

// What an unaware host sees inside its callbacks: its thread's awareness, the screen as it
// measures it, and the awareness of a window it makes there. Counted per call, against the
// screen width the host measured before it called Show.
struct HostSight {
  std::atomic<int> calls{0}, unawareThread{0}, unawareMetrics{0}, unawareWindow{0};
  std::atomic<int> screenWidth{0};
  void Reset() { calls = unawareThread = unawareMetrics = unawareWindow = screenWidth = 0; }
};
HostSight& Sight() {
  static HostSight sight;
  return sight;
}

void LookAround() {
  const auto awareness = User32Function<GetAwarenessFromDpiAwarenessContextFn>("GetAwarenessFromDpiAwarenessContext");
  const auto threadContext = User32Function<GetThreadDpiAwarenessContextFn>("GetThreadDpiAwarenessContext");
  const auto windowContext = User32Function<GetWindowDpiAwarenessContextFn>("GetWindowDpiAwarenessContext");
  HostSight& sight = Sight();
  ++sight.calls;
  if (awareness(threadContext()) == kUnaware) ++sight.unawareThread;
  if (::GetSystemMetrics(SM_CXSCREEN) == sight.screenWidth) ++sight.unawareMetrics;
  HWND own = ::CreateWindowExW(0, L"STATIC", L"host", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  if (own && awareness(windowContext(own)) == kUnaware) ++sight.unawareWindow;
  if (own) ::DestroyWindow(own);
}
void SightCancel() { LookAround(); OnCancel(); }
void SightStart(const wchar_t* path, int32_t options) { LookAround(); OnStartInstall(path, options); }
void SightFinish(bool launch) { LookAround(); OnFinish(launch); }
void SightUpdate() { LookAround(); OnStartUpdate(); }

// The Show call of an unaware host, which measures the screen first.
std::function<int32_t()> UnawareHost(std::function<int32_t()> show) {
  return [show] {
    BecomeUnaware();
    Sight().screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    return show();
  };
}

bool IsBlue(uint32_t p) { return (p & 0xFF) - static_cast<int>((p >> 16) & 0xFF) > 80; }
bool IsGreen(uint32_t p) {
  int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return g - r > 40 && g - b > 40;
}

class Scale : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test thread looks at the wizard in the display's pixels; the dialog thread starts
    // unaware, as in a host that declares nothing.
    wd::UseDisplayPixels();
    Log().Reset();
    ASSERT_NE(LibraryExports().showInstall, nullptr) << "dialoglib.dll did not load";
  }
  // A point of the 100 % layout on this display.
  POINT At(POINT design) const { return wd::Scaled(design, dpi); }
  int At(int design) const { return wd::Scaled(design, dpi); }
  uint32_t Pixel(HWND wizard, POINT design) {
    wd::Picture picture;
    if (!wd::CaptureClient(wizard, &picture)) return 0xDEAD;
    const POINT p = At(design);
    if (p.x >= picture.width || p.y >= picture.height) return 0xDEAD;
    return picture.At(p.x, p.y);
  }

  const Exports& api = LibraryExports();
  const int dpi = PrefixDpi();
};

TEST_F(Scale, TheWindowIsTheSkinSizeTimesTheScaleAndKnowsItsDpi) {
  DialogRun run(InstallDialog(api, L"C:\\Tessaly", 0, true));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  SIZE client = wd::ClientSize(wizard);
  EXPECT_EQ(client.cx, At(582));
  EXPECT_EQ(client.cy, At(362));
  if (auto get = reinterpret_cast<GetDpiForWindowFn>(User32("GetDpiForWindow"))) {
    EXPECT_EQ(static_cast<int>(get(wizard)), dpi);
  }
  wd::Click(wizard, wd::kShowMoreButton);
  ASSERT_TRUE(wd::WaitUntil([&] { return wd::ClientSize(wizard).cy == At(462); }, 5000));
  EXPECT_EQ(wd::ClientSize(wizard).cx, At(582));
  wd::Click(wizard, wd::kShowMoreButton);  // the hide button, in the same place
  ASSERT_TRUE(wd::WaitUntil([&] { return wd::ClientSize(wizard).cy == At(362); }, 5000));
}

TEST_F(Scale, EveryPageDrawsItsPartsAtTheScaledPositions) {
  DialogRun run(InstallDialog(api, L"C:\\Tessaly", DIALOGLIB_OPTION_TASKBAR_SHORTCUT, true));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  // Page 0: frame, logo, install button, ticked agreement box, link text, close cross.
  const int height = At(362);
  wd::Picture picture;
  ASSERT_TRUE(wd::CaptureClient(wizard, &picture));
  EXPECT_EQ(picture.At(picture.width - 1, height / 2), 0xE0E0E0u) << "frame, right edge";
  EXPECT_EQ(picture.At(0, height / 2), 0xE0E0E0u) << "frame, left edge";
  EXPECT_NE(picture.At(At(1) + 1, height / 2), 0xE0E0E0u) << "the page starts where the frame ends";
  EXPECT_TRUE(IsBlue(Pixel(wizard, wd::kLogoDisc)));
  EXPECT_TRUE(IsBlue(Pixel(wizard, {211, 250}))) << "install button, left of its caption";
  EXPECT_FALSE(IsBlue(Pixel(wizard, {198, 250}))) << "left of the install button";
  EXPECT_TRUE(IsBlue(Pixel(wizard, {18, 346}))) << "the agreement box is ticked";
  int linkInk = 0;
  for (int x = At(75); x < At(200); ++x) {
    for (int y = At(340); y < At(356); ++y) linkInk += IsBlue(picture.At(x, y)) ? 1 : 0;
  }
  EXPECT_GT(linkInk, At(40)) << "the terms link text";
  // Options panel: separator, path box frame and fill, ticked taskbar box.
  wd::Click(wizard, wd::kShowMoreButton);
  ASSERT_TRUE(wd::WaitUntil([&] { return wd::ClientSize(wizard).cy == At(462); }, 5000));
  // The grown window may have moved up to stay on the screen: its panel shows once repainted there.
  EXPECT_TRUE(wd::WaitUntil([&] { return Pixel(wizard, {300, 361}) == 0xE9E9E9u; }, 5000))
      << "separator: " << std::hex << Pixel(wizard, {300, 361});
  EXPECT_EQ(Pixel(wizard, {91, 418}), 0xE0E0E0u) << "path box, left border";
  EXPECT_EQ(Pixel(wizard, {480, 394}), 0xFAFAFAu) << "path box, inside";
  EXPECT_TRUE(IsBlue(Pixel(wizard, {33, 443}))) << "taskbar box ticked from the options";
  EXPECT_FALSE(IsBlue(Pixel(wizard, {308, 443}))) << "start-browser box not ticked";
  // Page 1: the near-white band and the progress bar half filled.
  wd::Click(wizard, wd::kInstallButton);
  ASSERT_TRUE(wd::WaitUntil([] { return Log().starts == 1; }, 5000));
  EXPECT_NE(api.updateProgress(50, 50), 0);
  ASSERT_TRUE(wd::WaitUntil([&] { return ShownProgress(wizard) == 50; }, 5000)) << ShownProgress(wizard);
  EXPECT_EQ(Pixel(wizard, {300, 300}), 0xFAFAFAu) << "band";
  EXPECT_TRUE(IsBlue(Pixel(wizard, {280, 313}))) << "bar, left half";
  EXPECT_FALSE(IsBlue(Pixel(wizard, {300, 313}))) << "track, right half";
  // Page 2: the green finish button inside its scaled rectangle, not outside it.
  EXPECT_NE(api.updateProgress(100, 100), 0);
  ASSERT_TRUE(wd::WaitUntil([&] { return wd::ShowsFinishButton(wizard); }, 5000));
  EXPECT_TRUE(IsGreen(Pixel(wizard, {220, 276}))) << "inside the focus cue, which the page gives the button";
  EXPECT_FALSE(IsGreen(Pixel(wizard, {208, 276})));
  EXPECT_FALSE(IsGreen(Pixel(wizard, {291, 304})));
}

// The keyboard's focus cue on the blue install button: a black ring with a white one just inside,
// each one unit of the display scale wide (2 pixels in all at 100 %, 4 at 200 %), 3 units inside
// the button's edge.
TEST_F(Scale, TheFocusCueOnTheInstallButtonIsABlackAndAWhiteRingScaledWithTheDisplay) {
  DialogRun run(InstallDialog(api, L"C:\\Tessaly", 0, true));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  const int ring = std::max(1, At(1));
  const int left = At(204), top = At(244), middleY = At(261), probeX = At(230);
  wd::Click(wizard, wd::kLogo);  // the logo takes the click without a cue
  wd::Pause(300);
  EXPECT_TRUE(IsBlue(Pixel(wizard, {204, 261}))) << "no cue before the keyboard is used";
  wd::PressKey(wizard, VK_TAB);  // on to the install button
  wd::Picture picture;
  ASSERT_TRUE(wd::WaitUntil([&] { return wd::CaptureClient(wizard, &picture) && picture.At(left, middleY) == 0; },
                            5000));
  for (int i = 0; i < ring; ++i) {
    EXPECT_EQ(picture.At(left + i, middleY), 0x000000u) << "left side, outer ring, pixel " << i;
    EXPECT_EQ(picture.At(left + ring + i, middleY), 0xFFFFFFu) << "left side, inner ring, pixel " << i;
    EXPECT_EQ(picture.At(probeX, top + i), 0x000000u) << "top side, outer ring, pixel " << i;
    EXPECT_EQ(picture.At(probeX, top + ring + i), 0xFFFFFFu) << "top side, inner ring, pixel " << i;
  }
  EXPECT_TRUE(IsBlue(picture.At(left - 1, middleY))) << "the button's face outside the cue";
  EXPECT_TRUE(IsBlue(picture.At(left + 2 * ring, middleY))) << "the button's face inside the cue";
}

// Dragged to a monitor of another scale, the window takes the rectangle the system suggests and
// draws everything at the new scale. Under Wine every monitor has the prefix's DPI, so the test
// sends the message a move between monitors would bring.
TEST_F(Scale, ADpiChangeRedrawsAtTheNewScaleInTheSuggestedRectangle) {
  if (dpi != 96) GTEST_SKIP() << "run from the 96 DPI prefix, doubling the scale";
  DialogRun run(InstallDialog(api, L"C:\\Tessaly", 0, true));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  RECT suggested{10, 20, 10 + 1164, 20 + 724};
  ::SendMessageW(wizard, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
  RECT window = wd::WindowRect(wizard);
  EXPECT_EQ(window.left, 10);
  EXPECT_EQ(window.top, 20);
  EXPECT_EQ(wd::ClientSize(wizard).cx, 1164);
  EXPECT_EQ(wd::ClientSize(wizard).cy, 724);
  ASSERT_TRUE(wd::WaitUntil([&] { return wd::ShowsLogo(wizard); }, 5000)) << "the logo at its doubled place";
  wd::Pause(200);
  wd::Picture picture;
  ASSERT_TRUE(wd::CaptureClient(wizard, &picture));
  EXPECT_TRUE(IsBlue(picture.At(2 * 211, 2 * 250))) << "install button at twice its place";
  EXPECT_FALSE(IsBlue(picture.At(2 * 198, 2 * 250)));
  // Input follows: the install button at its doubled place starts the installation.
  wd::Click(wizard, wd::kInstallButton);
  ASSERT_TRUE(wd::WaitUntil([] { return Log().starts == 1; }, 5000));
}

TEST_F(Scale, AnInstallationClickedAtScaledCoordinatesReachesTheHost) {
  std::atomic<bool> restoredAfter{false};
  auto getContext = User32Function<GetThreadDpiAwarenessContextFn>("GetThreadDpiAwarenessContext");
  auto equal = User32Function<AreDpiAwarenessContextsEqualFn>("AreDpiAwarenessContextsEqual");
  auto show = InstallDialog(api, L"C:\\Tessaly", 0, true);
  DialogRun run([&]() -> int32_t {
    BecomeUnaware();
    const HANDLE before = getContext ? getContext() : nullptr;
    const int32_t result = show();
    restoredAfter = !getContext || (equal && equal(getContext(), before) != FALSE);
    return result;
  });
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  wd::Click(wizard, wd::kShowMoreButton);
  ASSERT_TRUE(wd::WaitUntil([&] { return wd::ClientSize(wizard).cy == At(462); }, 5000));
  wd::Click(wizard, wd::kTaskbarBox);
  wd::Click(wizard, wd::kStartBrowserBox);
  wd::Click(wizard, wd::kStartBrowserBox);  // and off again: the finish page follows
  wd::Click(wizard, wd::kInstallButton);
  ASSERT_TRUE(wd::WaitUntil([] { return Log().starts == 1; }, 5000));
  EXPECT_EQ(Log().lastOptions, 3);
  EXPECT_EQ(Log().Path(), L"C:\\Tessaly");
  EXPECT_EQ(wd::ClientSize(wizard).cy, At(362));
  EXPECT_NE(api.updateProgress(100, 100), 0);
  ASSERT_TRUE(wd::WaitUntil([&] { return wd::ShowsFinishButton(wizard); }, 5000));
  wd::Click(wizard, wd::kFinishButton);
  ASSERT_TRUE(run.WaitForReturn(10000)) << "the dialog did not end";
  EXPECT_EQ(run.Result(), 0);
  EXPECT_EQ(Log().finishes, 1);
  EXPECT_EQ(Log().lastLaunch, 1);
  EXPECT_TRUE(restoredAfter) << "the host thread's awareness came back";
}

// The wizard is per-monitor aware whatever the host declared, but the host's code is not: an
// unaware host sees, inside every callback, an unaware thread, the screen measured for it, and
// makes unaware windows there. At 100 % the metrics agree anyway; the awareness still shows.
TEST_F(Scale, EveryCallbackRunsUnderTheHostsOwnAwareness) {
  if (!User32("SetThreadDpiAwarenessContext") || !User32("GetWindowDpiAwarenessContext")) {
    GTEST_SKIP() << "the system has no per-thread awareness";
  }
  Sight().Reset();
  auto install = [this] {
    return api.showInstall(SightCancel, SightStart, SightFinish, L"C:\\Tessaly", 0, true, 350LL << 20);
  };
  {  // start and finish
    DialogRun run(UnawareHost(install));
    HWND wizard = run.Window();
    ASSERT_NE(wizard, nullptr);
    EXPECT_NE(Sight().screenWidth, 0);
    wd::Click(wizard, wd::kInstallButton);
    ASSERT_TRUE(wd::WaitUntil([] { return Log().starts == 1; }, 5000));
    EXPECT_NE(api.updateProgress(100, 100), 0);
    ASSERT_TRUE(wd::WaitUntil([&] { return wd::ShowsFinishButton(wizard); }, 5000));
    wd::Click(wizard, wd::kFinishButton);
    ASSERT_TRUE(run.WaitForReturn(10000));
    EXPECT_EQ(Log().finishes, 1);
  }
  {  // cancel
    DialogRun run(UnawareHost(install));
    HWND wizard = run.Window();
    ASSERT_NE(wizard, nullptr);
    wd::Click(wizard, wd::kCloseButton);
    EXPECT_FALSE(AnswerMessageBox(wizard, IDYES).empty());
    ASSERT_TRUE(run.WaitForReturn(10000));
    EXPECT_EQ(Log().cancels, 1);
  }
  {  // update
    DialogRun run(UnawareHost([this] { return api.showUpdate(SightUpdate, SightFinish, true); }));
    HWND wizard = run.Window();
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(Log().updates, 1);
  }
  EXPECT_EQ(Sight().calls, 4);
  EXPECT_EQ(Sight().unawareThread, Sight().calls.load()) << "the thread's awareness inside the callbacks";
  EXPECT_EQ(Sight().unawareMetrics, Sight().calls.load()) << "the screen width the host measures";
  EXPECT_EQ(Sight().unawareWindow, Sight().calls.load()) << "windows the host makes inside its callbacks";
}

// The rectangle the system suggests for a new DPI is the old one scaled as a whole, which can
// be a pixel off the design size scaled edge by edge. The window asks for, and takes, the design
// size at the new scale, at the suggested place: the frame still ends at the right and bottom.
TEST_F(Scale, ADpiChangeTakesTheScaledDesignSizeWhereverTheSuggestionRounds) {
  if (dpi != 96) GTEST_SKIP() << "run from the 96 DPI prefix, moving to other scales";
  DialogRun run(InstallDialog(api, L"C:\\Tessaly", 0, true));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  const struct {
    int to, off;
  } moves[] = {{120, +1}, {144, -1}, {120, -1}};
  for (const auto& move : moves) {
    const SIZE design{wd::Scaled(582, move.to), wd::Scaled(362, move.to)};
    SIZE asked{};
    EXPECT_NE(::SendMessageW(wizard, kGetDpiScaledSize, move.to, reinterpret_cast<LPARAM>(&asked)), 0) << move.to;
    EXPECT_EQ(asked.cx, design.cx) << move.to;
    EXPECT_EQ(asked.cy, design.cy) << move.to;
    RECT suggested{10, 20, 10 + design.cx + move.off, 20 + design.cy + move.off};
    ::SendMessageW(wizard, WM_DPICHANGED, MAKEWPARAM(move.to, move.to), reinterpret_cast<LPARAM>(&suggested));
    const RECT window = wd::WindowRect(wizard);
    EXPECT_EQ(window.left, 10);
    EXPECT_EQ(window.top, 20);
    EXPECT_EQ(wd::ClientSize(wizard).cx, design.cx) << move.to << " " << move.off;
    EXPECT_EQ(wd::ClientSize(wizard).cy, design.cy) << move.to << " " << move.off;
    wd::Picture picture;
    const bool framed = wd::WaitUntil(
        [&] {
          return wd::CaptureClient(wizard, &picture) && picture.At(picture.width - 1, picture.height / 2) == 0xE0E0E0u &&
                 picture.At(picture.width / 2, picture.height - 1) == 0xE0E0E0u;
        },
        5000);
    EXPECT_TRUE(framed) << "the frame at the right and bottom edges, " << move.to << " " << move.off;
  }
}

}  // namespace

// The uninstall dialog at the display's scale: its own size, the logo, the blue "卸载" button, the
// slider's two parts meeting at 42 %, the green "完成" inside its scaled rectangle, which a click
// at scaled coordinates presses.
TEST_F(Scale, TheUninstallDialogDrawsItsPagesAtTheScaledPositions) {
  ASSERT_NE(api.showUninstall, nullptr);
  DialogRun run(UninstallDialog(api));
  HWND window = run.Window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(wd::ClientSize(window).cx, At(312));
  EXPECT_EQ(wd::ClientSize(window).cy, At(422));
  EXPECT_TRUE(IsBlue(Pixel(window, wd::kUninstallLogoDisc)));
  EXPECT_TRUE(IsBlue(Pixel(window, {85, 370}))) << "卸载, left of its caption";
  EXPECT_FALSE(IsBlue(Pixel(window, {70, 370}))) << "left of the button";
  wd::Click(window, wd::kUninstallButton);
  ASSERT_TRUE(wd::WaitUntil([] { return Log().uninstalls == 1; }, 5000));
  EXPECT_NE(api.updateProgress(42, 42), 0);
  // The slider shows the part done in blue, as the install bar does, and the part to go in grey;
  // 42 % of its 260 units from x = 26 ends at 135.
  ASSERT_TRUE(wd::WaitUntil([&] { return IsBlue(Pixel(window, {130, 357})); }, 5000));
  EXPECT_FALSE(IsBlue(Pixel(window, {140, 357})));
  EXPECT_NE(api.updateProgress(100, 100), 0);
  ASSERT_TRUE(wd::WaitUntil([&] { return IsGreen(Pixel(window, {125, 371})); }, 5000)) << "完成";
  EXPECT_FALSE(IsGreen(Pixel(window, {100, 371})));
  wd::Click(window, wd::kUninstalledButton);
  ASSERT_TRUE(run.WaitForReturn(10000));
  EXPECT_EQ(Log().finishes, 1);
}
