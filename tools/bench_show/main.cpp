// Prints how long the wizard takes from the Show call to its first completed paint and how much
// private memory the host has once it shows, beside the floor: a bare window of the same size
// that blits an already-decoded background. Each measurement runs in a fresh process.
// Usage: bench_show [runs]        (internal: bench_show --wizard | --floor BACKGROUND.png)
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "dialoglib.h"

namespace {

constexpr int kWidth = 582, kHeight = 362;
constexpr UINT_PTR kMeasureTimer = 0x77;  // after the first paint, before closing

LARGE_INTEGER g_start;
double g_firstPaintMs = -1;
WNDPROC g_wizardProc = nullptr;

double MsSince(const LARGE_INTEGER& start) {
  LARGE_INTEGER now, frequency;
  ::QueryPerformanceCounter(&now);
  ::QueryPerformanceFrequency(&frequency);
  return (now.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart;
}

size_t PrivateBytes() {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  ::GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
  // Wine leaves PrivateUsage at 0; the pagefile figure is the same private commit on Windows.
  return counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
}

void Report() { std::printf("paint_ms=%.2f private_kb=%zu\n", g_firstPaintMs, PrivateBytes() / 1024); }

// The wizard's window procedure, wrapped from its creation on so the first paint is seen.
LRESULT CALLBACK WatchWizard(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = ::CallWindowProcW(g_wizardProc, hwnd, message, wParam, lParam);
  if (message == WM_PAINT && g_firstPaintMs < 0) {
    g_firstPaintMs = MsSince(g_start);
    ::SetTimer(nullptr, kMeasureTimer, 300, [](HWND, UINT, UINT_PTR id, DWORD) {
      ::KillTimer(nullptr, id);
      Report();
      ::PostMessageW(::FindWindowW(L"tessaly_installer", nullptr), WM_SYSCOMMAND, SC_CLOSE, 0);
    });
  }
  return result;
}

LRESULT CALLBACK WatchCreation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    auto* create = reinterpret_cast<CBT_CREATEWNDW*>(lParam);
    if (create->lpcs->lpszClass && !IS_INTRESOURCE(create->lpcs->lpszClass) &&
        std::wstring(create->lpcs->lpszClass) == L"tessaly_installer" && !g_wizardProc) {
      HWND hwnd = reinterpret_cast<HWND>(wParam);
      g_wizardProc = reinterpret_cast<WNDPROC>(
          ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchWizard)));
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

int RunWizard() {
  wchar_t path[MAX_PATH] = {};
  std::wstring folder(path, ::GetModuleFileNameW(nullptr, path, MAX_PATH));
  folder.resize(folder.find_last_of(L"\\/") + 1);
  HMODULE library = ::LoadLibraryW((folder + L"dialoglib.dll").c_str());
  if (!library) return 1;
  auto show = reinterpret_cast<ShowInstallDialogFunc>(::GetProcAddress(library, "ShowInstallDialog"));
  HHOOK hook = ::SetWindowsHookExW(WH_CBT, WatchCreation, nullptr, ::GetCurrentThreadId());
  ::QueryPerformanceCounter(&g_start);
  int32_t result = show(nullptr, nullptr, nullptr, L"C:\\Program Files\\Tessaly", 0, true, 350LL << 20);
  ::UnhookWindowsHookEx(hook);
  return result == 0 && g_firstPaintMs >= 0 ? 0 : 1;
}

// The floor: the same size of window showing the background, decoded before the clock starts.
HBITMAP g_background = nullptr;

LRESULT CALLBACK FloorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(hwnd, &paint);
    HDC memory = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(memory, g_background);
    ::BitBlt(dc, 0, 0, kWidth, kHeight, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::EndPaint(hwnd, &paint);
    if (g_firstPaintMs < 0) {
      g_firstPaintMs = MsSince(g_start);
      ::SetTimer(hwnd, kMeasureTimer, 300, nullptr);
    }
    return 0;
  }
  if (message == WM_TIMER && wParam == kMeasureTimer) {
    ::KillTimer(hwnd, kMeasureTimer);
    Report();
    ::DestroyWindow(hwnd);
    return 0;
  }
  if (message == WM_DESTROY) ::PostQuitMessage(0);
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

int RunFloor(const wchar_t* backgroundPng) {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
  Gdiplus::GpBitmap* image = nullptr;
  if (Gdiplus::DllExports::GdipCreateBitmapFromFile(backgroundPng, &image) != Gdiplus::Ok) return 1;
  HDC screen = ::GetDC(nullptr);
  g_background = ::CreateCompatibleBitmap(screen, kWidth, kHeight);
  HDC memory = ::CreateCompatibleDC(screen);
  HGDIOBJ old = ::SelectObject(memory, g_background);
  Gdiplus::GpGraphics* graphics = nullptr;
  Gdiplus::DllExports::GdipCreateFromHDC(memory, &graphics);
  Gdiplus::DllExports::GdipDrawImageRectI(graphics, image, 0, 0, kWidth, kHeight);
  Gdiplus::DllExports::GdipDeleteGraphics(graphics);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  Gdiplus::DllExports::GdipDisposeImage(image);

  ::QueryPerformanceCounter(&g_start);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = FloorProc;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"bench_floor";
  ::RegisterClassW(&windowClass);
  HWND hwnd = ::CreateWindowExW(0, L"bench_floor", L"floor", WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr,
                                windowClass.hInstance, nullptr);
  ::ShowWindow(hwnd, SW_SHOWNORMAL);
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) ::DispatchMessageW(&msg);
  Gdiplus::GdiplusShutdown(token);
  return g_firstPaintMs >= 0 ? 0 : 1;
}

// Runs this program with args and reads its "paint_ms=.. private_kb=.." line.
bool Measure(const std::wstring& args, double* paintMs, double* privateKb) {
  wchar_t self[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd, writeEnd;
  if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return false;
  ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  std::wstring command = L"\"" + std::wstring(self) + L"\" " + args;
  STARTUPINFOW startup{sizeof startup};
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writeEnd;
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  bool started = ::CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
  ::CloseHandle(writeEnd);
  std::string output;
  char buffer[256];
  DWORD got = 0;
  while (started && ::ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got) output.append(buffer, got);
  ::CloseHandle(readEnd);
  if (!started) return false;
  bool ended = ::WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
  if (!ended) ::TerminateProcess(process.hProcess, 1);
  ::CloseHandle(process.hProcess);
  ::CloseHandle(process.hThread);
  size_t kb = 0;
  return ended && std::sscanf(output.c_str(), "paint_ms=%lf private_kb=%zu", paintMs, &kb) == 2 &&
         (*privateKb = static_cast<double>(kb), true);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc >= 2 && std::wstring(argv[1]) == L"--wizard") return RunWizard();
  if (argc >= 3 && std::wstring(argv[1]) == L"--floor") return RunFloor(argv[2]);
  int runs = argc >= 2 ? std::max(1, _wtoi(argv[1])) : 5;

  std::vector<double> wizardMs, wizardKb, floorMs, floorKb;
  for (int i = 0; i < runs; ++i) {
    double ms, kb;
    if (Measure(L"--wizard", &ms, &kb)) wizardMs.push_back(ms), wizardKb.push_back(kb);
    if (Measure(L"--floor \"" TESSALY_BACKGROUND_PNG L"\"", &ms, &kb)) floorMs.push_back(ms), floorKb.push_back(kb);
  }
  if (wizardMs.empty() || floorMs.empty()) {
    std::fprintf(stderr, "bench_show: a measurement failed (wizard %zu, floor %zu runs)\n", wizardMs.size(),
                 floorMs.size());
    return 1;
  }
  double wMs = Median(wizardMs), fMs = Median(floorMs), wKb = Median(wizardKb), fKb = Median(floorKb);
  std::printf("runs: %d (medians)\n", runs);
  std::printf("first paint: wizard %.1f ms, floor %.1f ms, ratio %.2f (target <= 3)\n", wMs, fMs, wMs / fMs);
  std::printf("private memory after showing: wizard %.0f KB, floor %.0f KB, difference %.0f KB (target <= 2048)\n",
              wKb, fKb, wKb - fKb);
  return 0;
}
