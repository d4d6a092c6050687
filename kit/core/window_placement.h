#pragma once
// Where a window goes when it grows: inside its monitor's work area (the screen less the
// taskbar), moved up or left as little as needed. A window larger than the area keeps its top
// and left edges on the area's, so its caption stays in reach.
#include "kit/core/geometry.h"

namespace kit {

// The rectangle of the same size as window, moved the least to lie inside workArea.
Rect KeepInside(const Rect& window, const Rect& workArea);

}  // namespace kit
