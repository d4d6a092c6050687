// The running-browser probe: looking for the event a running browser holds.
#include "dialoglib/core/probe_name.h"
#include "installer_window.h"

namespace dialoglib {

bool IsBrowserRunning(const std::wstring& installPath) {
  // Opened, never created: creating would briefly make the very event a starting browser looks
  // for, and it would then believe another copy is already running.
  HANDLE event = ::OpenEventW(SYNCHRONIZE, FALSE, MakeBrowserProbeName(installPath).c_str());
  DWORD error = ::GetLastError();
  if (event) ::CloseHandle(event);
  return ProbeSaysRunning(event != nullptr, error);
}

}  // namespace dialoglib
