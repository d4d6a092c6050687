// Uninstall launcher: no window, no message, no arguments read; the exit code is always 0.
#include <windows.h>
#include <objbase.h>

#include "remover/launch_paths.h"
#include "remover/launcher.h"
#include "remover/path_text.h"

namespace {

// The launcher runs elevated, often from a folder other programs write to (a download folder as
// the current directory): every DLL loaded from here on (what COM and process creation pull in)
// comes from the system folder only. Looked up at run time: Windows 7 without its 2011 loader
// update has no such function and must still run the launcher.
void LoadDllsFromTheSystemFolderOnly() {
  using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
  const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  const auto setDefault = kernel32 ? reinterpret_cast<SetDefaultDllDirectoriesFn>(reinterpret_cast<void*>(
                                       GetProcAddress(kernel32, "SetDefaultDllDirectories")))
                                 : nullptr;
  if (setDefault) {
    setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
  }
}

// COM's library, loaded by its full path in the system folder. The program imports kernel32 and
// the C runtime only, which the loader takes from the system folder before the line above runs;
// a static import of ole32 or the shell would pull in their own imports by the ordinary search,
// from the program's folder first. The altered search path loads ole32's own imports from beside
// it, also where the line above found nothing to call.
HMODULE LoadComLibrary() {
  wchar_t systemFolder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(systemFolder, MAX_PATH);
  remover::PathText path;
  if (length == 0 || length >= MAX_PATH ||
      !remover::SystemLibraryPath(std::wstring_view(systemFolder, length), L"ole32.dll", path)) {
    return nullptr;
  }
  return LoadLibraryExW(path.CStr(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

template <typename Function>
Function ComFunction(HMODULE ole32, const char* name) {
  return ole32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(ole32, name))) : nullptr;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  LoadDllsFromTheSystemFolderOnly();
  const HMODULE ole32 = LoadComLibrary();
  const auto coInitialize = ComFunction<HRESULT(WINAPI*)(LPVOID)>(ole32, "CoInitialize");
  const auto coUninitialize = ComFunction<void(WINAPI*)()>(ole32, "CoUninitialize");
  const HRESULT com = coInitialize ? coInitialize(nullptr) : E_FAIL;
  remover::RunLauncher();
  if (SUCCEEDED(com) && coUninitialize) {
    coUninitialize();
  }
  return 0;
}
