// Demo installer host: loads dialoglib.dll from its own folder, shows the install wizard (the
// update dialog with --update, the uninstall dialog with --uninstall) and fakes the work on a
// worker thread that reports progress. --auto DIR walks through the wizard by itself and saves a picture of every page;
// --suffix TEXT is added to the pictures' names (the demo tells the display scales apart so).
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "dialoglib.h"
#include "wizard_driver.h"

namespace {

constexpr int64_t kNeededBytes = 350LL * 1024 * 1024;

struct Exports {
  ShowInstallDialogFunc showInstall = nullptr;
  ShowUpdateDialogFunc showUpdate = nullptr;
  ShowUninstallDialogFunc showUninstall = nullptr;
  UpdateProgressFunc updateProgress = nullptr;
};

Exports g_exports;
std::thread g_worker;
HANDLE g_resumeProgress = nullptr;  // the walk-through holds the bar mid-way for its picture
HANDLE g_progressDone = nullptr;

std::wstring ModuleFolder() {
  wchar_t path[MAX_PATH] = {};
  DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  size_t slash = folder.find_last_of(L"\\/");
  return slash == std::wstring::npos ? L"." : folder.substr(0, slash);
}

std::wstring DefaultInstallPath() {
  PWSTR programFiles = nullptr;
  std::wstring path = L"C:\\Program Files";
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_ProgramFiles, 0, nullptr, &programFiles))) path = programFiles;
  ::CoTaskMemFree(programFiles);
  return path + L"\\Tessaly";
}

// Stages of a pretend installation: show the position, glide toward the next stage.
void ReportProgress() {
  const int stages[] = {3, 25, 40, 60, 85, 100};
  for (size_t i = 0; i + 1 < sizeof stages / sizeof stages[0]; ++i) {
    int position = stages[i], target = stages[i + 1];
    std::printf("progress %d -> %d\n", position, target);
    g_exports.updateProgress(position, target);
    ::Sleep(static_cast<DWORD>((target - position) * 200 / 2));  // half the glide, then a jump
    if (position == 25) ::WaitForSingleObject(g_resumeProgress, 20000);
  }
  g_exports.updateProgress(100, 100);
  std::printf("progress 100\n");
  ::SetEvent(g_progressDone);
}

void OnCancel() { std::printf("host: installation cancelled\n"); }

void OnStartInstall(const wchar_t* path, int32_t options) {
  std::printf("host: install to %ls with options %d\n", path, options);
  g_worker = std::thread(ReportProgress);
}

void OnStartUpdate() {
  std::printf("host: update started\n");
  // The dialog's window handle is stored only after this returns; the worker starts a moment later.
  g_worker = std::thread([] {
    ::Sleep(300);
    ReportProgress();
  });
}

// A pretend uninstallation: a person sees the bar glide; the walk-through holds it at 42 % for
// its picture.
void OnStartUninstall(int32_t options) {
  std::printf("host: uninstall, delete the browsing data: %s\n",
              (options & DIALOGLIB_UNINSTALL_DELETE_USER_DATA) != 0 ? "yes" : "no");
  g_worker = std::thread([] {
    if (::WaitForSingleObject(g_resumeProgress, 0) == WAIT_OBJECT_0) {  // a person watches it glide
      g_exports.updateProgress(20, 42);
      ::Sleep(5000);
      g_exports.updateProgress(60, 100);
    } else {  // the walk-through's picture at 42 %
      g_exports.updateProgress(42, 42);
      ::WaitForSingleObject(g_resumeProgress, 20000);
    }
    g_exports.updateProgress(100, 100);
    std::printf("progress 100\n");
    ::SetEvent(g_progressDone);
  });
}

void OnFinish(bool launch) { std::printf("host: finished, launch browser: %s\n", launch ? "yes" : "no"); }

enum class Dialog { kInstall, kUpdate, kUninstall };

// The walk-through: every wait is bounded; a step that does not happen ends the walk with an error.
class Walkthrough {
 public:
  Walkthrough(std::wstring folder, std::wstring suffix, Dialog dialog)
      : folder_(std::move(folder)), suffix_(std::move(suffix)), update_(dialog == Dialog::kUpdate), dialog_(dialog) {}

  int Run() {
    wizard_driver::UseDisplayPixels();  // the pictures in the wizard's own pixels at every scale
    HWND wizard = wizard_driver::WaitForWizard(20000);
    if (!wizard) return Fail("the wizard did not appear");
    if (!wizard_driver::WaitUntil([&] { return wizard_driver::ShowsLogo(wizard); }, 10000, 50))
      return Fail("the wizard was not painted");
    wizard_driver::Pause(300);
    if (dialog_ == Dialog::kUninstall) return Uninstall(wizard);
    if (!update_) {
      if (!Save(wizard, L"page0.png")) return 1;
      wizard_driver::Click(wizard, wizard_driver::kShowMoreButton);
      const int openHeight = wizard_driver::Scaled(462, wizard_driver::WizardDpi(wizard));
      if (!wizard_driver::WaitUntil([&] { return wizard_driver::ClientSize(wizard).cy == openHeight; }, 5000))
        return Fail("the options panel did not open");
      wizard_driver::Pause(500);
      if (!Save(wizard, L"page0_options.png")) return 1;
      wizard_driver::Click(wizard, wizard_driver::kShowMoreButton);  // now the hide button
      const int closedHeight = wizard_driver::Scaled(362, wizard_driver::WizardDpi(wizard));
      if (!wizard_driver::WaitUntil([&] { return wizard_driver::ClientSize(wizard).cy == closedHeight; }, 5000))
        return Fail("the options panel did not close");
      // The keyboard's focus cue: the logo takes the click, Tab goes on to the install button,
      // Tab again to the agreement box.
      wizard_driver::Click(wizard, wizard_driver::kLogo);
      wizard_driver::PressKey(wizard, VK_TAB);
      wizard_driver::Pause(400);
      if (!Save(wizard, L"page0_focus_install.png")) return 1;
      wizard_driver::PressKey(wizard, VK_TAB);
      wizard_driver::Pause(400);
      if (!Save(wizard, L"page0_focus_agreement.png")) return 1;
      wizard_driver::Click(wizard, wizard_driver::kInstallButton);
    }
    wizard_driver::Picture picture;
    bool moving = wizard_driver::WaitUntil(
        [&] { return wizard_driver::CaptureClient(wizard, &picture) && wizard_driver::ProgressBarFill(picture) > 0; },
        10000, 100);
    if (!moving) return Fail("the progress bar did not move");
    wizard_driver::Pause(1500);  // let the tip gain a dot or two
    if (!Save(wizard, update_ ? L"update_installing.png" : L"page1_installing.png")) return 1;
    ::SetEvent(g_resumeProgress);
    if (!wizard_driver::WaitUntil([] { return ::WaitForSingleObject(g_progressDone, 0) == WAIT_OBJECT_0; }, 30000))
      return Fail("the progress did not end");
    wizard_driver::Pause(800);
    if (!Save(wizard, update_ ? L"update_finish.png" : L"page2_finish.png")) return 1;
    wizard_driver::Click(wizard, wizard_driver::kFinishButton);
    if (!wizard_driver::WaitUntil([&] { return !::IsWindow(wizard); }, 5000)) return Fail("the wizard did not close");
    return 0;
  }

 private:
  // Confirm (the box ticked), uninstalling at 42 %, done; "完成" ends it.
  int Uninstall(HWND window) {
    if (!Save(window, L"uninstall0_confirm.png")) return 1;
    wizard_driver::Click(window, wizard_driver::kDeleteUserDataBox);
    wizard_driver::Click(window, wizard_driver::kUninstallButton);
    wizard_driver::Pause(1500);  // the glide to 42 and a dot of the tip
    if (!Save(window, L"uninstall1_uninstalling.png")) return 1;
    ::SetEvent(g_resumeProgress);
    if (!wizard_driver::WaitUntil([] { return ::WaitForSingleObject(g_progressDone, 0) == WAIT_OBJECT_0; }, 30000))
      return Fail("the progress did not end");
    wizard_driver::Pause(800);
    if (!Save(window, L"uninstall2_done.png")) return 1;
    wizard_driver::Click(window, wizard_driver::kUninstalledButton);
    if (!wizard_driver::WaitUntil([&] { return !::IsWindow(window); }, 5000)) return Fail("the dialog did not close");
    return 0;
  }

  bool Save(HWND wizard, const std::wstring& name) {
    wizard_driver::Picture picture;
    const size_t dot = name.rfind(L'.');
    std::wstring path = folder_ + L"\\" + name.substr(0, dot) + suffix_ + name.substr(dot);
    if (!wizard_driver::CaptureClient(wizard, &picture) || !wizard_driver::SavePng(picture, path)) {
      Fail("a picture could not be saved");
      return false;
    }
    std::printf("saved %ls (%dx%d)\n", path.c_str(), picture.width, picture.height);
    return true;
  }

  int Fail(const char* what) {
    std::fprintf(stderr, "demo_host --auto: %s\n", what);
    HWND wizard = wizard_driver::FindWizard();
    if (wizard) ::PostMessageW(wizard, WM_CLOSE, 0, 0);  // let the dialog end, as a host closes it
    ::SetEvent(g_resumeProgress);
    return 1;
  }

  std::wstring folder_;
  std::wstring suffix_;
  bool update_;
  Dialog dialog_;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  Dialog dialog = Dialog::kInstall;
  std::wstring autoFolder, suffix;
  for (int i = 1; i < argc; ++i) {
    std::wstring arg = argv[i];
    if (arg == L"--update") {
      dialog = Dialog::kUpdate;
    } else if (arg == L"--uninstall") {
      dialog = Dialog::kUninstall;
    } else if (arg == L"--auto" && i + 1 < argc) {
      autoFolder = argv[++i];
    } else if (arg == L"--suffix" && i + 1 < argc) {
      suffix = argv[++i];
    } else {
      std::fprintf(stderr, "usage: demo_host [--update|--uninstall] [--auto DIR [--suffix TEXT]]\n");
      return 2;
    }
  }

  std::wstring libraryPath = ModuleFolder() + L"\\dialoglib.dll";
  HMODULE library = ::LoadLibraryW(libraryPath.c_str());
  if (!library) {
    std::fprintf(stderr, "cannot load %ls (error %lu)\n", libraryPath.c_str(), ::GetLastError());
    return 1;
  }
  g_exports.showInstall = reinterpret_cast<ShowInstallDialogFunc>(::GetProcAddress(library, "ShowInstallDialog"));
  g_exports.showUpdate = reinterpret_cast<ShowUpdateDialogFunc>(::GetProcAddress(library, "ShowUpdateDialog"));
  g_exports.showUninstall =
      reinterpret_cast<ShowUninstallDialogFunc>(::GetProcAddress(library, "ShowUninstallDialog"));
  g_exports.updateProgress = reinterpret_cast<UpdateProgressFunc>(::GetProcAddress(library, "UpdateProgress"));
  if (!g_exports.showInstall || !g_exports.showUpdate || !g_exports.showUninstall || !g_exports.updateProgress) {
    std::fprintf(stderr, "dialoglib.dll lacks an export\n");
    return 1;
  }

  g_resumeProgress = ::CreateEventW(nullptr, TRUE, autoFolder.empty(), nullptr);
  g_progressDone = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<int> walkResult{0};
  std::thread walker;
  if (!autoFolder.empty()) {
    ::CreateDirectoryW(autoFolder.c_str(), nullptr);
    walker = std::thread([&] { walkResult = Walkthrough(autoFolder, suffix, dialog).Run(); });
  }

  int32_t result = dialog == Dialog::kUpdate    ? g_exports.showUpdate(OnStartUpdate, OnFinish, true)
                   : dialog == Dialog::kUninstall ? g_exports.showUninstall(OnCancel, OnStartUninstall, OnFinish)
                                                  : g_exports.showInstall(OnCancel, OnStartInstall, OnFinish,
                                                                          DefaultInstallPath().c_str(),
                                                                          DIALOGLIB_OPTION_TASKBAR_SHORTCUT, true,
                                                                          kNeededBytes);
  std::printf("dialog returned %d\n", result);
  ::SetEvent(g_resumeProgress);
  if (g_worker.joinable()) g_worker.join();
  if (walker.joinable()) walker.join();
  return result != 0 ? 1 : walkResult.load();
}
