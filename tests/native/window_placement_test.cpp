// Keeping a growing window inside its monitor's work area, as a table.
#include <gtest/gtest.h>

#include "kit/core/window_placement.h"

namespace {

using kit::Rect;

Rect XYWH(int x, int y, int w, int h) { return Rect{x, y, x + w, y + h}; }

TEST(KeepInside, MovesUpOrLeftTheLeastAndNeverOverTheTaskbar) {
  const Rect work{0, 0, 1280, 984};  // a 1280 by 1024 screen less a 40-pixel taskbar
  struct Case {
    const char* what;
    Rect window;
    Rect placed;
  } cases[] = {
      {"inside stays", XYWH(100, 150, 1164, 724), XYWH(100, 150, 1164, 724)},
      {"touching the edges stays", XYWH(116, 260, 1164, 724), XYWH(116, 260, 1164, 724)},
      {"the wizard's options at 200 %", XYWH(58, 150, 1164, 924), XYWH(58, 60, 1164, 924)},
      {"past the right edge", XYWH(300, 10, 1000, 100), XYWH(280, 10, 1000, 100)},
      {"past both", XYWH(900, 900, 400, 200), XYWH(880, 784, 400, 200)},
      {"above and left of the area", XYWH(-30, -5, 200, 100), XYWH(0, 0, 200, 100)},
      {"taller than the area: the top on the area's", XYWH(10, 300, 200, 1100), XYWH(10, 0, 200, 1100)},
      {"wider than the area: the left on the area's", XYWH(200, 10, 1400, 100), XYWH(0, 10, 1400, 100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(kit::KeepInside(c.window, work), c.placed);
  }
  // A work area that does not start at the origin: a second monitor, a taskbar at the top.
  const Rect right{1280, 40, 2560, 1024};
  EXPECT_EQ(kit::KeepInside(XYWH(2400, 900, 300, 200), right), XYWH(2260, 824, 300, 200));
  EXPECT_EQ(kit::KeepInside(XYWH(1300, 0, 300, 200), right), XYWH(1300, 40, 300, 200));
}

}  // namespace
