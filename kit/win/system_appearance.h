#pragma once
// The system's settings a window follows while it is open: whether keyboard cues always show,
// high contrast with the system's colours, and the apps' light or dark mode. Read here, decided
// on in kit/core (DecideAppearance).
#include <cstdint>
#include <optional>

#include "kit/core/appearance.h"

namespace kit {

// SPI_GETKEYBOARDCUES: focus cues show from the start rather than once the keyboard is used.
bool SystemShowsKeyboardCues();

// AppsUseLightTheme (a DWORD) under HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize;
// empty where there is none (Windows 7 and 8) or it is of another type.
std::optional<uint32_t> ReadAppsUseLightTheme();

// High contrast (SPI_GETHIGHCONTRAST) with the colours of GetSysColor, and the apps' mode as read
// by ReadAppsUseLightTheme, decided into one appearance. A window's tree puts an appearance forced
// through ControlTree::ForceAppearance in the place of this one.
Appearance SystemAppearance(std::optional<uint32_t> appsUseLightTheme);

}  // namespace kit
