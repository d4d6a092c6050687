#pragma once
// Opening a web page in the user's browser, never with the installer's administrator rights.
#include "dialoglib/core/link_route.h"

namespace dialoglib {

// What the process token says about elevation.
Elevation ProcessElevation();

// Asks the shell's desktop process (Explorer, running as the signed-in user) to open url, through
// its dispatch object: the browser then runs with the user's rights. False when any step of
// that route is unavailable; nothing is opened then.
bool OpenThroughDesktopShell(const wchar_t* url);

// ShellExecuteW when the process is not elevated; otherwise through the desktop shell, or not
// at all. The wizard passes ProcessElevation().
void OpenLink(const wchar_t* url, Elevation elevation);

}  // namespace dialoglib
