#pragma once
// The paths and the command line the launcher builds from its own folder.
#include <cstddef>
#include <optional>
#include <string>

namespace remover {

// CreateProcessW refuses longer command lines; the figure includes the terminating zero.
constexpr size_t kMaxCommandLineChars = 32767;

// "<dir>\*": every entry of the launcher folder.
std::wstring SearchPattern(const std::wstring& launcherDir);

// "<dir>\<version>". The backslash is always inserted, so a launcher in a drive root
// ("R:\") gives "R:\\1.2.3.4"; Windows reads the doubled separator as one.
std::wstring CandidateFolder(const std::wstring& launcherDir, const std::wstring& versionName);

// "<candidate>\Installer\setup.exe".
std::wstring SetupPath(const std::wstring& candidateFolder);

// "\"<setup path>\" --uninstall --system-level". The path is quoted because the launcher runs
// elevated: unquoted, "C:\Program Files\..." would first be tried as C:\Program.exe.
// Empty when the text would not fit CreateProcessW's limit.
std::optional<std::wstring> UninstallCommandLine(const std::wstring& setupPath);

}  // namespace remover
