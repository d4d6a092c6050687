// Driving a running wizard as a person would, and taking its pictures.
#include "wizard_driver.h"

#include <objbase.h>

namespace wizard_driver {

namespace {

// Packs a client point into a mouse message's lParam; MAKELPARAM keeps only the low 16 bits of
// each coordinate.
LPARAM ClientPoint(POINT at) { return MAKELPARAM(at.x, at.y); }

// Carried through EnumWindows' LPARAM: the owner and optional thread to match, plus the result,
// which stays null until a window matches.
struct BoxSearch {
  HWND owner;
  DWORD threadId;
  HWND found;
};

// Returning TRUE lets EnumWindows go on; returning FALSE stops it, so the first visible match in
// enumeration order wins.
BOOL CALLBACK MatchDialogBox(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<BoxSearch*>(param);
  // Sixteen characters hold "#32770"; a longer class name is cut short and can never equal it.
  wchar_t className[16] = {};
  ::GetClassNameW(hwnd, className, 16);
  if (std::wstring(className) != L"#32770" || !::IsWindowVisible(hwnd)) return TRUE;
  if (::GetWindow(hwnd, GW_OWNER) != search->owner) return TRUE;
  // A threadId of 0 skips this check, so boxes of any thread match.
  if (search->threadId && ::GetWindowThreadProcessId(hwnd, nullptr) != search->threadId) return TRUE;
  search->found = hwnd;
  return FALSE;
}

}  // namespace

// Each byte is widened on its own, with no UTF-8 decoding: "/src/a" becomes "Z:\src\a".
std::wstring UnixPathUnderWine(const std::string& path) {
  std::wstring windows = L"Z:";
  for (char c : path) windows += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
  return windows;
}

void Pause(DWORD ms) {
  DWORD start = ::GetTickCount();
  for (;;) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    // Unsigned subtraction keeps the elapsed time right when GetTickCount wraps past its maximum.
    DWORD elapsed = ::GetTickCount() - start;
    if (elapsed >= ms) return;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - elapsed, QS_ALLINPUT);
  }
}

// The condition is checked once more after the timeout, so one that became true during the last
// pause still counts. A timeout of 0 checks it twice without pausing.
bool WaitUntil(const std::function<bool()>& cond, DWORD timeoutMs, DWORD pollMs) {
  DWORD start = ::GetTickCount();
  for (;;) {
    if (cond()) return true;
    if (::GetTickCount() - start >= timeoutMs) return cond();
    Pause(pollMs);
  }
}

HWND FindWizard() {
  HWND hwnd = ::FindWindowW(L"tessaly_installer", L"Tessaly");
  return hwnd && ::IsWindowVisible(hwnd) ? hwnd : nullptr;
}

HWND WaitForWizard(DWORD timeoutMs) {
  HWND hwnd = nullptr;
  WaitUntil([&] { return (hwnd = FindWizard()) != nullptr; }, timeoutMs);
  return hwnd;
}

void UseDisplayPixels() {
  using SetThreadDpiAwarenessContextFn = HANDLE(WINAPI*)(HANDLE);
  HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  auto set = reinterpret_cast<SetThreadDpiAwarenessContextFn>(
      user32 ? ::GetProcAddress(user32, "SetThreadDpiAwarenessContext") : nullptr);
  // The function is looked up by name, so where user32 lacks it nothing changes and the thread
  // keeps its present awareness.
  if (set) set(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)));  // per-monitor v2
}

// Rounds to the nearest DPI: a client 873 wide on the 582 design gives (83808 + 291) / 582 = 144,
// the 150 % scale.
int PictureDpi(int width, int designWidth) { return (width * 96 + designWidth / 2) / designWidth; }

int WizardDpi(HWND wizard) {
  const SIZE client = ClientSize(wizard);
  // Only a client taller than wide is measured against the uninstall dialog's 312.
  return PictureDpi(client.cx, client.cy > client.cx ? 312 : 582);
}

// value * dpi / 96 with halves rounded up: 291 at 144 DPI is (83808 + 96) / 192 = 437, from 436.5.
int Scaled(int value, int dpi) { return (2 * value * dpi + 96) / 192; }

POINT Scaled(POINT at, int dpi) { return POINT{Scaled(at.x, dpi), Scaled(at.y, dpi)}; }

// The messages are only queued; they take effect when the wizard's thread pumps them, after this
// returns.
void Click(HWND wizard, POINT designAt) {
  const POINT at = Scaled(designAt, WizardDpi(wizard));
  ::PostMessageW(wizard, WM_MOUSEMOVE, 0, ClientPoint(at));
  ::PostMessageW(wizard, WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(at));
  ::PostMessageW(wizard, WM_LBUTTONUP, 0, ClientPoint(at));
}

void FocusWithoutClick(HWND wizard, POINT at) {
  // Unlike Click, neither point here is scaled: at and away are posted as given.
  const POINT away{20, 200};  // bare background on every page
  ::PostMessageW(wizard, WM_MOUSEMOVE, 0, ClientPoint(at));
  ::PostMessageW(wizard, WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(at));
  ::PostMessageW(wizard, WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(away));
  ::PostMessageW(wizard, WM_LBUTTONUP, 0, ClientPoint(away));
}

// lParam holds a repeat count of 1 and the scan code in bits 16 to 23; the release also sets bit
// 30 (key was down) and bit 31 (key going up).
void PressKey(HWND wizard, UINT virtualKey) {
  UINT scan = ::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
  ::PostMessageW(wizard, WM_KEYDOWN, virtualKey, 1 | (scan << 16));
  ::PostMessageW(wizard, WM_KEYUP, virtualKey, 1 | (scan << 16) | (1u << 30) | (1u << 31));
}

// Each character gets a repeat count of 1 and no WM_KEYDOWN, so a control that acts only on
// key-down sees nothing.
void TypeText(HWND wizard, const std::wstring& text) {
  for (wchar_t c : text) {
    ::PostMessageW(wizard, WM_CHAR, c, 1);
    ::PostMessageW(wizard, WM_KEYUP, 0, 1 | (1u << 30) | (1u << 31));
  }
}

HWND FindDialogBox(HWND owner, DWORD threadId) {
  BoxSearch search{owner, threadId, nullptr};
  ::EnumWindows(MatchDialogBox, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND WaitForDialogBox(HWND owner, DWORD timeoutMs, DWORD threadId) {
  HWND box = nullptr;
  WaitUntil([&] { return (box = FindDialogBox(owner, threadId)) != nullptr; }, timeoutMs);
  return box;
}

std::wstring MessageBoxText(HWND box) {
  wchar_t text[512] = {};
  ::GetDlgItemTextW(box, 0xFFFF, text, 512);
  return text;
}

// Posts BN_CLICKED with the button's handle, as a real click would; the box reacts when its own
// thread pumps.
void PressDialogButton(HWND box, int id) {
  ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(box, id)));
}

SIZE ClientSize(HWND hwnd) {
  RECT rect{};
  ::GetClientRect(hwnd, &rect);
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

RECT WindowRect(HWND hwnd) {
  RECT rect{};
  ::GetWindowRect(hwnd, &rect);
  return rect;
}

// On any failure false is returned and picture keeps whatever it held before.
bool CaptureClient(HWND hwnd, Picture* picture) {
  SIZE size = ClientSize(hwnd);
  if (size.cx <= 0 || size.cy <= 0) return false;
  HDC windowDc = ::GetDC(hwnd);
  if (!windowDc) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size.cx;
  info.bmiHeader.biHeight = -size.cy;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memoryDc = ::CreateCompatibleDC(windowDc);
  bool ok = false;
  if (bitmap && memoryDc) {
    HGDIOBJ old = ::SelectObject(memoryDc, bitmap);
    ok = ::BitBlt(memoryDc, 0, 0, size.cx, size.cy, windowDc, 0, 0, SRCCOPY) != FALSE;
    ::GdiFlush();
    if (ok) {
      picture->width = size.cx;
      picture->height = size.cy;
      const auto* source = static_cast<const uint32_t*>(bits);
      picture->pixels.assign(source, source + static_cast<size_t>(size.cx) * size.cy);
      // The top byte is not meaningful in a BI_RGB capture, so it is cleared to give 0x00RRGGBB.
      for (uint32_t& p : picture->pixels) p &= 0x00FFFFFF;
    }
    ::SelectObject(memoryDc, old);
  }
  if (memoryDc) ::DeleteDC(memoryDc);
  if (bitmap) ::DeleteObject(bitmap);
  ::ReleaseDC(hwnd, windowDc);
  return ok;
}

bool ShowsLogo(HWND wizard) {
  Picture picture;
  if (!CaptureClient(wizard, &picture) || picture.height < 200) return false;
  // The left part of the logo's blue disc.
  const bool uninstall = picture.height > picture.width;
  const POINT disc =
      Scaled(uninstall ? kUninstallLogoDisc : kLogoDisc, PictureDpi(picture.width, uninstall ? 312 : 582));
  uint32_t p = picture.At(disc.x, disc.y);
  int r = (p >> 16) & 0xFF, b = p & 0xFF;
  // The pixel counts as the logo's blue only when blue exceeds red by more than 80.
  return b - r > 80;
}

bool ShowsFinishButton(HWND wizard) {
  Picture picture;
  const int dpi = WizardDpi(wizard);
  // The probe lies 60 pixels of the 100 % layout left of the button's centre, then scaled.
  const POINT probe = Scaled(POINT{kFinishButton.x - 60, kFinishButton.y}, dpi);  // left of the caption text
  if (!CaptureClient(wizard, &picture) || picture.height <= probe.y || picture.width <= probe.x) return false;
  uint32_t p = picture.At(probe.x, probe.y);
  int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return g - r > 40 && g - b > 40;
}

int ProgressBarFill(const Picture& picture) {
  // The default 582 design width is used, so this reads only the install and update layout.
  const int dpi = PictureDpi(picture.width);
  const int y = Scaled(kProgressTrackY, dpi), left = Scaled(kProgressTrackLeft, dpi);
  const int right = Scaled(kProgressTrackLeft + kProgressTrackWidth, dpi);
  if (picture.height <= y || picture.width < right) return -1;
  int fill = 0;
  for (int x = left; x < right; ++x) {
    uint32_t p = picture.At(x, y);
    int r = (p >> 16) & 0xFF, b = p & 0xFF;
    if (b - r < 80) break;  // the bar is a clear blue; the track is grey
    ++fill;
  }
  // The count ends at the first pixel that is not blue, and is converted back to the 100 % layout:
  // 300 pixels at 144 DPI give (28800 + 72) / 144 = 200. A picture too small for the track gives
  // -1.
  return (fill * 96 + dpi / 2) / dpi;
}

}  // namespace wizard_driver
