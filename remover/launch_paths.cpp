#include "remover/launch_paths.h"

namespace remover {

std::wstring SearchPattern(const std::wstring& launcherDir) {
  return launcherDir + L"\\*";
}

std::wstring CandidateFolder(const std::wstring& launcherDir, const std::wstring& versionName) {
  return launcherDir + L"\\" + versionName;
}

std::wstring SetupPath(const std::wstring& candidateFolder) {
  return candidateFolder + L"\\Installer\\setup.exe";
}

std::optional<std::wstring> UninstallCommandLine(const std::wstring& setupPath) {
  static const std::wstring switches = L" --uninstall --system-level";
  const size_t length = 1 + setupPath.size() + 1 + switches.size();
  if (length + 1 > kMaxCommandLineChars) {
    return std::nullopt;
  }
  std::wstring commandLine;
  commandLine.reserve(length);
  commandLine += L'"';
  commandLine += setupPath;
  commandLine += L'"';
  commandLine += switches;
  return commandLine;
}

}  // namespace remover
