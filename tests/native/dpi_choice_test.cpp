// The DPI a window is drawn at, from what each Windows version can tell.
#include <gtest/gtest.h>

#include "kit/core/dpi_choice.h"

using kit::DpiReadings;

TEST(DpiChoice, TakesTheBestReadingTheSystemHas) {
  // Each case pairs four readings with the DPI expected. The cases expect the first reading when
  // it is positive, then the third only when the second is true, then the fourth, and 96 when all
  // are zero or negative.
  const struct {
    const char* system;
    DpiReadings readings;
    int dpi;
  } cases[] = {
      {"10: the window's own", {168, true, 144, 120}, 168},
      {"10: an unaware window is drawn at 96 and stretched", {96, false, 0, 144}, 96},
      {"8.1, per-monitor host: the monitor's", {0, true, 168, 144}, 168},
      {"8.1, system-aware host: the system's", {0, false, 168, 144}, 144},
      {"8.1, monitor unreadable: the system's", {0, true, 0, 144}, 144},
      {"7: the system's", {0, false, 0, 144}, 144},
      {"7, unaware host: the system tells it 96", {0, false, 0, 96}, 96},
      {"nothing readable: the skin's own scale", {0, false, 0, 0}, 96},
      {"failed readings count as missing", {-1, true, -5, 120}, 120},
  };
  // The case's label is streamed into the failure message, so a failing row names itself.
  for (const auto& c : cases) EXPECT_EQ(kit::ChooseWindowDpi(c.readings), c.dpi) << c.system;
}
