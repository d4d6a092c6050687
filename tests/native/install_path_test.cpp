#include "dialoglib/core/install_path.h"

#include <gtest/gtest.h>

using dialoglib::IsDriveComponent;
using dialoglib::SplitPath;
using dialoglib::ValidateInstallPath;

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

TEST(IsDriveComponent, LetterAndColonOnly) {
  for (const wchar_t* yes : {L"C:", L"z:", L"A:", L"Z:"}) EXPECT_TRUE(IsDriveComponent(yes)) << yes;
  // '@' and '[' border 'A'..'Z', '`' and '{' border 'a'..'z'.
  for (const wchar_t* no : {L"", L"C", L"C:\\", L"1:", L"@:", L"[:", L"`:", L"{:", L"CD", L":C", L"\u00e9:"})
    EXPECT_FALSE(IsDriveComponent(no));
}

TEST(ValidateInstallPath, Rejects) {
  const wchar_t* cases[] = {
      L"", L"C", L"   ", L"\t ", L"1:\\x", L"CD:\\x", L"C:x", L" C:\\x",
      L"C:\\ x\\y", L"C:\\x \\y", L"C:\\x\\\\y", L"C:\\\\", L"\\\\server\\share",
      L"C:\\x\t\\y", L"C:\\x \\",  // the blank now ends an inner component
      L"C:\\x//",
  };
  for (const wchar_t* path : cases) {
    std::wstring result = L"untouched";
    EXPECT_FALSE(ValidateInstallPath(path, &result)) << "case index " << (&path - cases);
    EXPECT_EQ(result, L"untouched");
  }
}

TEST(ValidateInstallPath, AcceptsAndTrimsTheEndOnly) {
  struct Case { const wchar_t* path; const wchar_t* trimmed; };
  const Case cases[] = {
      {L"C:", L"C:"},
      {L"c:", L"c:"},
      {L"C:\\", L"C:\\"},
      {L"C:/", L"C:/"},
      {L"C:\\Program Files\\x", L"C:\\Program Files\\x"},
      {L"C:/a/b", L"C:/a/b"},
      {L"C:\\a/b", L"C:\\a/b"},
      {L"C:\\a*b", L"C:\\a*b"},
      {L"C:\\x  \t", L"C:\\x"},
      {L"D:\\Apps\\ \t", L"D:\\Apps\\"},
      {L"C:\\\u5b89\u88c5 \u76ee\u5f55", L"C:\\\u5b89\u88c5 \u76ee\u5f55"},
  };
  for (const Case& c : cases) {
    std::wstring result;
    EXPECT_TRUE(ValidateInstallPath(c.path, &result)) << "case " << (&c - cases);
    EXPECT_EQ(result, c.trimmed);
    EXPECT_TRUE(ValidateInstallPath(c.path, nullptr));
  }
}

TEST(ValidateInstallPath, PathAndResultMayBeTheSameString) {
  std::wstring path = L"D:\\Tessaly \t ";
  EXPECT_TRUE(ValidateInstallPath(path, &path));
  EXPECT_EQ(path, L"D:\\Tessaly");

  std::wstring bad = L"D:\\x\\\\y  ";
  EXPECT_FALSE(ValidateInstallPath(bad, &bad));
  EXPECT_EQ(bad, L"D:\\x\\\\y  ");
}
