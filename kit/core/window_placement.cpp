// Keeping a growing window inside its monitor's work area.
#include "kit/core/window_placement.h"

#include <algorithm>

namespace kit {
namespace {

// The start of a span of length size, moved the least to end by limitEnd, then to start at or
// after limitStart.
int Fit(int start, int size, int limitStart, int limitEnd) {
  start = std::min(start, limitEnd - size);
  return std::max(start, limitStart);
}

}  // namespace

Rect KeepInside(const Rect& window, const Rect& workArea) {
  const int width = window.right - window.left, height = window.bottom - window.top;
  const int left = Fit(window.left, width, workArea.left, workArea.right);
  const int top = Fit(window.top, height, workArea.top, workArea.bottom);
  return Rect{left, top, left + width, top + height};
}

}  // namespace kit
