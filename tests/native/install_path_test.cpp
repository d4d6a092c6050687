// The install path rule: its text, and what the machine says of its drive and files (faked).
#include "dialoglib/core/install_path.h"

#include <gtest/gtest.h>

#include "fakes/flow_run.h"

using dialoglib::IsDriveComponent;
using dialoglib::SplitPath;
using dialoglib::ValidateInstallPath;

// SplitPath cuts at each separator character, so n separators give n + 1 components, empty ones
// included; only the empty text gives no component at all. For example "/" has one separator and
// so yields two empty strings.
TEST(SplitPath, SeparatorsAlwaysGiveOneMoreComponent) {
  using V = std::vector<std::wstring>;
  struct Case { std::wstring text; V parts; };
  const Case cases[] = {
      {L"", V{}},
      {L"abc", V{L"abc"}},
      {L"C:\\a/b", V{L"C:", L"a", L"b"}},
      {L"\\a", V{L"", L"a"}},
      {L"a\\\\b", V{L"a", L"", L"b"}},
      {L"a/", V{L"a", L""}},
      {L"/", V{L"", L""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitPath(c.text, L"\\/"), c.parts) << c.text.size();
  // Only the given separators split.
  EXPECT_EQ(SplitPath(L"a/b\\c", L"/"), (V{L"a", L"b\\c"}));
}

// A drive component is exactly two characters, an ASCII letter of either case and then a colon; a
// trailing separator, a digit, an accented letter or a neighbour of the letter ranges all fail.
TEST(IsDriveComponent, LetterAndColonOnly) {
  for (const wchar_t* yes : {L"C:", L"z:", L"A:", L"Z:"}) EXPECT_TRUE(IsDriveComponent(yes)) << yes;
  // '@' and '[' border 'A'..'Z', '`' and '{' border 'a'..'z'.
  for (const wchar_t* no : {L"", L"C", L"C:\\", L"1:", L"@:", L"[:", L"`:", L"{:", L"CD", L":C", L"\u00e9:"})
    EXPECT_FALSE(IsDriveComponent(no));
}

TEST(ValidateInstallPath, Rejects) {
  fakes::FakeMachine machine;  // drives C:, D:, E: and the CD drive R:; a file at C:\file
  // One character over the 200-character longest path accepted below.
  const std::wstring tooLong = L"C:\\" + std::wstring(198, L'a');  // 201 characters
  struct Case {
    const char* why;
    std::wstring path;
  };
  // Leading blanks make the path malformed, while trailing blanks are trimmed before the checks,
  // so "C:\file  " still names the existing file. Device names match in any case, with an
  // extension or a blank before it, and the length limit counts inner blanks.
  const Case cases[] = {
      {"malformed", L""}, {"malformed", L"C"}, {"malformed", L"   "}, {"malformed", L"\t "},
      {"malformed", L"1:\\x"}, {"malformed", L"CD:\\x"}, {"malformed", L" C:\\x"},
      {"a blank begins or ends a component", L"C:\\ x\\y"}, {"a blank begins or ends a component", L"C:\\x \\y"},
      {"a blank begins or ends a component", L"C:\\x\t\\y"}, {"a blank begins or ends a component", L"C:\\x \\"},
      {"an empty component", L"C:\\x\\\\y"}, {"an empty component", L"C:\\\\"}, {"an empty component", L"C:\\x//"},
      {"no drive", L"\\\\server\\share"},
      {"drive-relative", L"C:"}, {"drive-relative", L"c:"}, {"drive-relative", L"C:x"},
      {"forbidden characters", L"C:\\a|b?"}, {"forbidden characters", L"C:\\a*b"}, {"forbidden characters", L"C:\\a<b"},
      {"forbidden characters", L"C:\\a>b"}, {"forbidden characters", L"C:\\a\"b"}, {"forbidden characters", L"C:\\a\x01" L"b"},
      {"a second colon", L"C:\\Tessaly:evil"}, {"a colon in a later component", L"C:\\x\\C:"},
      {"a device", L"C:\\CON\\x"}, {"a device", L"C:\\con"}, {"a device", L"C:\\nul.txt"}, {"a device", L"C:\\Aux .x\\y"},
      {"a device", L"C:\\COM1"}, {"a device", L"C:\\lpt9.log"}, {"a device", L"C:\\PRN"},
      {"ends with a dot", L"C:\\x."}, {"ends with a dot", L"C:\\x.\\y"},
      {"a dot component", L"C:\\.\\x"}, {"a dot component", L"C:\\x\\.."}, {"a dot component", L"C:\\.."},
      {"too long", tooLong}, {"too long with blanks inside", L"C:\\" + std::wstring(99, L'a') + L" " + std::wstring(98, L'b')},
      {"a drive that does not exist", L"Q:\\Tessaly"}, {"a CD drive", L"R:\\Tessaly"}, {"a CD drive", L"r:\\"},
      {"an existing file", L"C:\\file"}, {"an existing file, trimmed", L"C:\\file  "},
  };
  // A rejected path leaves the result string unchanged, not even partly trimmed.
  for (const Case& c : cases) {
    std::wstring result = L"untouched";
    EXPECT_FALSE(ValidateInstallPath(c.path, &result, machine)) << c.why << ": " << kit::WideToUtf8(c.path);
    EXPECT_EQ(result, L"untouched");
  }
}

TEST(ValidateInstallPath, AcceptsAndTrimsTheEndOnly) {
  fakes::FakeMachine machine;
  // 3 + 197 = 200 characters, the longest accepted; the last case adds blanks that trimming
  // removes.
  const std::wstring longest = L"C:\\" + std::wstring(197, L'a');  // 200 characters
  struct Case { std::wstring path; std::wstring trimmed; };
  // Only trailing blanks and tabs are cut, even after a final separator; both separator kinds may
  // mix, and names such as CONSOLE, COM10 and LPT0 are not devices.
  const Case cases[] = {
      {L"C:\\", L"C:\\"},
      {L"C:/", L"C:/"},
      {L"D:/apps/", L"D:/apps/"},
      {L"C:\\Program Files\\x", L"C:\\Program Files\\x"},
      {L"C:/a/b", L"C:/a/b"},
      {L"C:\\a/b", L"C:\\a/b"},
      {L"C:\\x  \t", L"C:\\x"},
      {L"D:\\Apps\\ \t", L"D:\\Apps\\"},
      {L"e:\\a.b\\CONSOLE\\COM10\\LPT0\\x.y", L"e:\\a.b\\CONSOLE\\COM10\\LPT0\\x.y"},  // no device names
      {L"C:\\file\\", L"C:\\file\\"},  // the fake knows C:\file only
      {L"C:\\\u5b89\u88c5 \u76ee\u5f55", L"C:\\\u5b89\u88c5 \u76ee\u5f55"},
      {longest + L"   ", longest},  // trailing blanks do not count
  };
  for (const Case& c : cases) {
    std::wstring result;
    EXPECT_TRUE(ValidateInstallPath(c.path, &result, machine)) << kit::WideToUtf8(c.path);
    EXPECT_EQ(result, c.trimmed);
    // A null result is allowed and gives the same answer.
    EXPECT_TRUE(ValidateInstallPath(c.path, nullptr, machine));
  }
}

TEST(ValidateInstallPath, PathAndResultMayBeTheSameString) {
  fakes::FakeMachine machine;
  std::wstring path = L"D:\\Tessaly \t ";
  // The result may alias the input: on success it receives the trimmed path.
  EXPECT_TRUE(ValidateInstallPath(path, &path, machine));
  EXPECT_EQ(path, L"D:\\Tessaly");

  std::wstring bad = L"D:\\x\\\\y  ";
  EXPECT_FALSE(ValidateInstallPath(bad, &bad, machine));
  // On failure the aliased string keeps its trailing blanks, so nothing is written before the
  // whole path has passed.
  EXPECT_EQ(bad, L"D:\\x\\\\y  ");
}
