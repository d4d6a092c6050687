// The terms link's launch under Wine, with a small program standing in for the web page: it
// records which process started it. Not elevated, the wizard starts it itself; elevated, the
// shell's desktop process does (so a browser would run with the signed-in user's rights).
#include <objbase.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "open_link.h"
#include "wizard_driver.h"

namespace wd = wizard_driver;

namespace {

std::wstring ProbePath() {
  wchar_t path[MAX_PATH];
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1) + L"e2e_parent_probe.exe";
}

// The id of the process that started the probe, or 0 when it did not run within the wait.
DWORD LaunchedBy(const std::wstring& probe) {
  const std::wstring record = probe + L".parent";
  DWORD parent = 0;
  wd::WaitUntil([&] {
    std::ifstream in(std::string(record.begin(), record.end()));
    return static_cast<bool>(in >> parent);
  }, 15000, 100);
  ::DeleteFileW(record.c_str());
  return parent;
}

class OpenLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));  // the wizard's dialog thread is an STA
    ::DeleteFileW((probe + L".parent").c_str());
    ASSERT_NE(::GetFileAttributesW(probe.c_str()), INVALID_FILE_ATTRIBUTES);
  }
  void TearDown() override { ::CoUninitialize(); }
  const std::wstring probe = ProbePath();
};

TEST_F(OpenLinkTest, ElevationIsReadFromTheToken) {
  EXPECT_NE(dialoglib::ProcessElevation(), dialoglib::Elevation::kUnknown);
}

TEST_F(OpenLinkTest, NotElevatedTheWizardStartsItItself) {
  dialoglib::OpenLink(probe.c_str(), dialoglib::Elevation::kNo);
  EXPECT_EQ(LaunchedBy(probe), ::GetCurrentProcessId());
}

TEST_F(OpenLinkTest, ElevatedTheDesktopShellStartsIt) {
  dialoglib::OpenLink(probe.c_str(), dialoglib::Elevation::kYes);
  const DWORD parent = LaunchedBy(probe);
  EXPECT_NE(parent, 0u) << "the desktop shell did not start it";
  EXPECT_NE(parent, ::GetCurrentProcessId());
}

}  // namespace
