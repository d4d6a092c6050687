// Picking the DPI a window is drawn at from what the system can tell.
#include "kit/core/dpi_choice.h"

#include "kit/core/scale.h"

namespace kit {

int ChooseWindowDpi(const DpiReadings& readings) {
  if (readings.window > 0) return readings.window;
  if (readings.perMonitorProcess && readings.monitor > 0) return readings.monitor;
  if (readings.system > 0) return readings.system;
  return kDesignDpi;
}

}  // namespace kit
