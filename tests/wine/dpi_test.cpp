// Display scale on Windows: the DPI a window is drawn at where the system lacks the newer
// functions (played by handing in a set with gaps), the awareness switches and the GUI font at
// the window's scale. Run at 96 and at 144 DPI.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

#include "kit/win/dpi_awareness.h"
#include "kit/win/font_cache.h"

namespace kit {
namespace {

const HANDLE kUnaware = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-1));
const HANDLE kSystemAware = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-2));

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

}  // namespace
}  // namespace kit
