// Stands in for an installed version's setup program: writes its command line and current
// folder to "started.txt" beside itself (UTF-16, one per line) and ends.
#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  std::wstring self(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, &self[0], static_cast<DWORD>(self.size()));
  if (length == 0 || length >= self.size()) {
    return 1;
  }
  self.resize(length);
  const std::wstring folder = self.substr(0, self.find_last_of(L'\\') + 1);

  std::wstring cwd(32768, L'\0');
  cwd.resize(GetCurrentDirectoryW(static_cast<DWORD>(cwd.size()), &cwd[0]));
  const std::wstring record = std::wstring(GetCommandLineW()) + L"\n" + cwd + L"\n";

  // Written under another name and renamed, so a reader never sees half a record.
  const std::wstring partial = folder + L"started.partial";
  const HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return 1;
  }
  DWORD written = 0;
  const DWORD bytes = static_cast<DWORD>(record.size() * sizeof(wchar_t));
  const bool ok = WriteFile(file, record.data(), bytes, &written, nullptr) && written == bytes;
  CloseHandle(file);
  if (!ok || !MoveFileExW(partial.c_str(), (folder + L"started.txt").c_str(), MOVEFILE_REPLACE_EXISTING)) {
    return 1;
  }
  return 0;
}
