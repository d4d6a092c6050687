#pragma once
// Loading system DLLs by name without letting a same-named DLL beside the host program win.
#include <windows.h>

namespace kit {

// The loader call (LoadLibraryExW); tests hand in one that plays an older system's loader.
using LoadLibraryExFunction = HMODULE(WINAPI*)(LPCWSTR, HANDLE, DWORD);

// Loads a DLL from the system folder only (never from the program's folder, the current
// directory or PATH). Returns null when the system folder has no such DLL. Where the loader
// rejects the system-folder flag (Windows 7 without its 2011 loader update), the DLL is loaded
// by its full path in the system folder instead, never by its bare name.
HMODULE LoadSystemLibrary(const wchar_t* name, LoadLibraryExFunction load = ::LoadLibraryExW);

// A function of a system DLL, the DLL loaded from the system folder at the first call. For
// services used only when the user asks for them (the shell's folder picker, opening a web
// page): the DLL, and all it loads in turn, cost nothing until then. Null when not found.
template <typename Function>
Function SystemFunction(const wchar_t* library, const char* name) {
  HMODULE module = LoadSystemLibrary(library);
  return module != nullptr ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)))
                           : nullptr;
}

}  // namespace kit
