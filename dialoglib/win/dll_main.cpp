// The library's entry point. The kit registers the window class and finds the skin resource in
// the module that holds its code, this one, without being told.
#include "installer_window.h"

BOOL WINAPI DllMain(HINSTANCE /*instance*/, DWORD /*reason*/, LPVOID /*reserved*/) { return TRUE; }
