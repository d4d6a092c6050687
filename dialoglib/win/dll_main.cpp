#include "installer_window.h"

// The kit registers the window class and finds the skin resource in this module.
BOOL WINAPI DllMain(HINSTANCE instance, DWORD /*reason*/, LPVOID /*reserved*/) {
  kit::ControlTree::SetInstance(instance);
  return TRUE;
}
