#include "remover/launcher.h"

#include <windows.h>
#include <shlwapi.h>

#include "remover/launch_paths.h"
#include "remover/version_name.h"

namespace remover {

namespace {

// Long enough for any path Windows can hand out (32,767 characters and the terminator).
constexpr DWORD kMaxModulePathChars = 32768;

}  // namespace

std::wstring GetModuleDirectory() {
  // The buffer grows until the path fits: a truncated path would name the wrong folder.
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = static_cast<DWORD>(buffer.size());
    const DWORD length = GetModuleFileNameW(nullptr, &buffer[0], size);
    if (length == 0) {
      return std::wstring();
    }
    if (length < size) {
      break;
    }
    if (size >= kMaxModulePathChars) {
      return std::wstring();
    }
    buffer.assign(size * 2, L'\0');
  }
  if (!PathRemoveFileSpecW(&buffer[0])) {
    return std::wstring();
  }
  return std::wstring(buffer.c_str());
}

std::vector<std::wstring> FindVersionDirectories(const std::wstring& directory) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW entry{};
  const HANDLE search = FindFirstFileW(SearchPattern(directory).c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) {
    return names;
  }
  do {
    if (IsVersionDirectoryEntry(entry.dwFileAttributes, entry.cFileName)) {
      names.push_back(entry.cFileName);
    }
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  return names;
}

bool LaunchVersionSetup(const std::wstring& candidateFolder) {
  const std::wstring setupPath = SetupPath(candidateFolder);
  if (GetFileAttributesW(setupPath.c_str()) == INVALID_FILE_ATTRIBUTES) {
    return false;
  }
  std::optional<std::wstring> commandLine = UninstallCommandLine(setupPath);
  if (!commandLine) {
    return true;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  // The setup path is also the application name, so the system never searches for a program
  // at a prefix of it. CreateProcessW may write to the command line: it gets its own copy.
  if (CreateProcessW(setupPath.c_str(), &(*commandLine)[0], nullptr, nullptr, FALSE,
                     CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr, &startup, &process)) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  return true;
}

void RunLauncher() {
  const std::wstring directory = GetModuleDirectory();
  if (directory.empty()) {
    return;
  }
  const std::vector<std::wstring> versions = FindVersionDirectories(directory);
  for (auto it = versions.rbegin(); it != versions.rend(); ++it) {
    if (LaunchVersionSetup(CandidateFolder(directory, *it))) {
      return;
    }
  }
}

}  // namespace remover
