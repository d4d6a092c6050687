// Pictures planted in the host's current folder (an installer run from a downloads folder, where
// a web page can drop files) under the names of images the skin lacks: the layouts name
// "finish@x1.png" and "finish@x2.png" for the finish button's hot and pushed looks, and above
// 100 % the kit asks for "name@2x.png". The wizard must never draw them: the hot and pushed
// finish button keeps its normal look. Runs at 96 and at 144 DPI.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_harness.h"

using namespace e2e;
namespace wd = wizard_driver;

namespace {

constexpr uint32_t kPlantedRed = 0xFF0000;

bool IsPlanted(uint32_t p) {
  const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return r > 200 && g < 60 && b < 60;
}

// A folder of red pictures that becomes the process's current folder; both are undone at the end.
class PlantedFolder {
 public:
  PlantedFolder() {
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    folder_ = std::wstring(temp) + L"tessaly_planted_" + std::to_wstring(::GetCurrentProcessId());
    ::CreateDirectoryW(folder_.c_str(), nullptr);
    for (const wchar_t* name : {L"finish@x1.png", L"finish@x2.png"}) Plant(name, 160, 50);
    for (const wchar_t* name : {L"finish@x1@2x.png", L"finish@x2@2x.png"}) Plant(name, 320, 100);
    ::GetCurrentDirectoryW(MAX_PATH, previous_);
    ::SetCurrentDirectoryW(folder_.c_str());
  }
  ~PlantedFolder() {
    ::SetCurrentDirectoryW(previous_);
    for (const std::wstring& file : files_) ::DeleteFileW(file.c_str());
    ::RemoveDirectoryW(folder_.c_str());
  }
  bool AllPlanted() const { return files_.size() == 4; }

 private:
  void Plant(const wchar_t* name, int width, int height) {
    wd::Picture red;
    red.width = width;
    red.height = height;
    red.pixels.assign(static_cast<size_t>(width) * height, kPlantedRed);
    const std::wstring path = folder_ + L"\\" + name;
    if (wd::SavePng(red, path)) files_.push_back(path);
  }

  std::wstring folder_;
  wchar_t previous_[MAX_PATH] = {};
  std::vector<std::wstring> files_;
};

uint32_t FinishButtonPixel(HWND wizard) {
  wd::Picture picture;
  if (!wd::CaptureClient(wizard, &picture)) return 0xDEADBEEF;
  // Left of the caption text, where the button's image shows and no letter does.
  const POINT p = wd::Scaled(POINT{wd::kFinishButton.x - 60, wd::kFinishButton.y}, wd::WizardDpi(wizard));
  if (p.x >= picture.width || p.y >= picture.height) return 0xDEADBEEF;
  return picture.At(p.x, p.y);
}

LPARAM At(HWND wizard, POINT design) {
  const POINT p = wd::Scaled(design, wd::WizardDpi(wizard));
  return MAKELPARAM(p.x, p.y);
}

TEST(PlantedImages, FinishButtonStatesKeepTheNormalLook) {
  wd::UseDisplayPixels();
  Log().Reset();
  const Exports& api = LibraryExports();
  ASSERT_NE(api.showInstall, nullptr) << "dialoglib.dll did not load";
  PlantedFolder planted;
  ASSERT_TRUE(planted.AllPlanted());

  DialogRun run(InstallDialog(api, L"C:\\Tessaly", 0, true));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  wd::PressKey(wizard, VK_RETURN);
  ASSERT_TRUE(wd::WaitUntil([] { return Log().starts == 1; }, 5000));
  api.updateProgress(100, 100);
  ASSERT_TRUE(wd::WaitUntil([&] { return wd::ShowsFinishButton(wizard); }, 5000));
  const uint32_t normal = FinishButtonPixel(wizard);
  EXPECT_FALSE(IsPlanted(normal));

  ::PostMessageW(wizard, WM_MOUSEMOVE, 0, At(wizard, wd::kFinishButton));  // hot
  wd::Pause(300);
  const uint32_t hot = FinishButtonPixel(wizard);
  ::PostMessageW(wizard, WM_LBUTTONDOWN, MK_LBUTTON, At(wizard, wd::kFinishButton));  // pushed
  wd::Pause(300);
  const uint32_t pushed = FinishButtonPixel(wizard);
  EXPECT_FALSE(IsPlanted(hot)) << std::hex << hot;
  EXPECT_FALSE(IsPlanted(pushed)) << std::hex << pushed;
  EXPECT_EQ(hot, normal) << std::hex << hot << " " << normal;
  EXPECT_EQ(pushed, normal) << std::hex << pushed << " " << normal;

  ::PostMessageW(wizard, WM_LBUTTONUP, 0, At(wizard, wd::kFinishButton));
  ASSERT_TRUE(run.WaitForReturn(10000));
  EXPECT_EQ(Log().finishes, 1);
}

}  // namespace
