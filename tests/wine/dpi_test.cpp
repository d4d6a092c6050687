// Display scale on Windows: the DPI a window is drawn at where the system lacks the newer
// functions (played by handing in a set with gaps), the awareness switches, the GUI font at the
// window's scale, and a move to a monitor of another scale. Run at 96 and at 144 DPI.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <vector>

#include "kit/win/dpi_awareness.h"
#include "kit/win/font_cache.h"
#include "kit_window_fixture.h"

namespace kit {
namespace {

const HANDLE kUnaware = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-1));
const HANDLE kSystemAware = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-2));
constexpr UINT kGetDpiScaledSize = 0x02E4;  // WM_GETDPISCALEDSIZE

int PrefixDpi() {
  const char* dpi = std::getenv("TESSALY_DPI");
  return dpi && std::atoi(dpi) > 0 ? std::atoi(dpi) : 96;
}

int ThreadAwareness() {
  using GetContextFn = HANDLE(WINAPI*)();
  using AwarenessFn = int(WINAPI*)(HANDLE);
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  auto context = reinterpret_cast<GetContextFn>(reinterpret_cast<void*>(GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
  auto awareness = reinterpret_cast<AwarenessFn>(
      reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
  return awareness(context());
}

// A window of the calling thread's awareness, destroyed with the object.
struct PlainWindow {
  HWND hwnd = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  ~PlainWindow() { DestroyWindow(hwnd); }
};

// shcore as Windows 8.1 has it, for a process of each declared awareness.
int g_processAwareness = 0;
HMONITOR g_askedMonitor = nullptr;
HRESULT WINAPI FakeProcessAwareness(HANDLE, int* awareness) {
  *awareness = g_processAwareness;
  return S_OK;
}
HRESULT WINAPI FakeMonitorDpi(HMONITOR monitor, int, UINT* x, UINT* y) {
  g_askedMonitor = monitor;
  *x = *y = 168;
  return S_OK;
}

TEST(WindowDpi, WithoutPerWindowFunctionsADpiAwareHostGetsTheSystemDpi) {
  // A host that declared itself DPI aware: all Windows 7 and 8 offer.
  ThreadDpiAwarenessScope aware(kSystemAware);
  PlainWindow window;
  ASSERT_NE(window.hwnd, nullptr);
  EXPECT_EQ(WindowDpi(window.hwnd), PrefixDpi()) << "Windows 10";
  EXPECT_EQ(WindowDpi(window.hwnd, DpiFunctions{}), PrefixDpi()) << "Windows 7 and 8: the system DPI";

  DpiFunctions windows81;
  windows81.processAwareness = FakeProcessAwareness;
  windows81.monitorDpi = FakeMonitorDpi;
  g_processAwareness = 2;
  EXPECT_EQ(WindowDpi(window.hwnd, windows81), 168) << "8.1, per-monitor-aware process: its monitor's DPI";
  EXPECT_EQ(g_askedMonitor, MonitorFromWindow(window.hwnd, MONITOR_DEFAULTTONEAREST));
  g_processAwareness = 1;
  EXPECT_EQ(WindowDpi(window.hwnd, windows81), PrefixDpi()) << "8.1, system-aware process: the system DPI";
}

TEST(WindowDpi, AnUnawareHostWithoutThemIsDrawnAt96AndStretchedByTheSystem) {
  ThreadDpiAwarenessScope unaware(kUnaware);
  PlainWindow window;
  EXPECT_EQ(WindowDpi(window.hwnd, DpiFunctions{}), 96);
}

TEST(WindowDpi, NewerSystemsNeverLoadShcore) {
  const DpiFunctions functions = DpiFunctions::OfSystem();
  ASSERT_NE(functions.windowDpi, nullptr);
  EXPECT_NE(functions.setThreadAwareness, nullptr);
  EXPECT_EQ(functions.processAwareness, nullptr);
  EXPECT_EQ(functions.monitorDpi, nullptr);
}

TEST(ThreadDpiAwareness, SwitchesOnlyWhereTheSystemCanAndAlwaysRestores) {
  ThreadDpiAwarenessScope unaware(kUnaware);
  ASSERT_TRUE(unaware.Switched());
  ASSERT_EQ(ThreadAwareness(), 0);
  {
    ThreadDpiAwarenessScope wizard;
    EXPECT_EQ(ThreadAwareness(), 2) << "per monitor";
    {
      ThreadDpiAwarenessScope host(wizard.Previous());
      EXPECT_EQ(ThreadAwareness(), 0) << "the host's own, around a call into the host";
    }
    EXPECT_EQ(ThreadAwareness(), 2);
    ThreadDpiAwarenessScope none(nullptr);
    EXPECT_FALSE(none.Switched());
  }
  EXPECT_EQ(ThreadAwareness(), 0);
  ThreadDpiAwarenessScope older(DpiFunctions{});
  EXPECT_FALSE(older.Switched()) << "before Windows 10 1607";
  EXPECT_EQ(older.Previous(), nullptr);
  EXPECT_EQ(ThreadAwareness(), 0);
}

// A skin without a default font draws with the system's GUI font, whose height is made for the
// system DPI already: at that DPI it is used as it is, at others scaled from there.
TEST(SystemFont, TheGuiFontIsScaledFromTheSystemDpiNotFrom96) {
  ThreadDpiAwarenessScope wizard;
  LOGFONTW gui{};
  ASSERT_NE(GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(gui), &gui), 0);
  FontDesc atSystem;
  atSystem.dpi = PrefixDpi();
  EXPECT_EQ(FontCache::Describe(atSystem).lfHeight, gui.lfHeight);
  FontCache cache;
  EXPECT_EQ(cache.Get(atSystem), GetStockObject(DEFAULT_GUI_FONT));
  FontDesc twice = atSystem;
  twice.dpi = 2 * PrefixDpi();
  LOGFONTW made{};
  ASSERT_NE(GetObjectW(cache.Get(twice), sizeof(made), &made), 0);
  EXPECT_EQ(made.lfHeight, 2 * gui.lfHeight);
}

// Sees where the tree was laid out whenever the window is about to move or resize.
class DpiChangeWatch : public kitwine::FixtureWindow {
 public:
  using FixtureWindow::FixtureWindow;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_WINDOWPOSCHANGING && Manager().Root() != nullptr) rootWhileMoving.push_back(Manager().Root()->Pos());
    return FixtureWindow::HandleMessage(message, wParam, lParam);
  }
  std::vector<Rect> rootWhileMoving;
};

TEST(DpiChange, TheTreeTakesTheNewScaleAndSizeTogetherAndTheWindowFollows) {
  DpiChangeWatch window(L"paint.xml");  // 240 by 200
  HWND hwnd = kitwine::Open(window);
  ASSERT_NE(hwnd, nullptr);
  for (int to : {2 * window.Manager().GetScale().Dpi(), 120, 96}) {
    const Scale scale(to);
    SIZE asked{};
    EXPECT_NE(SendMessageW(hwnd, kGetDpiScaledSize, to, reinterpret_cast<LPARAM>(&asked)), 0);
    EXPECT_EQ(asked.cx, scale.Edge(240)) << to;
    EXPECT_EQ(asked.cy, scale.Edge(200)) << to;
    // The suggestion scales the old size as a whole: a pixel off is usual.
    RECT suggested{30, 40, 30 + asked.cx + 1, 40 + asked.cy - 1};
    window.rootWhileMoving.clear();
    SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
    ASSERT_FALSE(window.rootWhileMoving.empty());
    for (const Rect& root : window.rootWhileMoving) {
      EXPECT_EQ(root, (Rect{0, 0, scale.Edge(240), scale.Edge(200)})) << "laid out in the old size, " << to;
    }
    EXPECT_EQ(window.Manager().GetScale().Dpi(), to);
    RECT placed, client;
    GetWindowRect(hwnd, &placed);
    GetClientRect(hwnd, &client);
    EXPECT_EQ(placed.left, 30);
    EXPECT_EQ(placed.top, 40);
    EXPECT_EQ(client.right, scale.Edge(240)) << to;
    EXPECT_EQ(client.bottom, scale.Edge(200)) << to;
    EXPECT_EQ(window.Manager().ClientSize(), (Size{scale.Edge(240), scale.Edge(200)}));
  }
  kitwine::CloseAndPump(window);
}

}  // namespace
}  // namespace kit
