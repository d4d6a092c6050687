// Prints how long the wizard takes in a fresh host process, through its LoadLibraryW of
// dialoglib.dll and the Show call, to the end of its first paint, and how much private memory the
// process holds once it shows, beside two floors timed the same way. Each time is taken twice:
//   from process start  what a user waits, the system's start of a process included (the same
//                       for every kind, so it hides how much the wizard adds), and
//   from main           what the host's own code waits, from the first line of its main.
//   floor       a fresh process that does what any window of this kind must before it paints
//               (COM as the wizard initialises it, its class, a bare 582 x 362 popup shown, both
//               multiplied by the display scale as the wizard's window is) and
//               blits an already decoded bitmap in its first WM_PAINT;
//   text floor  the same, also drawing one line of text in the wizard's font, so the first font
//               creation and text drawing of a process, which every text-drawing window pays,
//               is in the floor too.
// Processes run in turns (the order rotating from round to round), one warm-up round is
// discarded, and the medians are printed, with the wizard's ratios to the floors and the median
// of its ratio within each round (the three kinds of a round share the machine's load of the
// moment, so on a busy machine that median moves less). The wizard's steps from main follow.
// The wizard process also shows a second dialog after the first has closed and reports both
// dialogs' times from their Show calls: the second must not be slower than the first.
// Usage: bench_show [runs]          (at least 9; internal: bench_show --wizard | --floor | --text-floor)
#include <windows.h>
#include <objbase.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "dialoglib.h"

namespace {

constexpr int kWidth = 582, kHeight = 362;
constexpr UINT_PTR kMeasureTimer = 0x77;  // after the first paint, before closing
constexpr UINT kMeasureDelayMs = 300;
constexpr int kMinRuns = 9;
constexpr DWORD kSettleMs = 100;  // between two measured processes

// The clock of one child process. QueryPerformanceCounter counts the same in every process, so
// the parent subtracts its own reading taken just before it starts the child.
LONGLONG g_mainTicks = 0;  // the first line of the child's main
LONGLONG g_firstPaintTicks = -1;
LONGLONG g_showTicks = 0;
WNDPROC g_wizardProc = nullptr;

LONGLONG Ticks() {
  LARGE_INTEGER now;
  ::QueryPerformanceCounter(&now);
  return now.QuadPart;
}

double TicksToMs(LONGLONG ticks) {
  LARGE_INTEGER frequency;
  ::QueryPerformanceFrequency(&frequency);
  return ticks * 1000.0 / frequency.QuadPart;
}

size_t PrivateKb() {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  ::GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
  // Wine leaves PrivateUsage at 0; the pagefile figure is the same private commit on Windows.
  return (counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage) / 1024;
}

// ---- the wizard, as a host loads and shows it ----

size_t g_wizardPrivateKb = 0;

// Where the first dialog's time goes, as seen from the host: the moments each step ends.
struct WizardSteps {
  LONGLONG loaded = 0;         // LoadLibraryW returned
  LONGLONG creating = 0;       // the system starts creating the window (before WM_NCCREATE)
  LONGLONG created = 0;        // WM_CREATE handled: skin read, controls built, page initialised
  LONGLONG paintStarts = 0;    // the first WM_PAINT arrives
};
WizardSteps g_steps;

LRESULT CALLBACK WatchWizard(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT && g_firstPaintTicks < 0 && g_steps.paintStarts == 0) g_steps.paintStarts = Ticks();
  LRESULT result = ::CallWindowProcW(g_wizardProc, hwnd, message, wParam, lParam);
  if (message == WM_CREATE && g_steps.created == 0) g_steps.created = Ticks();
  if (message == WM_PAINT && g_firstPaintTicks < 0) {
    g_firstPaintTicks = Ticks();
    ::SetTimer(nullptr, kMeasureTimer, kMeasureDelayMs, [](HWND, UINT, UINT_PTR id, DWORD) {
      ::KillTimer(nullptr, id);
      g_wizardPrivateKb = PrivateKb();
      // A host's own close: the system close acts as the page's close button, which asks first.
      ::PostMessageW(::FindWindowW(L"tessaly_installer", nullptr), WM_CLOSE, 0, 0);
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
      if (g_steps.creating == 0) g_steps.creating = Ticks();
      g_wizardProc = reinterpret_cast<WNDPROC>(
          ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchWizard)));
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// One Show call until the window has closed; the Show-to-first-paint time in ms, or -1.
double ShowOnce(ShowInstallDialogFunc show) {
  g_firstPaintTicks = -1;
  g_wizardProc = nullptr;
  HHOOK hook = ::SetWindowsHookExW(WH_CBT, WatchCreation, nullptr, ::GetCurrentThreadId());
  g_showTicks = Ticks();
  int32_t result = show(nullptr, nullptr, nullptr, L"C:\\Program Files\\Tessaly", 0, true, 350LL << 20);
  ::UnhookWindowsHookEx(hook);
  return result == 0 && g_firstPaintTicks >= 0 ? TicksToMs(g_firstPaintTicks - g_showTicks) : -1;
}

int RunWizard() {
  wchar_t path[MAX_PATH] = {};
  std::wstring folder(path, ::GetModuleFileNameW(nullptr, path, MAX_PATH));
  folder.resize(folder.find_last_of(L"\\/") + 1);
  HMODULE library = ::LoadLibraryW((folder + L"dialoglib.dll").c_str());
  if (!library) return 1;
  g_steps.loaded = Ticks();
  auto show = reinterpret_cast<ShowInstallDialogFunc>(::GetProcAddress(library, "ShowInstallDialog"));
  if (!show) return 1;
  const double firstShowMs = ShowOnce(show);
  const LONGLONG firstPaint = g_firstPaintTicks;
  const size_t privateKb = g_wizardPrivateKb;
  const WizardSteps steps = g_steps;
  const double secondShowMs = ShowOnce(show);
  if (firstShowMs < 0 || secondShowMs < 0) return 1;
  std::printf("main_ticks=%lld paint_ticks=%lld private_kb=%zu show_ms=%.2f second_show_ms=%.2f loaded=%lld "
              "creating=%lld created=%lld paint_starts=%lld\n",
              g_mainTicks, firstPaint, privateKb, firstShowMs, secondShowMs, steps.loaded, steps.creating,
              steps.created, steps.paintStarts);
  return 0;
}

// ---- the floors ----

HBITMAP g_background = nullptr;
HFONT g_font = nullptr;  // the text floor only

// The floor is drawn at the display's scale as the wizard is: on a 200 % display a bare window of
// the wizard's kind is 1164 x 724 and its bitmap has that many pixels.
int g_floorWidth = kWidth, g_floorHeight = kHeight, g_floorDpi = 96;

// Makes this thread per-monitor aware like the wizard's (where the system has the call) and reads
// the display's DPI.
void TakeDisplayScale() {
  using SetContext = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);
  auto set = reinterpret_cast<SetContext>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "SetThreadDpiAwarenessContext")));
  if (set != nullptr && set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) == nullptr)
    set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
  HDC screen = ::GetDC(nullptr);
  g_floorDpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  if (g_floorDpi <= 0) g_floorDpi = 96;
  g_floorWidth = ::MulDiv(kWidth, g_floorDpi, 96);
  g_floorHeight = ::MulDiv(kHeight, g_floorDpi, 96);
}

// An image already in memory, as decoded pixels are: a gradient over the window's size.
HBITMAP MakeBackground() {
  const int width = g_floorWidth, height = g_floorHeight;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) return nullptr;
  auto* pixels = static_cast<uint32_t*>(bits);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels[y * width + x] = 0xFF000000u | (x * 255 / width) << 8 | y * 255 / height;
  }
  return bitmap;
}

// What one more thread would cost this process: a thread with a 512 KB stack reservation, started,
// ended and waited for, measured as private memory before and after.
size_t OneThreadKb(size_t before) {
  HANDLE thread = ::CreateThread(nullptr, 512 * 1024, [](void*) -> DWORD { return 0; }, nullptr,
                                 STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == nullptr) return 0;
  ::WaitForSingleObject(thread, INFINITE);
  ::CloseHandle(thread);
  const size_t after = PrivateKb();
  return after > before ? after - before : 0;
}

void PaintFloor(HWND hwnd) {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(hwnd, &paint);
  HDC memory = ::CreateCompatibleDC(dc);
  HGDIOBJ old = ::SelectObject(memory, g_background);
  ::BitBlt(dc, 0, 0, g_floorWidth, g_floorHeight, memory, 0, 0, SRCCOPY);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
  if (g_font != nullptr) {
    HGDIOBJ oldFont = ::SelectObject(dc, g_font);
    ::SetBkMode(dc, TRANSPARENT);
    const int inset = ::MulDiv(20, g_floorDpi, 96);
    RECT line{inset, inset, g_floorWidth - inset, ::MulDiv(60, g_floorDpi, 96)};
    ::DrawTextW(dc, L"欢迎安装 Tessaly 浏览器", -1, &line, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    ::SelectObject(dc, oldFont);
  }
  ::EndPaint(hwnd, &paint);
}

LRESULT CALLBACK FloorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE && g_steps.creating == 0) g_steps.creating = Ticks();
  if (message == WM_CREATE && g_steps.created == 0) g_steps.created = Ticks();
  if (message == WM_PAINT && g_steps.paintStarts == 0) g_steps.paintStarts = Ticks();
  if (message == WM_PAINT) {
    PaintFloor(hwnd);
    if (g_firstPaintTicks < 0) {
      g_firstPaintTicks = Ticks();
      ::SetTimer(hwnd, kMeasureTimer, kMeasureDelayMs, nullptr);
    }
    return 0;
  }
  if (message == WM_TIMER && wParam == kMeasureTimer) {
    ::KillTimer(hwnd, kMeasureTimer);
    const size_t privateKb = PrivateKb();
    const size_t threadKb = OneThreadKb(privateKb);
    std::printf("main_ticks=%lld paint_ticks=%lld private_kb=%zu thread_kb=%zu loaded=%lld creating=%lld created=%lld "
                "paint_starts=%lld\n",
                g_mainTicks, g_firstPaintTicks, privateKb, threadKb, g_steps.loaded, g_steps.creating, g_steps.created,
                g_steps.paintStarts);
    ::DestroyWindow(hwnd);
    return 0;
  }
  if (message == WM_DESTROY) ::PostQuitMessage(0);
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

int RunFloor(bool drawText) {
  if (FAILED(::CoInitialize(nullptr))) return 1;
  g_steps.loaded = Ticks();  // the floor has no library: its first step is COM
  TakeDisplayScale();
  g_background = MakeBackground();
  if (g_background == nullptr) return 1;
  if (drawText) {
    // The wizard's default font: 微软雅黑 at 12 pixels.
    g_font = ::CreateFontW(-::MulDiv(12, g_floorDpi, 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, L"微软雅黑");
  }
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = FloorProc;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = L"bench_floor";
  ::RegisterClassW(&windowClass);
  HWND hwnd = ::CreateWindowExW(0, L"bench_floor", L"floor", WS_POPUP, 0, 0, g_floorWidth, g_floorHeight, nullptr, nullptr,
                                windowClass.hInstance, nullptr);
  ::ShowWindow(hwnd, SW_SHOWNORMAL);
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) ::DispatchMessageW(&msg);
  return g_firstPaintTicks >= 0 ? 0 : 1;
}

// ---- the parent ----

struct Sample {
  double paintMs = 0;      // process start to the end of the first paint
  double fromMainMs = 0;   // the first line of main to the end of the first paint
  double privateKb = 0;
  double threadKb = 0;     // the floors: one ended thread's memory, measured after privateKb
  // The wizard only: its Show-to-paint times and, from main, the end of each step.
  double showMs = 0, secondShowMs = 0;
  double loadedMs = 0, creatingMs = 0, createdMs = 0, paintStartsMs = 0;
};

// The value of "name=" in a child's line of figures; false when it is not there.
template <class Number>
bool Field(const std::string& line, const char* name, Number& value) {
  const std::string key = std::string(" ") + name + "=";
  const size_t at = (" " + line).find(key);  // the padding finds the first name as well
  if (at == std::string::npos) return false;
  const char* text = line.c_str() + at + key.size() - 1;
  if constexpr (std::is_integral<Number>::value) return std::sscanf(text, "%lld", &value) == 1;
  else return std::sscanf(text, "%lf", &value) == 1;
}

// Starts this program with args and reads its one line of figures.
bool Measure(const wchar_t* args, Sample& sample) {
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
  const LONGLONG start = Ticks();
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
  long long mainTicks = 0, paintTicks = 0, kb = 0;
  if (!ended || !Field(output, "main_ticks", mainTicks) || !Field(output, "paint_ticks", paintTicks) ||
      !Field(output, "private_kb", kb)) {
    return false;
  }
  sample.paintMs = TicksToMs(paintTicks - start);
  sample.fromMainMs = TicksToMs(paintTicks - mainTicks);
  sample.privateKb = static_cast<double>(kb);
  Field(output, "thread_kb", sample.threadKb);
  Field(output, "show_ms", sample.showMs);
  Field(output, "second_show_ms", sample.secondShowMs);
  const std::pair<const char*, double Sample::*> steps[] = {{"loaded", &Sample::loadedMs},
                                                             {"creating", &Sample::creatingMs},
                                                             {"created", &Sample::createdMs},
                                                             {"paint_starts", &Sample::paintStartsMs}};
  for (const auto& step : steps) {
    long long ticks = 0;
    if (Field(output, step.first, ticks)) sample.*step.second = TicksToMs(ticks - mainTicks);
  }
  return true;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

double Median(const std::vector<Sample>& samples, double Sample::*field) {
  std::vector<double> values;
  for (const Sample& s : samples) values.push_back(s.*field);
  return Median(values);
}

// The median over the rounds of the wizard's time divided by the floor's of the same round.
double MedianRoundRatio(const std::vector<Sample>& wizard, const std::vector<Sample>& floor, double Sample::*field) {
  std::vector<double> ratios;
  for (size_t i = 0; i < wizard.size() && i < floor.size(); ++i) ratios.push_back(wizard[i].*field / floor[i].*field);
  return Median(ratios);
}

// One line of medians and ratios for one way of timing.
void PrintTimes(const char* from, const std::vector<Sample> samples[3], double Sample::*field) {
  const double wizardMs = Median(samples[0], field);
  const double floorMs = Median(samples[1], field);
  const double textFloorMs = Median(samples[2], field);
  std::printf("first paint from %s: wizard %.1f ms, floor %.1f ms, text floor %.1f ms\n", from, wizardMs, floorMs,
              textFloorMs);
  std::printf("  ratio: %.3f to the floor (median of rounds %.3f), %.3f to the text floor (median of rounds %.3f)\n",
              wizardMs / floorMs, MedianRoundRatio(samples[0], samples[1], field), wizardMs / textFloorMs,
              MedianRoundRatio(samples[0], samples[2], field));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  g_mainTicks = Ticks();
  if (argc >= 2 && std::wstring(argv[1]) == L"--wizard") return RunWizard();
  if (argc >= 2 && std::wstring(argv[1]) == L"--floor") return RunFloor(false);
  if (argc >= 2 && std::wstring(argv[1]) == L"--text-floor") return RunFloor(true);
  const int runs = argc >= 2 ? std::max(kMinRuns, _wtoi(argv[1])) : kMinRuns;

  const wchar_t* kinds[] = {L"--wizard", L"--floor", L"--text-floor"};
  std::vector<Sample> samples[3];
  for (int i = 0; i <= runs; ++i) {  // run 0 warms the file cache and Wine's server up, and is dropped
    // Each round starts with another kind, so each follows the others equally often: a process
    // that has just ended still costs the system a little, and no kind should always pay it.
    for (int j = 0; j < 3; ++j) {
      const int k = (i + j) % 3;
      ::Sleep(kSettleMs);
      Sample sample;
      if (!Measure(kinds[k], sample)) {
        std::fprintf(stderr, "bench_show: the %ls run failed\n", kinds[k] + 2);
        return 1;
      }
      if (i > 0) samples[k].push_back(sample);
    }
  }
  TakeDisplayScale();
  std::printf("display: %d DPI; runs: %d of each, in rotating turns, after one warm-up round (medians; target: ratios "
              "to the floor <= 1.15)\n",
              g_floorDpi, runs);
  PrintTimes("process start", samples, &Sample::paintMs);
  PrintTimes("main", samples, &Sample::fromMainMs);
  const char* stepNames[] = {"wizard's steps from main: dll loaded", "floor's steps from main: COM ready",
                             "text floor's steps from main: COM ready"};
  for (int k = 0; k < 3; ++k) {
    std::vector<double> paintTakes;  // the first WM_PAINT from its start to its end
    for (const Sample& sample : samples[k]) paintTakes.push_back(sample.fromMainMs - sample.paintStartsMs);
    std::printf("%s %.1f ms, window creation starts %.1f ms, WM_CREATE done %.1f ms, first WM_PAINT starts %.1f ms "
                "and takes %.1f ms\n",
                stepNames[k], Median(samples[k], &Sample::loadedMs), Median(samples[k], &Sample::creatingMs),
                Median(samples[k], &Sample::createdMs), Median(samples[k], &Sample::paintStartsMs), Median(paintTakes));
  }
  const double wizardKb = Median(samples[0], &Sample::privateKb);
  const double floorKb = Median(samples[1], &Sample::privateKb);
  const double textFloorKb = Median(samples[2], &Sample::privateKb);
  std::printf("private memory after showing: wizard %.0f KB, floor %.0f KB, text floor %.0f KB\n", wizardKb,
              floorKb, textFloorKb);
  const double threadKb = Median(samples[1], &Sample::threadKb);
  std::printf("memory difference: %.0f KB over the floor (target <= 512)\n", wizardKb - floorKb);
  // What one more thread would cost here: Wine keeps about a megabyte for each thread, started
  // and ended, where Windows commits tens of kilobytes; a design that adds a thread is judged
  // without it.
  std::printf("one extra thread: %.0f KB (started and ended, measured in the floor process)\n", threadKb);
  std::printf("Show call to first paint: first dialog %.1f ms, second dialog in the same process %.1f ms\n",
              Median(samples[0], &Sample::showMs), Median(samples[0], &Sample::secondShowMs));
  return 0;
}
