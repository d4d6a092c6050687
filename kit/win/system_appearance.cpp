// The keyboard-cue and high-contrast settings and system colours, as the system reports them.
#include "kit/win/system_appearance.h"

#include <windows.h>

namespace kit {

namespace {

uint32_t SystemColor(int index) {
  const COLORREF c = ::GetSysColor(index);
  return 0xFF000000u | (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) |
         GetBValue(c);
}

}  // namespace

bool SystemShowsKeyboardCues() {
  BOOL cues = FALSE;
  return ::SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &cues, 0) && cues;
}

Appearance SystemAppearance() {
  HIGHCONTRASTW contrast{sizeof(contrast)};
  if (!::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) ||
      (contrast.dwFlags & HCF_HIGHCONTRASTON) == 0) {
    return Appearance::Normal();
  }
  SystemColors colors;
  colors.window = SystemColor(COLOR_WINDOW);
  colors.windowText = SystemColor(COLOR_WINDOWTEXT);
  colors.buttonFace = SystemColor(COLOR_BTNFACE);
  colors.buttonText = SystemColor(COLOR_BTNTEXT);
  colors.link = SystemColor(COLOR_HOTLIGHT);
  colors.grayText = SystemColor(COLOR_GRAYTEXT);
  colors.highlight = SystemColor(COLOR_HIGHLIGHT);
  return Appearance::HighContrast(colors);
}

}  // namespace kit
