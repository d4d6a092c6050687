// The version-folder rule, the text the launcher builds from its folder and its list of names.
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "remover/launch_paths.h"
#include "remover/path_text.h"
#include "remover/version_list.h"
#include "remover/version_name.h"

namespace {

using remover::IsVersionDirectoryEntry;
using remover::kDirectoryAttribute;
using remover::PathText;

constexpr uint32_t kHidden = 0x2, kSystem = 0x4, kArchive = 0x20, kReparsePoint = 0x400;

struct EntryCase {
  const wchar_t* name;
  uint32_t attributes;
  bool qualifies;
};

TEST(VersionRule, DirectoryEntries) {
  const EntryCase cases[] = {
      {L"1.2.3.4", kDirectoryAttribute, true},
      {L"10.0.10", kDirectoryAttribute, true},  // exactly seven characters
      {L"120.0.6099.130", kDirectoryAttribute, true},
      {L"1.2", kDirectoryAttribute, false},
      {L"1.2.3", kDirectoryAttribute, false},   // version form, too short
      {L"10.0.1", kDirectoryAttribute, false},  // six characters
      {L"1234567", kDirectoryAttribute, false},  // no dot
      {L".1.2.3.4", kDirectoryAttribute, false},
      {L"1.2.3.4.", kDirectoryAttribute, false},
      {L"1..2.3.4", kDirectoryAttribute, false},
      {L"ver1.2.3.4", kDirectoryAttribute, false},
      {L"1.2.3.4 old", kDirectoryAttribute, false},  // a match inside the name is not enough
      {L" 1.2.3.4", kDirectoryAttribute, false},
      {L"1.2.3.4\n", kDirectoryAttribute, false},
      {L"1,2,3,4", kDirectoryAttribute, false},
      {L"1.2.3.a4", kDirectoryAttribute, false},
      {L"\x0661.\x0662.\x0663.\x0664", kDirectoryAttribute, false},  // Arabic-Indic digits
      {L"\xFF11.\xFF12.\xFF13.\xFF14", kDirectoryAttribute, false},  // full-width digits
      {L".", kDirectoryAttribute, false},
      {L"..", kDirectoryAttribute, false},
      {L"", kDirectoryAttribute, false},
      // Only the directory bit counts among the attributes.
      {L"1.2.3.4", kDirectoryAttribute | kHidden | kSystem | kReparsePoint, true},
      {L"1.2.3.4", kArchive, false},  // a plain file named like a version
      {L"1.2.3.4", kHidden | kSystem | kReparsePoint, false},
      {L"1.2.3.4", 0, false},
  };
  for (const EntryCase& c : cases) {
    EXPECT_EQ(IsVersionDirectoryEntry(c.attributes, c.name), c.qualifies)
        << "name of " << std::wstring(c.name).size() << " units, attributes 0x" << std::hex
        << c.attributes;
  }
}

// The matcher against the regular expression that states the rule, over every string of up to
// eight characters from an alphabet that reaches each branch: two digits, the dot, a letter and
// a digit of another script (which the rule must not take for a digit).
TEST(VersionRule, MatcherEqualsTheRegularExpression) {
  const std::wregex rule(L"([0-9]+\\.)+[0-9]+");
  const wchar_t alphabet[] = {L'0', L'1', L'.', L'a', L'\x0661'};
  constexpr size_t kLetters = sizeof(alphabet) / sizeof(alphabet[0]);
  constexpr size_t kMaxLength = 8;
  size_t accepted = 0;
  std::wstring name;
  std::vector<size_t> digits;
  for (size_t length = 0; length <= kMaxLength; ++length) {
    digits.assign(length, 0);
    for (;;) {
      name.assign(length, L' ');
      for (size_t i = 0; i < length; ++i) {
        name[i] = alphabet[digits[i]];
      }
      const bool expected = name.size() >= 7 && std::regex_match(name, rule);
      ASSERT_EQ(remover::IsVersionName(name), expected) << "name of " << name.size() << " units: " << name;
      accepted += expected;
      size_t i = 0;
      while (i < length && ++digits[i] == kLetters) {
        digits[i++] = 0;
      }
      if (i == length) {
        break;
      }
    }
  }
  // The walk really reached names the rule accepts, not only rejections.
  EXPECT_GT(accepted, 1000u);
}

struct CommandCase {
  const wchar_t* launcherDir;
  const wchar_t* version;
  const wchar_t* commandLine;
};

TEST(LaunchPaths, CommandLineQuotesTheSetupPath) {
  const CommandCase cases[] = {
      {L"D:\\Apps\\Browser", L"1.2.3.4",
       L"\"D:\\Apps\\Browser\\1.2.3.4\\Installer\\setup.exe\" --uninstall --system-level"},
      {L"C:\\Program Files\\Tessaly\\Application", L"120.0.1.7",
       L"\"C:\\Program Files\\Tessaly\\Application\\120.0.1.7\\Installer\\setup.exe\""
       L" --uninstall --system-level"},
      // A launcher in a drive root keeps its backslash and gets a second one.
      {L"R:\\", L"1.2.3.4", L"\"R:\\\\1.2.3.4\\Installer\\setup.exe\" --uninstall --system-level"},
  };
  for (const CommandCase& c : cases) {
    auto candidate = std::make_unique<PathText>();
    auto setup = std::make_unique<PathText>();
    auto commandLine = std::make_unique<PathText>();
    ASSERT_TRUE(remover::CandidateFolder(c.launcherDir, c.version, *candidate));
    ASSERT_TRUE(remover::SetupPath(candidate->View(), *setup));
    ASSERT_TRUE(remover::UninstallCommandLine(setup->View(), *commandLine));
    EXPECT_EQ(commandLine->View(), c.commandLine);
    EXPECT_EQ(std::wstring_view(commandLine->CStr()), c.commandLine) << "zero-terminated";
  }
}

TEST(LaunchPaths, SearchPatternListsEveryEntry) {
  for (const auto& [dir, pattern] : {std::pair{L"D:\\Apps\\Browser", L"D:\\Apps\\Browser\\*"},
                                     std::pair{L"R:\\", L"R:\\\\*"}}) {
    auto text = std::make_unique<PathText>();
    ASSERT_TRUE(remover::SearchPattern(dir, *text));
    EXPECT_EQ(text->View(), pattern);
  }
}

TEST(LaunchPaths, CommandLineLongerThanCreateProcessAcceptsIsRefused) {
  // Quotes, switches and the terminator come on top of the path.
  const size_t overhead = 2 + std::wstring(L" --uninstall --system-level").size() + 1;
  const std::wstring fits = L"C:\\" + std::wstring(remover::kMaxCommandLineChars - overhead - 3, L'a');
  auto longest = std::make_unique<PathText>();
  ASSERT_TRUE(remover::UninstallCommandLine(fits, *longest));
  EXPECT_EQ(longest->View().size() + 1, remover::kMaxCommandLineChars);
  auto tooLong = std::make_unique<PathText>();
  EXPECT_FALSE(remover::UninstallCommandLine(fits + L"a", *tooLong));
  // Far beyond the old 260-character buffer, still well inside the limit: nothing is cut.
  const std::wstring deep = L"C:\\" + std::wstring(1000, L'x') + L"\\setup.exe";
  auto longLine = std::make_unique<PathText>();
  ASSERT_TRUE(remover::UninstallCommandLine(deep, *longLine));
  EXPECT_EQ(longLine->View().substr(1, deep.size()), deep);
}

TEST(PathText, AppendIsWholeOrNothing) {
  auto text = std::make_unique<PathText>();
  const std::wstring almostAll(remover::kMaxCommandLineChars - 3, L'p');
  ASSERT_TRUE(text->Append(almostAll));
  EXPECT_FALSE(text->Append(L"abc"));  // one character too many: nothing of it is taken
  EXPECT_EQ(text->View(), almostAll);
  EXPECT_TRUE(text->Append(L"ab"));    // exactly fills the room left for the terminator
  EXPECT_EQ(text->View().size(), remover::kMaxCommandLineChars - 1);
  EXPECT_EQ(text->CStr()[remover::kMaxCommandLineChars - 1], L'\0');
  EXPECT_FALSE(text->Append(L"x"));
  EXPECT_TRUE(text->Append(L""));
}

TEST(VersionList, KeepsEveryNameInOrderAcrossGrowth) {
  remover::VersionList list;
  EXPECT_EQ(list.Count(), 0u);
  std::vector<std::wstring> added;
  for (int i = 0; i < 1000; ++i) {
    // Names of differing lengths, the empty one included, so the offsets are really used.
    added.push_back(i % 97 == 0 ? std::wstring() : std::to_wstring(i) + L"." + std::wstring(i % 13, L'7'));
    ASSERT_TRUE(list.Add(added.back()));
  }
  ASSERT_EQ(list.Count(), added.size());
  for (size_t i = 0; i < added.size(); ++i) {
    EXPECT_EQ(list.Name(i), added[i]) << "index " << i;
    EXPECT_EQ(list.Name(i).data()[list.Name(i).size()], L'\0') << "index " << i;
  }
}

}  // namespace
