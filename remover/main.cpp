// Uninstall launcher: no window, no message, no arguments read; the exit code is always 0.
#include <windows.h>
#include <objbase.h>

#include "remover/launcher.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const HRESULT com = CoInitialize(nullptr);
  remover::RunLauncher();
  if (SUCCEEDED(com)) {
    CoUninitialize();
  }
  return 0;
}
