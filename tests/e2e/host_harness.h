#pragma once
// A test host for the wizard: the exports (from the real DLL or linked in), callbacks that
// record what the wizard tells the host, and one dialog run on its own thread.
#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dialoglib.h"
#include "wizard_driver.h"

namespace e2e {

struct Exports {
  ShowInstallDialogFunc showInstall = nullptr;
  ShowUpdateDialogFunc showUpdate = nullptr;
  UpdateProgressFunc updateProgress = nullptr;
  ShowUninstallDialogFunc showUninstall = nullptr;
};

// dialoglib.dll beside the test program, loaded once with LoadLibraryW; null exports on failure.
const Exports& LibraryExports();

// What the callbacks saw. Written on the dialog thread, read by the test thread.
struct HostLog {
  std::atomic<int> cancels{0};
  std::atomic<int> starts{0};
  std::atomic<int> finishes{0};
  std::atomic<int> updates{0};
  std::atomic<int> uninstalls{0};
  std::atomic<int> lastOptions{-1};
  std::atomic<int> lastLaunch{-1};          // 0 or 1 from onFinish
  std::atomic<bool> wizardShownAtStartUpdate{false};
  std::mutex mutex;
  std::wstring lastPath;
  std::function<void()> onStart;            // extra work inside onStartInstall / onStartUpdate / onStartUninstall
  std::function<void()> onCancel;           // extra work inside onCancel

  void Reset();
  std::wstring Path();
};
HostLog& Log();

void OnCancel();
void OnStartInstall(const wchar_t* path, int32_t options);
void OnFinish(bool launch);
void OnStartUpdate();
void OnStartUninstall(int32_t options);

// One Show call on a thread of its own (the dialog thread).
class DialogRun {
 public:
  explicit DialogRun(std::function<int32_t()> show);
  ~DialogRun();  // closes a dialog that is still open (bounded) and joins the thread
  DialogRun(const DialogRun&) = delete;
  DialogRun& operator=(const DialogRun&) = delete;

  // The wizard window once it is visible, or null after timeoutMs.
  HWND Window(DWORD timeoutMs = 20000);
  bool WaitForReturn(DWORD timeoutMs);
  bool Returned() const { return returned_; }
  int32_t Result() const { return result_; }
  DWORD ThreadId() const { return threadId_; }

 private:
  std::thread thread_;
  std::atomic<bool> returned_{false};
  std::atomic<int32_t> result_{0};
  std::atomic<DWORD> threadId_{0};
  HWND window_ = nullptr;
};

// Install wizard with the recording callbacks.
std::function<int32_t()> InstallDialog(const Exports& exports, const wchar_t* path, int32_t options,
                                       bool showFinishPage, int64_t neededBytes = 350LL << 20);
std::function<int32_t()> UpdateDialog(const Exports& exports, bool showFinishPage);
std::function<int32_t()> UninstallDialog(const Exports& exports);

// Starts the install with Enter, reports 100 and waits for the finish page (the dialog must
// have been opened with a finish page); false when a step did not happen in time.
bool ReachFinishPage(HWND wizard, const Exports& exports);

// Whether, after whatever went before in the process, a new install wizard shows and a click on
// its install button starts an install.
bool NextDialogStartsAnInstall(const Exports& exports);

// Polls until the wizard's message box (owned by it) appears; returns its text and presses id.
// Returns an empty text (and presses nothing) when no box came within timeoutMs.
std::wstring AnswerMessageBox(HWND wizard, int id, DWORD timeoutMs = 5000);

// The bar's value as shown, 0 to 100, from a picture of the window; -1 when it cannot be read.
int ShownProgress(HWND wizard);

// Messages the dialog thread takes from its queue, for one message range, with their wParam.
class QueueRecorder {
 public:
  QueueRecorder(DWORD threadId, UINT first, UINT last);
  ~QueueRecorder();
  std::vector<std::pair<UINT, WPARAM>> Seen();

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
  HHOOK hook_ = nullptr;
};

}  // namespace e2e
