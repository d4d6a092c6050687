#include "remover/launcher.h"

#include <windows.h>

#include "remover/launch_paths.h"
#include "remover/module_folder.h"
#include "remover/version_name.h"

namespace remover {

bool GetModuleDirectory(PathText& directory) {
  // Room for any path Windows can hand out, so the path is never truncated (a truncated path
  // would name the wrong folder).
  PathText modulePath;
  const DWORD size = static_cast<DWORD>(kMaxCommandLineChars);
  const DWORD length = GetModuleFileNameW(nullptr, modulePath.Data(), size);
  if (length == 0 || length >= size) {
    return false;
  }
  const std::wstring_view folder = FolderOfModulePath(std::wstring_view(modulePath.CStr(), length));
  return !folder.empty() && directory.Append(folder);
}

void FindVersionDirectories(std::wstring_view directory, VersionList& names) {
  PathText pattern;
  if (!SearchPattern(directory, pattern)) {
    return;
  }
  WIN32_FIND_DATAW entry{};
  const HANDLE search = FindFirstFileW(pattern.CStr(), &entry);
  if (search == INVALID_HANDLE_VALUE) {
    return;
  }
  do {
    const std::wstring_view name(entry.cFileName);
    // Out of memory ends the listing like any other failure; the names so far are used.
    if (IsVersionDirectoryEntry(entry.dwFileAttributes, name) && !names.Add(name)) {
      break;
    }
  } while (FindNextFileW(search, &entry));
  FindClose(search);
}

bool LaunchVersionSetup(std::wstring_view candidateFolder) {
  PathText setupPath;
  // A setup path longer than any Windows path cannot name a file that is there.
  if (!SetupPath(candidateFolder, setupPath) ||
      GetFileAttributesW(setupPath.CStr()) == INVALID_FILE_ATTRIBUTES) {
    return false;
  }
  PathText commandLine;
  if (!UninstallCommandLine(setupPath.View(), commandLine)) {
    return false;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  // The setup path is also the application name, so the system never searches for a program
  // at a prefix of it.
  if (!CreateProcessW(setupPath.CStr(), commandLine.Data(), nullptr, nullptr, FALSE,
                      CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr, &startup, &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

void RunLauncher() {
  PathText directory;
  if (!GetModuleDirectory(directory)) {
    return;
  }
  VersionList versions;
  FindVersionDirectories(directory.View(), versions);
  versions.SortNewestFirst();
  for (size_t i = 0; i < versions.Count(); ++i) {
    PathText candidate;
    // A folder whose path cannot be written out is no folder a setup program can be found in.
    if (CandidateFolder(directory.View(), versions.Name(i), candidate) &&
        LaunchVersionSetup(candidate.View())) {
      return;
    }
  }
}

}  // namespace remover
