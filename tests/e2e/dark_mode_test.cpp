// Dark mode through the real dialoglib.dll: the apps' setting is a real registry value in the
// test's own prefix, written here, and the change is announced as Windows announces it
// (WM_SETTINGCHANGE "ImmersiveColorSet" to every top-level window). The windows open dark, switch
// live both ways on the same page with the user's choices kept, in one repaint, and look as the
// committed pictures of fixtures/dark_mode at the display's DPI (the test runs at 96 and 192).
// TESSALY_DARK_REFERENCES=<folder> saves the pictures there instead of comparing them, to draw the
// references anew after a deliberate change of the dark art.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "host_harness.h"
#include "kit/core/image.h"

using namespace e2e;
namespace wd = wizard_driver;

namespace {

constexpr wchar_t kPersonalize[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// AppsUseLightTheme set to value, or removed (as on Windows 7 and 8).
void SetAppsMode(std::optional<DWORD> value) {
  HKEY key = nullptr;
  ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kPersonalize, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  if (value) {
    EXPECT_EQ(::RegSetValueExW(key, L"AppsUseLightTheme", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*value),
                               sizeof(DWORD)),
              ERROR_SUCCESS);
  } else {
    ::RegDeleteValueW(key, L"AppsUseLightTheme");
  }
  ::RegCloseKey(key);
}

// What Windows sends every top-level window when the apps' mode changes (or, with another
// setting's name, when something else does).
void AnnounceSettingChange(const wchar_t* setting = L"ImmersiveColorSet") {
  ::SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(setting), SMTO_ABORTIFHUNG,
                        5000, nullptr);
}

wd::Picture Capture(HWND window) {
  wd::Picture picture;
  EXPECT_TRUE(wd::CaptureClient(window, &picture));
  return picture;
}

bool Same(const wd::Picture& a, const wd::Picture& b) {
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// Waits until the window's picture stops changing (its paints done, and longer than a caret's
// blink: the same over 600 ms) and returns it.
wd::Picture Settled(HWND window) {
  wd::Picture last = Capture(window);
  int unchanged = 0;
  for (int i = 0; i < 40; ++i) {
    wd::Pause(150);
    wd::Picture now = Capture(window);
    unchanged = Same(now, last) ? unchanged + 1 : 0;
    if (unchanged == 4) return now;
    last = std::move(now);
  }
  ADD_FAILURE() << "the window kept changing";
  return last;
}

// Average of a pixel's channels: light pages are bright, dark ones dim.
int Brightness(uint32_t pixel) { return (((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / 3; }

// The committed picture name@<dpi>.png, pixel for pixel (or saved there when asked).
void ExpectLooksLike(const wd::Picture& picture, const std::string& name, int dpi) {
  const std::string file = name + "@" + std::to_string(dpi) + ".png";
  if (const char* out = std::getenv("TESSALY_DARK_REFERENCES")) {
    const std::string path = std::string(out) + "\\" + file;
    EXPECT_TRUE(wd::SavePng(picture, std::wstring(path.begin(), path.end())));
    return;
  }
  std::ifstream in(std::string(DARK_REFERENCE_DIR) + "/" + file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  kit::DecodedImage reference;
  std::string error;
  ASSERT_TRUE(kit::DecodeImage(bytes.str(), reference, error)) << file << ": " << error;
  ASSERT_EQ(picture.width, reference.width) << file;
  ASSERT_EQ(picture.height, reference.height) << file;
  int differing = 0;
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    if ((picture.pixels[i] & 0xFFFFFF) != (reference.pixels[i] & 0xFFFFFF)) ++differing;
  }
  EXPECT_EQ(differing, 0) << file << ": pixels differ";
}

class DarkMode : public ::testing::Test {
 protected:
  void SetUp() override {
    Log().Reset();
    ASSERT_NE(LibraryExports().showInstall, nullptr) << "dialoglib.dll did not load";
  }
  void TearDown() override { SetAppsMode(std::nullopt); }
  const Exports& api = LibraryExports();
};

TEST_F(DarkMode, TheWizardOpensDarkAndSwitchesLiveBothWaysOnTheSamePageInOneRepaint) {
  SetAppsMode(0);
  DialogRun run(InstallDialog(api, L"C:\\Tessaly", 0, true));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  const int dpi = wd::WizardDpi(wizard);
  const POINT backdrop = wd::Scaled(POINT{20, 200}, dpi);
  const wd::Picture opened = Settled(wizard);
  EXPECT_LT(Brightness(opened.At(backdrop.x, backdrop.y)), 60) << "opened dark";
  ExpectLooksLike(opened, "install_config_dark", dpi);

  // A choice of the user's: the agreement unticked, which greys the install button.
  wd::Click(wizard, wd::kAgreementBox);
  ASSERT_TRUE(wd::WaitUntil([&] { return !Same(Capture(wizard), opened); }, 5000));
  const wd::Picture dark = Settled(wizard);

  // Another setting's change leaves the mode as it was read: nothing is read again.
  SetAppsMode(1);
  AnnounceSettingChange(L"Policy");
  wd::Pause(300);
  EXPECT_TRUE(Same(Settled(wizard), dark));

  // To light, live: one paint of the finished picture.
  {
    QueueRecorder paints(run.ThreadId(), WM_PAINT, WM_PAINT);
    AnnounceSettingChange();
    ASSERT_TRUE(wd::WaitUntil([&] { return Brightness(Capture(wizard).At(backdrop.x, backdrop.y)) > 200; }, 5000));
    wd::Pause(500);
    EXPECT_EQ(paints.Seen().size(), 1u) << "one repaint, nothing blank or half-switched before it";
  }
  const wd::Picture light = Settled(wizard);
  ExpectLooksLike(light, "install_config_unticked_light", dpi);

  // And back to dark: the very picture from before, the box still unticked.
  {
    QueueRecorder paints(run.ThreadId(), WM_PAINT, WM_PAINT);
    SetAppsMode(0);
    AnnounceSettingChange();
    EXPECT_TRUE(wd::WaitUntil([&] { return Same(Capture(wizard), dark); }, 5000));
    wd::Pause(500);
    EXPECT_EQ(paints.Seen().size(), 1u);
  }
  ExpectLooksLike(Settled(wizard), "install_config_unticked_dark", dpi);

  // Typed text is kept as well: the options panel opened, a folder typed into the path box, and
  // the focus taken to the logo (so no caret blinks in the pictures).
  wd::Click(wizard, wd::kShowMoreButton);
  ASSERT_TRUE(wd::WaitUntil([&] { return wd::ClientSize(wizard).cy == wd::Scaled(462, dpi); }, 5000));
  wd::Click(wizard, wd::kPathBox);
  wd::TypeText(wizard, L"\\Mine");
  wd::Click(wizard, wd::kLogo);
  const wd::Picture typed = Settled(wizard);
  const POINT pathBox = wd::Scaled(POINT{100, 405}, dpi);
  EXPECT_LT(Brightness(typed.At(pathBox.x, pathBox.y)), 80) << "the path box is dark";
  SetAppsMode(1);
  AnnounceSettingChange();
  ASSERT_TRUE(wd::WaitUntil([&] { return Brightness(Capture(wizard).At(pathBox.x, pathBox.y)) > 200; }, 5000));
  SetAppsMode(0);
  AnnounceSettingChange();
  EXPECT_TRUE(wd::WaitUntil([&] { return Same(Capture(wizard), typed); }, 5000)) << "the same text, the same page";
  EXPECT_EQ(Log().starts, 0);
}

TEST_F(DarkMode, TheUninstallDialogFollowsTooAndAnAbsentValueIsLight) {
  SetAppsMode(0);
  DialogRun run(UninstallDialog(api));
  HWND window = run.Window();
  ASSERT_NE(window, nullptr);
  const int dpi = wd::WizardDpi(window);
  const POINT backdrop = wd::Scaled(POINT{20, 200}, dpi);
  const wd::Picture dark = Settled(window);
  EXPECT_LT(Brightness(dark.At(backdrop.x, backdrop.y)), 60);
  ExpectLooksLike(dark, "uninstall_confirm_dark", dpi);

  SetAppsMode(std::nullopt);
  AnnounceSettingChange();
  ASSERT_TRUE(wd::WaitUntil([&] { return Brightness(Capture(window).At(backdrop.x, backdrop.y)) > 200; }, 5000));
  ExpectLooksLike(Settled(window), "uninstall_confirm_light", dpi);

  SetAppsMode(0);
  AnnounceSettingChange();
  EXPECT_TRUE(wd::WaitUntil([&] { return Same(Capture(window), dark); }, 5000));
}

}  // namespace
