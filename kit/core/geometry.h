#pragma once
// Plain geometry shared by the portable toolkit core and the Windows layer.
#include <algorithm>

namespace kit {

// Numbers a skin writes for sizes, margins and offsets are cut to kMaxCoordinate, and placed
// rectangles to kMaxPosition, so that the sums layout and painting form from a few of them stay
// far inside int whatever a skin writes. Longer sums (over all children) are taken in 64 bits.
constexpr int kMaxCoordinate = 1 << 24;
constexpr int kMaxPosition = 1 << 28;

inline int ClampToRange(long long value, int limit) {
  if (value < -static_cast<long long>(limit)) return -limit;
  if (value > limit) return limit;
  return static_cast<int>(value);
}

struct Point {
  int x = 0;
  int y = 0;
};

struct Size {
  int cx = 0;
  int cy = 0;
  bool operator==(const Size& o) const { return cx == o.cx && cy == o.cy; }
};

// Edges like a Win32 RECT: right and bottom are exclusive.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  Rect Intersect(const Rect& o) const {
    Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    if (r.IsEmpty()) return Rect{};
    return r;
  }
  bool Intersects(const Rect& o) const { return !Intersect(o).IsEmpty(); }
  Rect Offset(int dx, int dy) const { return Rect{left + dx, top + dy, right + dx, bottom + dy}; }
  bool operator==(const Rect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  bool operator!=(const Rect& o) const { return !(*this == o); }
};

}  // namespace kit
