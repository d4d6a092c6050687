/*
 * Each builder appends its pieces to out in order and chains them with &&, so the first Append
 * that fails stops the rest and the result is false.
 */
#include "remover/launch_paths.h"

namespace remover {

bool SearchPattern(std::wstring_view launcherDir, PathText& out) {
  return out.Append(launcherDir) && out.Append(L"\\*");
}

bool CandidateFolder(std::wstring_view launcherDir, std::wstring_view versionName, PathText& out) {
  return out.Append(launcherDir) && out.Append(L"\\") && out.Append(versionName);
}

bool SetupPath(std::wstring_view candidateFolder, PathText& out) {
  return out.Append(candidateFolder) && out.Append(L"\\Installer\\setup.exe");
}

bool UninstallCommandLine(std::wstring_view setupPath, PathText& out) {
  // The space before the switches separates them from the closing quote around the path.
  return out.Append(L"\"") && out.Append(setupPath) && out.Append(L"\"") &&
         out.Append(L" --uninstall --system-level");
}

bool SystemLibraryPath(std::wstring_view systemFolder, std::wstring_view dllName, PathText& out) {
  return out.Append(systemFolder) && out.Append(L"\\") && out.Append(dllName);
}

}  // namespace remover
