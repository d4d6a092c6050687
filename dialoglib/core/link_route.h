#pragma once
// How the terms link opens its web page. An installer usually runs elevated, and a browser it
// starts directly would run as administrator too; the page then opens as the signed-in user
// through the shell's own desktop process, or not at all.
namespace dialoglib {

enum class Elevation {
  kNo,
  kYes,
  kUnknown,  // the process token could not be read
};

enum class LinkRoute {
  kShellExecute,  // the process's own rights are the user's: open it directly
  kDesktopShell,  // ask the desktop shell to open it; if that fails, do not open it
};

// An unknown elevation counts as elevated: not opening the page is the safe failure.
LinkRoute ChooseLinkRoute(Elevation elevation);

}  // namespace dialoglib
