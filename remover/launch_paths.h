#pragma once
// The paths and the command line the launcher builds from its own folder. Each function appends
// to `out` and answers false, leaving `out` unusable, when the text would not fit.
#include <string_view>

#include "remover/path_text.h"

namespace remover {

// "<dir>\*": every entry of the launcher folder.
bool SearchPattern(std::wstring_view launcherDir, PathText& out);

// "<dir>\<version>". The backslash is always inserted, so a launcher in a drive root ("R:\")
// gives "R:\\1.2.3.4"; Windows reads the doubled separator as one.
bool CandidateFolder(std::wstring_view launcherDir, std::wstring_view versionName, PathText& out);

// "<candidate>\Installer\setup.exe".
bool SetupPath(std::wstring_view candidateFolder, PathText& out);

// "\"<setup path>\" --uninstall --system-level". The path is quoted because the launcher runs
// elevated: unquoted, "C:\Program Files\..." would first be tried as C:\Program.exe.
// False when the text would not fit CreateProcessW's limit.
bool UninstallCommandLine(std::wstring_view setupPath, PathText& out);

// "<system folder>\<dll>": the one place the launcher loads a library from at run time.
bool SystemLibraryPath(std::wstring_view systemFolder, std::wstring_view dllName, PathText& out);

}  // namespace remover
