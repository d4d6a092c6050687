// The wizard's pages in high contrast, for the demo: Wine cannot switch the system's high
// contrast on, so this program, which links the wizard and the kit, gives the kit the
// appearance of Windows' "High Contrast Black" theme through the window's seam for tests, moves
// the keyboard focus to the install button and saves pictures of the window; then the same for
// the uninstall dialog.
//   high_contrast_shot DIR [SUFFIX]   saves DIR\page0_high_contrast<SUFFIX>.png, ...,
//                                     DIR\uninstall0_confirm_high_contrast<SUFFIX>.png, ...
#include <windows.h>

#include <cstdio>
#include <string>
#include <thread>

#include "dialoglib.h"
#include "installer_window.h"
#include "wizard_driver.h"

namespace wd = wizard_driver;

namespace {

bool Save(HWND wizard, const std::wstring& folder, const std::wstring& name) {
  wd::Picture picture;
  const std::wstring path = folder + L"\\" + name;
  if (!wd::CaptureClient(wizard, &picture) || !wd::SavePng(picture, path)) {
    std::fprintf(stderr, "high_contrast_shot: %ls could not be saved\n", path.c_str());
    return false;
  }
  std::printf("saved %ls (%dx%d)\n", path.c_str(), picture.width, picture.height);
  return true;
}

// Page 0 with the focus on the install button, the options panel, and the installing and finish
// pages (the program reports the progress itself). Every wait is bounded.
int Pictures(const std::wstring& folder, const std::wstring& suffix) {
  wd::UseDisplayPixels();
  HWND wizard = wd::WaitForWizard(20000);
  if (!wizard || !wd::WaitUntil([&] { return wd::ShowsLogo(wizard); }, 10000, 50)) {
    std::fprintf(stderr, "high_contrast_shot: the wizard did not appear\n");
    return 1;
  }
  const int dpi = wd::WizardDpi(wizard);
  wd::Click(wizard, wd::kLogo);  // the logo takes the click; Tab goes on to the install button
  wd::PressKey(wizard, VK_TAB);
  wd::Pause(400);
  if (!Save(wizard, folder, L"page0_high_contrast" + suffix + L".png")) return 1;
  wd::Click(wizard, wd::kShowMoreButton);
  if (!wd::WaitUntil([&] { return wd::ClientSize(wizard).cy == wd::Scaled(462, dpi); }, 5000)) return 1;
  wd::Pause(400);
  if (!Save(wizard, folder, L"page0_options_high_contrast" + suffix + L".png")) return 1;
  wd::Click(wizard, wd::kInstallButton);
  UpdateProgress(40, 40);
  wd::Pause(800);
  if (!Save(wizard, folder, L"page1_installing_high_contrast" + suffix + L".png")) return 1;
  UpdateProgress(100, 100);
  wd::Pause(800);
  return Save(wizard, folder, L"page2_finish_high_contrast" + suffix + L".png") ? 0 : 1;
}

const kit::Appearance kContrast = kit::Appearance::HighContrast(kit::SystemColors{});  // High Contrast Black

// Seen on the dialog thread as it takes each message: the first one after each dialog's window
// exists (before its first paint) gives that window the high-contrast appearance.
LRESULT CALLBACK ForceOnWizard(int code, WPARAM removal, LPARAM lParam) {
  static const void* forced = nullptr;
  dialoglib::InstallerWindow* window = dialoglib::g_runningDialog.Window();
  if (code == HC_ACTION && window != nullptr && window != forced) {
    window->ForceAppearance(&kContrast);
    forced = window;
  }
  return ::CallNextHookEx(nullptr, code, removal, lParam);
}

// The uninstall dialog's three pages: the confirm page with the focus cue on "卸载" (Tab goes
// round its four controls), uninstalling at 42 %, done.
int UninstallPictures(const std::wstring& folder, const std::wstring& suffix) {
  HWND window = wd::WaitForWizard(20000);
  if (!window || !wd::WaitUntil([&] { return wd::ShowsLogo(window); }, 10000, 50)) {
    std::fprintf(stderr, "high_contrast_shot: the uninstall dialog did not appear\n");
    return 1;
  }
  for (int i = 0; i < 4; ++i) wd::PressKey(window, VK_TAB);
  wd::Pause(400);
  if (!Save(window, folder, L"uninstall0_confirm_high_contrast" + suffix + L".png")) return 1;
  wd::Click(window, wd::kUninstallButton);
  UpdateProgress(42, 42);
  wd::Pause(800);
  if (!Save(window, folder, L"uninstall1_uninstalling_high_contrast" + suffix + L".png")) return 1;
  UpdateProgress(100, 100);
  wd::Pause(800);
  return Save(window, folder, L"uninstall2_done_high_contrast" + suffix + L".png") ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: high_contrast_shot DIR [SUFFIX]\n");
    return 2;
  }
  // The dialog runs on this thread; the skin resource is linked into this program.
  HHOOK hook = ::SetWindowsHookExW(WH_GETMESSAGE, ForceOnWizard, nullptr, ::GetCurrentThreadId());
  if (hook == nullptr) return 1;
  int result = 1;
  std::thread picture([&] {
    result = Pictures(argv[1], argc > 2 ? argv[2] : L"");
    dialoglib::CloseDialog();
  });
  ShowInstallDialog(nullptr, nullptr, nullptr, L"C:\\Program Files\\Tessaly", DIALOGLIB_OPTION_TASKBAR_SHORTCUT, true,
                    350LL * 1024 * 1024);
  picture.join();
  if (result != 0) return result;
  std::thread uninstallPicture([&] {
    result = UninstallPictures(argv[1], argc > 2 ? argv[2] : L"");
    dialoglib::CloseDialog();
  });
  ShowUninstallDialog(nullptr, nullptr, nullptr);
  uninstallPicture.join();
  ::UnhookWindowsHookEx(hook);
  return result;
}
