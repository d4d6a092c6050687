// Per-monitor DPI awareness for the window's thread, the host's back for its calls, a window's DPI.
#include "kit/win/dpi_awareness.h"

#include <initializer_list>

#include "kit/core/dpi_choice.h"
#include "kit/core/scale.h"
#include "kit/win/system_library.h"

namespace kit {
namespace {

// DPI_AWARENESS_CONTEXT values, from the strongest to the weakest awareness wanted.
const HANDLE kPerMonitorV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
const HANDLE kPerMonitor = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-3));
const HANDLE kSystemAware = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-2));

constexpr int kProcessPerMonitorAware = 2;  // PROCESS_PER_MONITOR_DPI_AWARE
constexpr int kEffectiveDpi = 0;            // MDT_EFFECTIVE_DPI

template <typename Function>
void Look(Function& function, HMODULE module, const char* name) {
  function = module != nullptr ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)))
                               : nullptr;
}

// 0 means unknown: no function, no monitor or a failed call. It reads the effective DPI of the
// monitor nearest the window and returns its y value.
int MonitorDpi(HWND hwnd, const DpiFunctions& functions) {
  if (!functions.monitorDpi) return 0;
  UINT x = 0, y = 0;
  HMONITOR monitor = ::MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST);
  return monitor && SUCCEEDED(functions.monitorDpi(monitor, kEffectiveDpi, &x, &y)) ? static_cast<int>(y) : 0;
}

// Null asks about the current process; true only when it is per-monitor aware.
bool IsPerMonitorProcess(const DpiFunctions& functions) {
  int awareness = 0;
  return functions.processAwareness && SUCCEEDED(functions.processAwareness(nullptr, &awareness)) &&
         awareness == kProcessPerMonitorAware;
}

}  // namespace

DpiFunctions DpiFunctions::OfSystem() {
  DpiFunctions functions;
  // user32 is already loaded, so only its handle is taken. shcore is loaded only when
  // GetDpiForWindow is missing; otherwise its two functions stay null.
  HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  Look(functions.setThreadAwareness, user32, "SetThreadDpiAwarenessContext");
  Look(functions.windowDpi, user32, "GetDpiForWindow");
  if (functions.windowDpi == nullptr) {
    HMODULE shcore = LoadSystemLibrary(L"shcore.dll");
    Look(functions.processAwareness, shcore, "GetProcessDpiAwareness");
    Look(functions.monitorDpi, shcore, "GetDpiForMonitor");
  }
  return functions;
}

ThreadDpiAwarenessScope::ThreadDpiAwarenessScope(const DpiFunctions& functions)
    : set_(functions.setThreadAwareness) {
  if (!set_) return;
  // Tries each context from strongest to weakest. A null previous value means that one was
  // refused, so the next is tried. If all fail, previous_ stays null and the destructor restores
  // nothing.
  for (HANDLE wanted : {kPerMonitorV2, kPerMonitor, kSystemAware}) {
    previous_ = set_(wanted);
    if (previous_ != nullptr) return;
  }
}

ThreadDpiAwarenessScope::ThreadDpiAwarenessScope(HANDLE context, const DpiFunctions& functions)
    : set_(functions.setThreadAwareness) {
  // Sets one given context with no fallback; a null context changes nothing.
  if (set_ && context != nullptr) previous_ = set_(context);
}

ThreadDpiAwarenessScope::~ThreadDpiAwarenessScope() {
  if (previous_ != nullptr) set_(previous_);
}

int WindowDpi(HWND hwnd, const DpiFunctions& functions) {
  DpiReadings readings;
  // GetDpiForWindow's answer wins. Only when it gives 0 or is missing are the other readings
  // taken, the monitor DPI only for a per-monitor process, and ChooseWindowDpi picks among them.
  readings.window = functions.windowDpi && hwnd ? static_cast<int>(functions.windowDpi(hwnd)) : 0;
  if (readings.window <= 0) {
    readings.perMonitorProcess = IsPerMonitorProcess(functions);
    readings.monitor = readings.perMonitorProcess ? MonitorDpi(hwnd, functions) : 0;
    readings.system = SystemDpi();
  }
  return ChooseWindowDpi(readings);
}

int SystemDpi() {
  HDC screen = ::GetDC(nullptr);
  const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen) ::ReleaseDC(nullptr, screen);
  // The screen DC's vertical logical DPI; kDesignDpi when no DC can be had or it reports nothing.
  return dpi > 0 ? dpi : kDesignDpi;
}

}  // namespace kit
