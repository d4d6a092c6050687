// The functions hosts call. No C++ exception leaves through them.
#include "installer_window.h"

using dialoglib::DialogSettings;

namespace {

// Runs one dialog. The window's code is guarded by the kit, which closes the window on a throw;
// what is left (out of memory before the window exists) becomes a failure code here.
int32_t RunWithoutExceptions(const DialogSettings& settings) {
  try {
    return dialoglib::RunDialog(settings);
  } catch (...) {
    return kit::FailureOfCurrentException();
  }
}

}  // namespace

extern "C" {

int32_t ShowInstallDialog(CancelInstallCallback onCancel, StartInstallCallback onStartInstall, FinishCallback onFinish,
                          const wchar_t* installPath, int32_t options, bool showFinishPage, int64_t neededBytes) {
  DialogSettings settings;
  settings.cancelCallback = onCancel;
  settings.startInstallCallback = onStartInstall;
  settings.finishCallback = onFinish;
  settings.installPath = installPath;
  settings.options = options;
  settings.showFinishPage = showFinishPage;
  settings.neededBytes = neededBytes;
  return RunWithoutExceptions(settings);
}

int32_t ShowUpdateDialog(StartUpdateCallback onStartUpdate, FinishCallback onFinish, bool showFinishPage) {
  DialogSettings settings;
  settings.flow = &dialoglib::kUpdateFlow;
  settings.finishCallback = onFinish;
  settings.showFinishPage = showFinishPage;
  settings.startUpdateCallback = onStartUpdate;
  return RunWithoutExceptions(settings);
}

int32_t ShowUninstallDialog(CancelInstallCallback onCancel, StartUninstallCallback onStartUninstall,
                            FinishCallback onFinish) {
  DialogSettings settings;
  settings.flow = &dialoglib::kUninstallFlow;
  settings.cancelCallback = onCancel;
  settings.startUninstallCallback = onStartUninstall;
  settings.finishCallback = onFinish;
  return RunWithoutExceptions(settings);
}

int32_t UpdateProgress(int32_t position, int32_t target) {
  dialoglib::RunningDialog& dialog = dialoglib::g_runningDialog;
  HWND hwnd = dialog.Handle();
  if (!::IsWindow(hwnd)) return 0;
  // Kept, not queued: however fast the host reports, at most one wake-up waits in the queue.
  if (!dialog.Mailbox().Put(position, target)) return 1;  // the pending wake-up takes it
  if (::PostMessageW(hwnd, dialoglib::WM_PROGRESS_REPORTS, 0, 0)) return 1;
  dialog.Mailbox().WakeFailed();  // kept for the wizard's next tick or the next report
  return 0;
}

}  // extern "C"
