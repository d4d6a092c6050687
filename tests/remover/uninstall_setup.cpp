// Stands in for an installed version's setup program that uninstalls: started with "--uninstall",
// it loads dialoglib.dll from its own folder and shows the uninstall dialog, reporting 100 as soon
// as the user starts; what the dialog called back and what the Show call returned go to
// "uninstalled.txt" beside it (UTF-16, one line).
#include <windows.h>

#include <string>

#include "dialoglib.h"

namespace {

std::wstring g_record;
UpdateProgressFunc g_updateProgress = nullptr;

void OnCancel() { g_record += L"cancel() "; }
void OnStartUninstall(int32_t options) {
  g_record += L"uninstall(" + std::to_wstring(options) + L") ";
  g_updateProgress(100, 100);
}
void OnFinish(bool launch) { g_record += L"finish(" + std::to_wstring(launch ? 1 : 0) + L") "; }

// Written under another name and renamed, so a reader never sees half a record.
bool WriteRecord(const std::wstring& folder, const std::wstring& record) {
  const std::wstring partial = folder + L"uninstalled.partial";
  const HANDLE file =
      CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const DWORD bytes = static_cast<DWORD>(record.size() * sizeof(wchar_t));
  const bool ok = WriteFile(file, record.data(), bytes, &written, nullptr) && written == bytes;
  CloseHandle(file);
  return ok && MoveFileExW(partial.c_str(), (folder + L"uninstalled.txt").c_str(), MOVEFILE_REPLACE_EXISTING);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
  wchar_t self[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 1;
  std::wstring folder(self, length);
  folder.resize(folder.find_last_of(L'\\') + 1);

  if (std::wstring(commandLine).find(L"--uninstall") == std::wstring::npos) {
    return WriteRecord(folder, L"not asked to uninstall") ? 0 : 1;
  }
  const HMODULE library = LoadLibraryW((folder + L"dialoglib.dll").c_str());
  auto show = reinterpret_cast<ShowUninstallDialogFunc>(
      library ? reinterpret_cast<void*>(GetProcAddress(library, "ShowUninstallDialog")) : nullptr);
  g_updateProgress = reinterpret_cast<UpdateProgressFunc>(
      library ? reinterpret_cast<void*>(GetProcAddress(library, "UpdateProgress")) : nullptr);
  if (!show || !g_updateProgress) return WriteRecord(folder, L"no dialoglib.dll") ? 0 : 1;
  const int32_t result = show(OnCancel, OnStartUninstall, OnFinish);
  return WriteRecord(folder, g_record + L"result=" + std::to_wstring(result)) ? 0 : 1;
}
