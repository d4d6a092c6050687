// Which way the terms link opens its page: directly only when the process is known not to be
// elevated; elevated or unknown, only through the desktop shell (the signed-in user's rights).
#include <gtest/gtest.h>

#include "dialoglib/core/link_route.h"

using dialoglib::Elevation;
using dialoglib::LinkRoute;

TEST(LinkRoute, OnlyAProcessKnownNotToBeElevatedOpensItDirectly) {
  const struct {
    Elevation elevation;
    LinkRoute route;
  } cases[] = {
      {Elevation::kNo, LinkRoute::kShellExecute},
      {Elevation::kYes, LinkRoute::kDesktopShell},
      {Elevation::kUnknown, LinkRoute::kDesktopShell},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dialoglib::ChooseLinkRoute(c.elevation), c.route) << static_cast<int>(c.elevation);
  }
}
