// Uninstall launcher: no window, no message, no arguments read; the exit code is always 0.
#include <windows.h>
#include <objbase.h>

#include "remover/launcher.h"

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

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  LoadDllsFromTheSystemFolderOnly();
  const HRESULT com = CoInitialize(nullptr);
  remover::RunLauncher();
  if (SUCCEEDED(com)) {
    CoUninitialize();
  }
  return 0;
}
