#pragma once
// The launcher's one pass: find the version folders beside the program and start the setup
// program of the last-listed one that has it, with the uninstall switches.
#include <string>
#include <vector>

namespace remover {

// The folder of this executable, without a trailing backslash except in a drive root ("C:\").
// Empty when the path cannot be read or has no last component to remove.
std::wstring GetModuleDirectory();

// Names of the version folders directly below `directory`, in the order the listing delivers
// them (never sorted: the file system's order decides which version is tried first).
std::vector<std::wstring> FindVersionDirectories(const std::wstring& directory);

// Starts "<candidate>\Installer\setup.exe --uninstall --system-level" without waiting for it.
// False only when the setup file is missing; a start that fails (or a command line too long to
// pass) still answers true, so the caller tries no other folder.
bool LaunchVersionSetup(const std::wstring& candidateFolder);

// Tries the version folders from the last listed to the first until one launch is attempted.
void RunLauncher();

}  // namespace remover
