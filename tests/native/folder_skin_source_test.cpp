// A skin read from a folder: which names it accepts, and that every read stays under the folder
// (documents beside the layouts, images there or in images/).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/core/ui/folder_skin_source.h"
#include "kit/core/ui/skin_file_name.h"
#include "kit/core/utf8.h"

namespace {

// The reason is the text that must follow "Rejected file name: " in the error.
struct NameCase {
  const wchar_t* name;
  const char* reason;  // nullptr: accepted
};

// The accepted rows show that dots inside a name and near-device names such as console.png and
// com10.png pass. The rejected rows show that COM followed by a superscript digit still counts as
// a device name.
const NameCase kNames[] = {
    {L"finish.png", nullptr},
    {L"images/finish@2x.png", nullptr},
    {L"images\\finish.png", nullptr},
    {L"..png", nullptr},
    {L"a..b.png", nullptr},
    {L"console.png", nullptr},
    {L"com10.png", nullptr},
    {L"", "empty"},
    {L"/etc/passwd", "absolute path or server name"},
    {L"\\Windows\\win.ini", "absolute path or server name"},
    {L"\\\\server\\share\\x.png", "absolute path or server name"},
    {L"//server/share/x.png", "absolute path or server name"},
    {L"\\\\?\\C:\\x.png", "absolute path or server name"},
    {L"C:x.png", "drive or stream colon"},
    {L"c:\\x.png", "drive or stream colon"},
    {L"logo.png:evil", "drive or stream colon"},
    {L"logo.png::$DATA", "drive or stream colon"},
    {L"..", "'..' leaves the skin folder"},
    {L"../x.png", "'..' leaves the skin folder"},
    {L"images\\..\\..\\x.png", "'..' leaves the skin folder"},
    {L"images/../x.png", "'..' leaves the skin folder"},
    {L"images//x.png", "empty folder name"},
    {L"images/", "empty folder name"},
    {L"./x.png", "name ends in a dot or blank"},
    {L"x.png.", "name ends in a dot or blank"},
    {L"x.png ", "name ends in a dot or blank"},
    {L"... /x.png", "name ends in a dot or blank"},
    {L"NUL", "device name"},
    {L"nul.png", "device name"},
    {L"images/CON.png", "device name"},
    {L"Com1.png", "device name"},
    {L"LPT9", "device name"},
    {L"aux .png", "device name"},
    {L"conin$", "device name"},
    {L"COM\u00B9.png", "device name"},
    {L"x*.png", "character not allowed in a file name"},
    {L"x?.png", "character not allowed in a file name"},
    {L"x|y.png", "character not allowed in a file name"},
    {L"x\ny.png", "character not allowed in a file name"},
};

TEST(SkinFileName, AcceptsPlainRelativeNamesOnly) {
  for (const NameCase& c : kNames) {
    // The name is converted to UTF-8 for the trace so each failure shows which row it came from.
    SCOPED_TRACE(kit::WideToUtf8(c.name));
    std::string error;
    const bool accepted = kit::CheckSkinFileName(c.name, error);
    EXPECT_EQ(accepted, c.reason == nullptr);
    if (c.reason != nullptr) EXPECT_EQ(error, std::string("Rejected file name: ") + c.reason);
  }
}

// Each test gets a fresh temporary root holding skin/ and skin/images/, plus a list of the files
// it wrote so they can be removed.
class SkinFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/folder_skin_testXXXXXX";
    // mkdtemp rewrites the XXXXXX in the local array itself, and root_ copies that path.
    root_ = mkdtemp(pattern);
    ASSERT_EQ(mkdir((root_ + "/skin").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((root_ + "/skin/images").c_str(), 0700), 0);
  }
  void TearDown() override {
    // Files go first, newest first, then the directories from the innermost out, because rmdir
    // fails on a folder that is not empty.
    for (auto it = files_.rbegin(); it != files_.rend(); ++it) std::remove(it->c_str());
    rmdir((root_ + "/skin/images").c_str());
    rmdir((root_ + "/skin").c_str());
    rmdir(root_.c_str());
  }
  // The path is relative to root_, so a test can write outside skin/ as well. A failed open ends
  // only this helper, not the test.
  void Write(const std::string& relative, const std::string& bytes) {
    const std::string path = root_ + "/" + relative;
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    files_.push_back(path);
  }
  // The size cap is 1024 bytes, which is larger than every file these tests write.
  kit::ReadResult Fetch(kit::FolderSkinSource& source, const wchar_t* name, std::string& out, std::string& error) {
    return source.Fetch(name, out, error, 1024);
  }

  std::string root_;
  std::vector<std::string> files_;
};

TEST_F(SkinFolder, ReadsDocumentsAndImagesUnderTheFolderOnly) {
  Write("skin/install.xml", "<Window/>");
  Write("skin/flat.png", "flat");
  Write("skin/images/packed.png", "in images");
  Write("skin/images/both.png", "in images");
  Write("skin/both.png", "beside the layouts");
  Write("outside.png", "outside");
  kit::FolderSkinSource source(kit::Utf8ToWide(root_ + "/skin"));  // no separator: one is added

  std::string out, error;
  EXPECT_EQ(Fetch(source, L"install.xml", out, error), kit::ReadResult::kRead);
  EXPECT_EQ(out, "<Window/>");
  EXPECT_EQ(Fetch(source, L"flat.png", out, error), kit::ReadResult::kRead);
  EXPECT_EQ(out, "flat");
  // packed.png exists only under images/, so a bare name also finds it there.
  EXPECT_EQ(Fetch(source, L"packed.png", out, error), kit::ReadResult::kRead);
  EXPECT_EQ(out, "in images");
  // Both separators are accepted, so a backslash path reaches the same file.
  EXPECT_EQ(Fetch(source, L"images\\packed.png", out, error), kit::ReadResult::kRead);
  EXPECT_EQ(Fetch(source, L"both.png", out, error), kit::ReadResult::kRead);
  EXPECT_EQ(out, "beside the layouts");  // the folder itself first
  EXPECT_EQ(Fetch(source, L"missing.png", out, error), kit::ReadResult::kMissing);

  // The file exists one level up, but a rejected name is never opened.
  out.clear();
  EXPECT_EQ(Fetch(source, L"../outside.png", out, error), kit::ReadResult::kFailed);
  EXPECT_EQ(error, "Rejected file name: '..' leaves the skin folder");
  EXPECT_TRUE(out.empty());
  // root_ already starts with "/", so this rebuilds the real absolute path of outside.png. Only
  // the name check can then explain the failure.
  const std::wstring absolute = kit::Utf8ToWide("/" + root_.substr(1) + "/outside.png");
  EXPECT_EQ(source.Fetch(absolute, out, error, 1024), kit::ReadResult::kFailed);
  EXPECT_EQ(error, "Rejected file name: absolute path or server name");
  // out was cleared beforehand, so an empty result shows that the rejected fetch wrote nothing.
  EXPECT_TRUE(out.empty());
}

}  // namespace
