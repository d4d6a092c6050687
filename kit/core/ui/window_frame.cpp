// The skin's window attributes and the caption and border tests made of them.
#include "kit/core/ui/window_frame.h"

#include "kit/core/values.h"

namespace kit {

// Only "size" makes Set return true. The other known names are overwritten on every call. An
// unknown name with an empty value, or an empty name, is dropped without being recorded.
bool WindowFrame::Set(const std::wstring& name, const std::wstring& value) {
  if (EqualsIgnoreCase(name, L"size")) {
    attributes_.initSize = ParseSize(value);
    return true;
  }
  if (EqualsIgnoreCase(name, L"sizebox")) {
    attributes_.sizeBox = ParseRect(value);
  } else if (EqualsIgnoreCase(name, L"caption")) {
    attributes_.caption = ParseRect(value);
  } else if (EqualsIgnoreCase(name, L"mininfo")) {
    attributes_.minInfo = ParseSize(value);
  } else if (EqualsIgnoreCase(name, L"maxinfo")) {
    attributes_.maxInfo = ParseSize(value);
  } else if (!name.empty() && !value.empty()) {
    for (const auto& entry : attributes_.recorded) {
      if (EqualsIgnoreCase(entry.first, name)) return false;  // the first value stays
    }
    attributes_.recorded.emplace_back(name, value);
  }
  return false;
}

// The band's left and right are insets from the client's side edges, and its top and bottom are
// measured down from the top. For example, caption 0,0,0,30 at scale 1 covers the full width for y
// in [0,30).
bool WindowFrame::InCaptionBand(Point p, const Scale& scale, Size client) const {
  const Rect band = scale.Edges(attributes_.caption);
  return p.x >= band.left && p.x < client.cx - band.right && p.y >= band.top && p.y < band.bottom;
}

// Sides combine at the corners. For example, with a sizebox of 4 on every side at scale 1, p=(2,2)
// gives 1|2 = 3 (top-left). An edge of 0 never matches on the left or top for points inside the
// client area.
unsigned WindowFrame::SizeBoxAt(Point p, const Scale& scale, Size client) const {
  const Rect box = scale.Edges(attributes_.sizeBox);
  unsigned sides = 0;
  if (p.x < box.left) sides |= 1;
  if (p.y < box.top) sides |= 2;
  if (p.x >= client.cx - box.right) sides |= 4;
  if (p.y >= client.cy - box.bottom) sides |= 8;
  return sides;
}

}  // namespace kit
