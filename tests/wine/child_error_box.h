#pragma once
// Runs this test program again as a child that is expected to show the kit's error box and end.
#include <windows.h>

#include <string>

namespace kitwine {

// What a child run of this test program showed before it ended.
struct ErrorBoxRun {
  bool boxShown = false;
  std::wstring boxText;
  bool ended = false;
  DWORD exitCode = 0;
};

// Runs this test program again with only the given test selected and envVar set (the child test
// skips itself without it), waits up to 20 s for an error box with the given caption, reads its
// text, presses OK, and waits up to 20 s for the child to end.
inline ErrorBoxRun RunChildExpectingErrorBox(const wchar_t* gtestFilter, const wchar_t* envVar,
                                             const wchar_t* caption) {
  ErrorBoxRun run;
  wchar_t exe[MAX_PATH];
  ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(exe) + L"\" --gtest_filter=" + gtestFilter;
  ::SetEnvironmentVariableW(envVar, L"1");
  STARTUPINFOW si{sizeof(si)};
  PROCESS_INFORMATION pi{};
  BOOL started = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
  ::SetEnvironmentVariableW(envVar, nullptr);
  if (!started) return run;
  HWND box = nullptr;
  for (int i = 0; i < 200 && box == nullptr; ++i) {
    box = ::FindWindowW(L"#32770", caption);
    if (box == nullptr) ::Sleep(100);
  }
  if (box != nullptr) {
    run.boxShown = true;
    wchar_t text[64] = {};
    ::GetDlgItemTextW(box, 0xFFFF, text, 64);
    run.boxText = text;
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
  run.ended = ::WaitForSingleObject(pi.hProcess, 20000) == WAIT_OBJECT_0;
  if (!run.ended) ::TerminateProcess(pi.hProcess, 99);
  ::GetExitCodeProcess(pi.hProcess, &run.exitCode);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  return run;
}

}  // namespace kitwine
