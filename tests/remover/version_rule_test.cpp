// The version-folder rule, the order the versions are tried in, the text the launcher builds from
// its folder and its list of names.
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "remover/launch_paths.h"
#include "remover/module_folder.h"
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

struct OrderCase {
  const wchar_t* older;
  const wchar_t* newer;
};

TEST(VersionOrder, ComparesThePartsAsNumbers) {
  const OrderCase cases[] = {
      {L"9.0.0.0", L"10.0.0.0"},      // the listing puts "10" before "9"
      {L"99.0.4844.84", L"100.0.4896.60"},
      {L"1.2.3.4", L"1.2.3.5"},
      {L"1.2.3.9", L"1.2.3.10"},
      {L"1.2.9.99", L"1.2.10.0"},     // an earlier part outweighs every later one
      {L"1.2.3.4", L"1.2.3.4.1"},     // a missing part is 0
      {L"1.9.9.9.9", L"2.0.0.0"},
      {L"0009.0.0.0", L"10.0.0.0"},   // leading zeros do not make a number longer
      {L"18446744073709551615.0.0", L"18446744073709551616.0.0"},  // past 64 bits
      {L"99999999999999999999999999.1", L"100000000000000000000000000.0"},
  };
  for (const OrderCase& c : cases) {
    const std::wstring older = c.older, newer = c.newer;
    EXPECT_LT(remover::CompareVersionNames(older, newer), 0) << "older: " << older.size() << " units";
    EXPECT_GT(remover::CompareVersionNames(newer, older), 0) << "newer: " << newer.size() << " units";
  }
  for (const auto& [a, b] : {std::pair{L"1.2.3.4", L"1.2.3.4"}, std::pair{L"1.2.3.4", L"01.002.3.04"},
                             std::pair{L"1.2.3.4", L"1.2.3.4.0.0"}, std::pair{L"0.0.0.0", L"000.0"}}) {
    EXPECT_EQ(remover::CompareVersionNames(a, b), 0);
    EXPECT_EQ(remover::CompareVersionNames(b, a), 0);
  }
}

struct SortCase {
  std::vector<std::wstring> listed;
  std::vector<std::wstring> tried;
};

TEST(VersionOrder, TriesTheNewestFirst) {
  const SortCase cases[] = {
      {{}, {}},
      {{L"1.2.3.4"}, {L"1.2.3.4"}},
      {{L"10.0.0.0", L"9.0.0.0"}, {L"10.0.0.0", L"9.0.0.0"}},
      {{L"9.0.0.0", L"10.0.0.0"}, {L"10.0.0.0", L"9.0.0.0"}},
      {{L"10.0.0.1", L"9.0.0.1", L"30.1.1.1", L"1.2.3.4", L"2.0.0.0", L"9.10.0.2"},
       {L"30.1.1.1", L"10.0.0.1", L"9.10.0.2", L"9.0.0.1", L"2.0.0.0", L"1.2.3.4"}},
      // Two names of one version: the later listed first, as the listing walk tried them.
      {{L"1.0.0.10", L"2.0.0.0", L"1.0.0.010", L"1.0.0.9"},
       {L"2.0.0.0", L"1.0.0.010", L"1.0.0.10", L"1.0.0.9"}},
  };
  for (const SortCase& c : cases) {
    remover::VersionList list;
    for (const std::wstring& name : c.listed) {
      ASSERT_TRUE(list.Add(name));
    }
    list.SortNewestFirst();
    std::vector<std::wstring> tried;
    for (size_t i = 0; i < list.Count(); ++i) {
      tried.emplace_back(list.Name(i));
    }
    EXPECT_EQ(tried, c.tried) << c.listed.size() << " listed";
  }
}

TEST(ModuleFolder, LastComponentRemoved) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"C:\\Apps\\Browser\\remover.exe", L"C:\\Apps\\Browser"},
      {L"C:\\Program Files\\Tessaly\\remover.exe", L"C:\\Program Files\\Tessaly"},
      {L"C:\\remover.exe", L"C:\\"},  // a drive root keeps its backslash
      {L"\\\\?\\C:\\remover.exe", L"\\\\?\\C:\\"},
      {L"\\\\?\\C:\\Apps\\remover.exe", L"\\\\?\\C:\\Apps"},
      {L"\\\\server\\share\\remover.exe", L"\\\\server\\share"},
      {L"remover.exe", L""},   // no folder at all
      {L"\\remover.exe", L""},
      {L"", L""},
  };
  for (const auto& [path, folder] : cases) {
    EXPECT_EQ(remover::FolderOfModulePath(path), folder) << std::wstring(path).size() << " units";
  }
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
