// Loading system DLLs from the system folder only.
#include "kit/win/system_library.h"

#include <cwchar>
#include <string>

namespace kit {
namespace {

bool IsBareName(const wchar_t* name) { return std::wcspbrk(name, L"\\/:") == nullptr; }

// "<system folder>\<name>"; empty when the folder cannot be read.
std::wstring SystemFolderPath(const wchar_t* name) {
  wchar_t folder[MAX_PATH];
  const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return std::wstring();
  std::wstring path(folder, length);
  if (path.back() != L'\\') path += L'\\';
  return path + name;
}

}  // namespace

HMODULE LoadSystemLibrary(const wchar_t* name, LoadLibraryExFunction load) {
  // Only bare names: a path would lead the full-path fallback out of the system folder.
  if (!name || !*name || !IsBareName(name)) return nullptr;
  HMODULE module = load(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (module != nullptr || ::GetLastError() != ERROR_INVALID_PARAMETER) return module;
  // The loader does not know the flag. The full path names the DLL itself; the altered search
  // order looks for what it imports in its own folder, the system folder, before the program's.
  const std::wstring path = SystemFolderPath(name);
  return path.empty() ? nullptr : load(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace kit
