#include "dialoglib/core/probe_name.h"

#include <gtest/gtest.h>

using dialoglib::MakeBrowserProbeName;

TEST(ProbeName, BuiltFromThePathText) {
  struct Case { const wchar_t* path; const wchar_t* name; };
  const Case cases[] = {
      {L"C:", L"Global\\c:!tessaly!tessaly.exe"},
      {L"C:\\", L"Global\\c:!tessaly!tessaly.exe"},
      {L"D:\\Apps", L"Global\\d:!apps!tessaly!tessaly.exe"},
      {L"D:\\Apps\\", L"Global\\d:!apps!tessaly!tessaly.exe"},
      {L"D:/Apps/", L"Global\\d:!apps!tessaly!tessaly.exe"},
      {L"D:\\MyApps/Sub", L"Global\\d:!myapps!sub!tessaly!tessaly.exe"},
      // Only ASCII letters are lowered; Chinese and accented letters stay as they are.
      {L"E:\\\u8f6f\u4ef6\\\u00c9T\u00c9", L"Global\\e:!\u8f6f\u4ef6!\u00c9t\u00c9!tessaly!tessaly.exe"},
      // Short names are not resolved: another spelling is another name.
      {L"C:\\PROGRA~1", L"Global\\c:!progra~1!tessaly!tessaly.exe"},
  };
  for (const Case& c : cases) EXPECT_EQ(MakeBrowserProbeName(c.path), c.name);
  EXPECT_EQ(dialoglib::MakeGlobalObjectName(L"x\\Y"), L"Global\\x\\Y");
}

TEST(ProbeName, DecisionFromOpeningTheEvent) {
  struct Case { bool opened; uint32_t error; bool running; };
  const Case cases[] = {
      {true, 0, true},       // an event of that name exists and we may open it
      {false, 5, true},      // ERROR_ACCESS_DENIED: it exists but belongs to another user
      {false, 2, false},     // ERROR_FILE_NOT_FOUND: no such object
      {false, 6, false},     // ERROR_INVALID_HANDLE: a mutex or other object of that name
      {false, 123, false},   // ERROR_INVALID_NAME
      {false, 161, false},   // ERROR_BAD_PATHNAME
      {false, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dialoglib::ProbeSaysRunning(c.opened, c.error), c.running) << c.opened << " " << c.error;
}
