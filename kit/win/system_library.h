#pragma once
// Loading system DLLs by name without letting a same-named DLL beside the host program win.
#include <windows.h>

namespace kit {

// Loads a DLL from the system folder only (never from the program's folder, the current
// directory or PATH). Returns null when the system folder has no such DLL.
HMODULE LoadSystemLibrary(const wchar_t* name);

}  // namespace kit
