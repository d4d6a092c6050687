// A program that imports the shell's path helpers (shlwapi) as the launcher once did: the
// control that shows a planted shcore.dll is loaded where such an import gives it the chance.
#include <windows.h>
#include <shlwapi.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  wchar_t path[] = L"C:\\folder\\file.exe";
  return PathRemoveFileSpecW(path) ? 0 : 1;
}
