// How the terms link is opened, by the installer's elevation.
#include "dialoglib/core/link_route.h"

namespace dialoglib {

LinkRoute ChooseLinkRoute(Elevation elevation) {
  return elevation == Elevation::kNo ? LinkRoute::kShellExecute : LinkRoute::kDesktopShell;
}

}  // namespace dialoglib
