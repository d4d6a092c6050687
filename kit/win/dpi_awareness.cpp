#include "kit/win/dpi_awareness.h"

#include <initializer_list>

namespace kit {
namespace {

// DPI_AWARENESS_CONTEXT values, from the strongest to the weakest awareness wanted.
const HANDLE kPerMonitorV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
const HANDLE kPerMonitor = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-3));
const HANDLE kSystemAware = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-2));

using SetThreadDpiAwarenessContextFn = HANDLE(WINAPI*)(HANDLE);
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);

FARPROC User32Function(const char* name) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 ? GetProcAddress(user32, name) : nullptr;
}

SetThreadDpiAwarenessContextFn SetAwareness() {
  return reinterpret_cast<SetThreadDpiAwarenessContextFn>(User32Function("SetThreadDpiAwarenessContext"));
}

}  // namespace

ThreadDpiAwarenessScope::ThreadDpiAwarenessScope() {
  SetThreadDpiAwarenessContextFn set = SetAwareness();
  if (!set) return;
  for (HANDLE wanted : {kPerMonitorV2, kPerMonitor, kSystemAware}) {
    previous_ = set(wanted);
    if (previous_ != nullptr) return;
  }
}

ThreadDpiAwarenessScope::~ThreadDpiAwarenessScope() {
  if (previous_ == nullptr) return;
  if (SetThreadDpiAwarenessContextFn set = SetAwareness()) set(previous_);
}

int WindowDpi(HWND hwnd) {
  const auto get = reinterpret_cast<GetDpiForWindowFn>(User32Function("GetDpiForWindow"));
  const UINT dpi = get && hwnd ? get(hwnd) : 0;
  return dpi > 0 ? static_cast<int>(dpi) : 96;
}

}  // namespace kit
