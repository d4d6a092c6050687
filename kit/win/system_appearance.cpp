// The keyboard-cue, high-contrast and apps' colour-mode settings and the system colours, as the
// system reports them.
#include "kit/win/system_appearance.h"

#include <windows.h>

namespace kit {

namespace {

// COLORREF keeps red in the low byte; this returns opaque 0xAARRGGBB. For example, COLORREF
// 0x000000FF (pure red) becomes 0xFFFF0000.
uint32_t SystemColor(int index) {
  const COLORREF c = ::GetSysColor(index);
  return 0xFF000000u | (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) |
         GetBValue(c);
}

}  // namespace

bool SystemShowsKeyboardCues() {
  BOOL cues = FALSE;
  // A failed query counts as cues not shown.
  return ::SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &cues, 0) && cues;
}

std::optional<uint32_t> ReadAppsUseLightTheme() {
  DWORD value = 0;
  DWORD size = sizeof(value);
  // RRF_RT_REG_DWORD accepts only a DWORD value; a missing key, a missing value or another type
  // gives an empty result.
  if (::RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return static_cast<uint32_t>(value);
}

Appearance SystemAppearance(std::optional<uint32_t> appsUseLightTheme) {
  SystemLook look;
  look.appsUseLightTheme = appsUseLightTheme;
  // cbSize, the first member, is set by the braces, as SPI_GETHIGHCONTRAST requires.
  HIGHCONTRASTW contrast{sizeof(contrast)};
  look.highContrast = ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) &&
                      (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
  // The system colours are read only under high contrast; otherwise look.colors keeps its
  // defaults, and DecideAppearance works from the colour mode.
  if (look.highContrast) {
    look.colors.window = SystemColor(COLOR_WINDOW);
    look.colors.windowText = SystemColor(COLOR_WINDOWTEXT);
    look.colors.buttonFace = SystemColor(COLOR_BTNFACE);
    look.colors.buttonText = SystemColor(COLOR_BTNTEXT);
    look.colors.link = SystemColor(COLOR_HOTLIGHT);
    look.colors.grayText = SystemColor(COLOR_GRAYTEXT);
    look.colors.highlight = SystemColor(COLOR_HIGHLIGHT);
  }
  return DecideAppearance(look);
}

}  // namespace kit
