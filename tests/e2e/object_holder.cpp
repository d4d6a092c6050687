// Holds a named kernel object for another process, the way a running browser holds its event.
// Usage: object_holder event|mutex NAME READY_EVENT RELEASE_EVENT
// Sets READY_EVENT once the object exists and keeps it until RELEASE_EVENT is set (60 s at most).
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc != 5) return 2;
  std::wstring kind = argv[1];
  HANDLE object = kind == L"event" ? ::CreateEventW(nullptr, TRUE, TRUE, argv[2])
                                   : ::CreateMutexW(nullptr, FALSE, argv[2]);
  if (!object) return 3;
  HANDLE ready = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[3]);
  HANDLE release = ::OpenEventW(SYNCHRONIZE, FALSE, argv[4]);
  if (!ready || !release) return 4;
  ::SetEvent(ready);
  ::WaitForSingleObject(release, 60000);
  ::CloseHandle(object);
  return 0;
}
