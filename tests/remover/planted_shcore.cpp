// Planted beside a program as shcore.dll: once loaded into a process it writes
// "shcore_loaded.txt" beside itself, so a test can tell whether the plant was taken.
#include <windows.h>

#include <string>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) {
    return TRUE;
  }
  std::wstring path(32768, L'\0');
  const DWORD length = GetModuleFileNameW(self, &path[0], static_cast<DWORD>(path.size()));
  if (length == 0 || length >= path.size()) {
    return TRUE;
  }
  path.resize(length);
  path = path.substr(0, path.find_last_of(L'\\') + 1) + L"shcore_loaded.txt";
  const HANDLE marker = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (marker != INVALID_HANDLE_VALUE) {
    CloseHandle(marker);
  }
  return TRUE;
}
