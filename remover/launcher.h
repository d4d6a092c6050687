#pragma once
// The launcher's one pass: find the version folders beside the program and start the setup
// program of the last-listed one that has it, with the uninstall switches.
#include <string_view>

#include "remover/path_text.h"
#include "remover/version_list.h"

namespace remover {

// The folder of this executable into `directory`, without a trailing backslash except in a
// drive root ("C:\"). False when the path cannot be read or has no last component to remove.
bool GetModuleDirectory(PathText& directory);

// Adds the names of the version folders directly below `directory` to `names`, in the order the
// listing delivers them (never sorted: the file system's order decides which is tried first).
void FindVersionDirectories(std::wstring_view directory, VersionList& names);

// Starts "<candidate>\Installer\setup.exe --uninstall --system-level" without waiting for it.
// False only when the setup file is missing; a start that fails (or a command line too long to
// pass) still answers true, so the caller tries no other folder.
bool LaunchVersionSetup(std::wstring_view candidateFolder);

// Tries the version folders from the last listed to the first until one launch is attempted.
void RunLauncher();

}  // namespace remover
