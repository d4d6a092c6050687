// The version-folder rule and the text the launcher builds from its folder.
#include <string>

#include <gtest/gtest.h>

#include "remover/launch_paths.h"
#include "remover/version_name.h"

namespace {

using remover::IsVersionDirectoryEntry;
using remover::kDirectoryAttribute;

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
    const std::wstring setup = remover::SetupPath(remover::CandidateFolder(c.launcherDir, c.version));
    const auto commandLine = remover::UninstallCommandLine(setup);
    ASSERT_TRUE(commandLine.has_value());
    EXPECT_EQ(*commandLine, c.commandLine);
  }
}

TEST(LaunchPaths, SearchPatternListsEveryEntry) {
  EXPECT_EQ(remover::SearchPattern(L"D:\\Apps\\Browser"), L"D:\\Apps\\Browser\\*");
  EXPECT_EQ(remover::SearchPattern(L"R:\\"), L"R:\\\\*");
}

TEST(LaunchPaths, CommandLineLongerThanCreateProcessAcceptsIsRefused) {
  // Quotes, switches and the terminator come on top of the path.
  const size_t overhead = 2 + std::wstring(L" --uninstall --system-level").size() + 1;
  const std::wstring fits = L"C:\\" + std::wstring(remover::kMaxCommandLineChars - overhead - 3, L'a');
  const auto longest = remover::UninstallCommandLine(fits);
  ASSERT_TRUE(longest.has_value());
  EXPECT_EQ(longest->size() + 1, remover::kMaxCommandLineChars);
  EXPECT_FALSE(remover::UninstallCommandLine(fits + L"a").has_value());
  // Far beyond the old 260-character buffer, still well inside the limit: nothing is cut.
  const std::wstring deep = L"C:\\" + std::wstring(1000, L'x') + L"\\setup.exe";
  const auto long_line = remover::UninstallCommandLine(deep);
  ASSERT_TRUE(long_line.has_value());
  EXPECT_EQ(long_line->substr(1, deep.size()), deep);
}

}  // namespace
