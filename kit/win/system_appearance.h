#pragma once
// The system's settings a window follows while it is open: whether keyboard cues always show,
// and high contrast with the system's colours. Read here, decided on in kit/core.
#include "kit/core/appearance.h"

namespace kit {

// SPI_GETKEYBOARDCUES: focus cues show from the start rather than once the keyboard is used.
bool SystemShowsKeyboardCues();

// High contrast (SPI_GETHIGHCONTRAST) with the colours of GetSysColor, or normal. A window's tree
// puts an appearance forced through ControlTree::ForceAppearance in the place of this one.
Appearance SystemAppearance();

}  // namespace kit
