// The wizard's first page in high contrast, for the demo: Wine cannot switch the system's high
// contrast on, so this program, which links the wizard and the kit, gives the kit the
// appearance of Windows' "High Contrast Black" theme through the kit's seam for tests, moves
// the keyboard focus to the install button and saves a picture of the window.
//   high_contrast_shot DIR [SUFFIX]   saves DIR\page0_high_contrast<SUFFIX>.png
#include <windows.h>

#include <cstdio>
#include <string>
#include <thread>

#include "dialoglib.h"
#include "installer_window.h"
#include "wizard_driver.h"

namespace wd = wizard_driver;

namespace {

int Picture(const std::wstring& path) {
  wd::UseDisplayPixels();
  HWND wizard = wd::WaitForWizard(20000);
  if (!wizard || !wd::WaitUntil([&] { return wd::ShowsLogo(wizard); }, 10000, 50)) {
    std::fprintf(stderr, "high_contrast_shot: the wizard did not appear\n");
    return 1;
  }
  wd::Click(wizard, wd::kLogo);  // the logo takes the click; Tab goes on to the install button
  wd::PressKey(wizard, VK_TAB);
  wd::Pause(400);
  wd::Picture picture;
  if (!wd::CaptureClient(wizard, &picture) || !wd::SavePng(picture, path)) {
    std::fprintf(stderr, "high_contrast_shot: the picture could not be saved\n");
    return 1;
  }
  std::printf("saved %ls (%dx%d)\n", path.c_str(), picture.width, picture.height);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: high_contrast_shot DIR [SUFFIX]\n");
    return 2;
  }
  const std::wstring path = std::wstring(argv[1]) + L"\\page0_high_contrast" + (argc > 2 ? argv[2] : L"") + L".png";
  kit::ControlTree::SetInstance(::GetModuleHandleW(nullptr));  // the skin resource is linked in
  const kit::Appearance contrast = kit::Appearance::HighContrast(kit::SystemColors{});  // High Contrast Black
  kit::ControlTree::ForceAppearance(&contrast);
  int result = 1;
  std::thread picture([&] {
    result = Picture(path);
    dialoglib::CloseDialog();
  });
  ShowInstallDialog(nullptr, nullptr, nullptr, L"C:\\Program Files\\Tessaly", DIALOGLIB_OPTION_TASKBAR_SHORTCUT, true,
                    350LL * 1024 * 1024);
  picture.join();
  return result;
}
