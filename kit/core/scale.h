#pragma once
// The display scale of a window: s = dpi / 96. Layout works in design units (the skin's
// numbers); the scale turns them into device pixels. Edges are scaled, not lengths, all with one
// rounding rule (halves up), so two controls that share an edge in design units share it on the
// screen too: neighbours never gap or overlap. At 96 dpi every value stays as it is.
#include <algorithm>
#include <limits>

#include "geometry.h"

namespace kit {

constexpr int kDesignDpi = 96;

class Scale {
 public:
  Scale() = default;
  explicit Scale(int dpi) : dpi_(dpi > 0 ? dpi : kDesignDpi) {}

  int Dpi() const { return dpi_; }
  bool IsIdentity() const { return dpi_ == kDesignDpi; }
  bool IsAboveOne() const { return dpi_ > kDesignDpi; }

  // round(v * s), halves rounded up; used for coordinates and for lengths alike.
  int Edge(int v) const { return FloorDiv(2LL * v * dpi_ + kDesignDpi, 2LL * kDesignDpi); }
  Rect Edges(const Rect& r) const { return Rect{Edge(r.left), Edge(r.top), Edge(r.right), Edge(r.bottom)}; }
  Size Sizes(Size s) const { return Size{Edge(s.cx), Edge(s.cy)}; }
  // Widths inside a design rectangle (border sides, nine-grid corners) as the differences of
  // its scaled edges, so an inset drawn at one edge meets what is placed at the inset.
  Rect Insets(const Rect& outer, const Rect& widths) const {
    return Rect{Edge(outer.left + widths.left) - Edge(outer.left), Edge(outer.top + widths.top) - Edge(outer.top),
                Edge(outer.right) - Edge(outer.right - widths.right),
                Edge(outer.bottom) - Edge(outer.bottom - widths.bottom)};
  }

  // Device pixels back to design units: round(v / s), halves up. For any design value x,
  // ToDesign(Edge(x)) == x while s >= 1.
  int ToDesign(int v) const { return FloorDiv(2LL * v * kDesignDpi + dpi_, 2LL * dpi_); }
  Size ToDesign(Size s) const { return Size{ToDesign(s.cx), ToDesign(s.cy)}; }
  Point ToDesign(Point p) const { return Point{ToDesign(p.x), ToDesign(p.y)}; }
  // A measured device length in design units, rounded up so the scaled box still holds it.
  int CeilToDesign(int v) const { return static_cast<int>(-FloorDiv(-1LL * v * kDesignDpi, dpi_)); }

  bool operator==(const Scale& o) const { return dpi_ == o.dpi_; }
  bool operator!=(const Scale& o) const { return dpi_ != o.dpi_; }

 private:
  // Rounded down, and held to the int range (skin numbers are cut to kMaxPosition, but a very
  // high DPI could still carry them past it).
  static int FloorDiv(long long a, long long b) {
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return static_cast<int>(
        std::clamp<long long>(q, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  }

  int dpi_ = kDesignDpi;
};

}  // namespace kit
