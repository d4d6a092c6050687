#pragma once
// The launcher's one pass: find the version folders beside the program and start the setup
// program of the newest one whose setup starts, with the uninstall switches.
#include <string_view>

#include "remover/path_text.h"
#include "remover/version_list.h"

namespace remover {

// The folder of this executable into `directory`, without a trailing backslash except in a
// drive root ("C:\"). False when the path cannot be read or has no last component to remove.
bool GetModuleDirectory(PathText& directory);

// Adds the names of the version folders directly below `directory` to `names`, in the order the
// listing delivers them.
void FindVersionDirectories(std::wstring_view directory, VersionList& names);

// Starts "<candidate>\Installer\setup.exe --uninstall --system-level" without waiting for it.
// True when the setup program was started; false when its file is missing or it cannot be
// started (not a program, a path too long to start, a folder named setup.exe), so the caller
// can try an older version.
bool LaunchVersionSetup(std::wstring_view candidateFolder);

// Tries the version folders from the newest to the oldest until one setup program starts: the
// newest installed version is the one to uninstall, and an older complete one is better than
// none when the newest is broken.
void RunLauncher();

}  // namespace remover
