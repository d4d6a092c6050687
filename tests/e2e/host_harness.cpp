/*
 * Loads the real dialoglib.dll exports once, runs each Show call on a thread of its own through
 * DialogRun, and records every callback the wizard makes into one process-wide HostLog. The
 * callbacks run on the dialog thread while the test thread reads the log, so the counters are
 * atomics and the path and hooks sit behind the log's mutex. QueueRecorder hooks the dialog
 * thread's queue and keeps what it sees in file-level state, so a new recorder drops what an
 * earlier one saw. The remaining helpers chain wizard_driver input and polling into the common
 * steps of a test.
 */
#include "host_harness.h"

#include <algorithm>

namespace e2e {

const Exports& LibraryExports() {
  // A function-local static is initialised once even when several threads ask first; the library
  // is never freed, so the pointers stay valid for the whole process.
  static const Exports exports = [] {
    Exports e;
    wchar_t path[MAX_PATH] = {};
    DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    // With no separator, find_last_of gives npos and npos + 1 wraps to 0, leaving an empty folder
    // and a bare file name.
    folder.resize(folder.find_last_of(L"\\/") + 1);
    HMODULE library = ::LoadLibraryW((folder + L"dialoglib.dll").c_str());
    // On a failed load every pointer stays null, which the tests' SetUp checks before running.
    if (!library) return e;
    e.showInstall = reinterpret_cast<ShowInstallDialogFunc>(::GetProcAddress(library, "ShowInstallDialog"));
    e.showUpdate = reinterpret_cast<ShowUpdateDialogFunc>(::GetProcAddress(library, "ShowUpdateDialog"));
    e.showUninstall = reinterpret_cast<ShowUninstallDialogFunc>(::GetProcAddress(library, "ShowUninstallDialog"));
    e.updateProgress = reinterpret_cast<UpdateProgressFunc>(::GetProcAddress(library, "UpdateProgress"));
    return e;
  }();
  return exports;
}

void HostLog::Reset() {
  // Reset also clears the hooks, so lambdas that captured a finished test's locals are not called
  // by a later dialog.
  cancels = starts = finishes = updates = uninstalls = 0;
  lastOptions = lastLaunch = -1;
  wizardShownAtStartUpdate = false;
  std::lock_guard<std::mutex> lock(mutex);
  lastPath.clear();
  onStart = nullptr;
  onCancel = nullptr;
}

std::wstring HostLog::Path() {
  std::lock_guard<std::mutex> lock(mutex);
  return lastPath;
}

HostLog& Log() {
  static HostLog log;
  return log;
}

void OnCancel() {
  ++Log().cancels;
  // The count rises before the hook runs, so code inside the hook already sees this cancel
  // counted.
  if (Log().onCancel) Log().onCancel();
}

void OnStartInstall(const wchar_t* path, int32_t options) {
  {
    std::lock_guard<std::mutex> lock(Log().mutex);
    // A null path is stored as "(null)" so a test can tell it from an empty string; it is stored
    // before starts rises, so a test that waited for starts == 1 reads it.
    Log().lastPath = path ? path : L"(null)";
  }
  Log().lastOptions = options;
  ++Log().starts;
  if (Log().onStart) Log().onStart();
}

void OnFinish(bool launch) {
  Log().lastLaunch = launch ? 1 : 0;
  ++Log().finishes;
}

void OnStartUpdate() {
  // Records whether the wizard window still exists at the moment the update starts.
  Log().wizardShownAtStartUpdate = wizard_driver::FindWizard() != nullptr;
  ++Log().updates;
  if (Log().onStart) Log().onStart();
}

void OnStartUninstall(int32_t options) {
  Log().lastOptions = options;
  ++Log().uninstalls;
  if (Log().onStart) Log().onStart();
}

DialogRun::DialogRun(std::function<int32_t()> show) {
  // The thread id is set before show runs, so ThreadId is usable while the dialog is up; returned_
  // is set after result_, so a reader that sees it true reads the final result.
  thread_ = std::thread([this, show] {
    threadId_ = ::GetCurrentThreadId();
    result_ = show();
    returned_ = true;
  });
}

DialogRun::~DialogRun() {
  if (!returned_) {
    HWND wizard = wizard_driver::FindWizard();
    // A message box of the wizard would keep it open: dismiss whatever is there, then close.
    if (HWND box = wizard ? wizard_driver::FindDialogBox(wizard) : nullptr) {
      // Both buttons are pressed so that a yes/no question is declined and an OK-only box is
      // dismissed alike.
      wizard_driver::PressDialogButton(box, IDNO);
      wizard_driver::PressDialogButton(box, IDOK);
    }
    if (wizard) ::PostMessageW(wizard, WM_CLOSE, 0, 0);  // as a host closes it, without a question
    WaitForReturn(10000);
  }
  if (returned_) {
    thread_.join();
  } else {
    thread_.detach();  // a hung dialog: the test has failed already; do not hang the suite
  }
}

HWND DialogRun::Window(DWORD timeoutMs) {
  // A cached window is reused only while it still exists; otherwise the search starts over.
  if (!window_ || !::IsWindow(window_)) {
    DWORD start = ::GetTickCount();
    // The wait also ends when Show has returned, so a call refused at once does not sit out the
    // whole timeout.
    wizard_driver::WaitUntil([&] { return (window_ = wizard_driver::FindWizard()) != nullptr || returned_; },
                             timeoutMs);
    // A person clicks what is on the screen: wait until the skin has been painted (the logo, on
    // every page) so input does not arrive before the layout.
    DWORD left = timeoutMs - std::min<DWORD>(timeoutMs, ::GetTickCount() - start);
    // A window whose logo never appeared in time is reported as null, as if none had opened.
    if (window_ && !wizard_driver::WaitUntil([&] { return wizard_driver::ShowsLogo(window_); }, left, 50)) {
      window_ = nullptr;
    }
  }
  return window_;
}

bool DialogRun::WaitForReturn(DWORD timeoutMs) {
  return wizard_driver::WaitUntil([&] { return returned_.load(); }, timeoutMs);
}

std::function<int32_t()> InstallDialog(const Exports& exports, const wchar_t* path, int32_t options,
                                       bool showFinishPage, int64_t neededBytes) {
  // The lambda owns its own copy of the text, and isNull keeps a null path passed on as null
  // rather than as an empty string.
  std::wstring copy = path ? path : L"";
  bool isNull = path == nullptr;
  return [exports, copy, isNull, options, showFinishPage, neededBytes] {
    return exports.showInstall(OnCancel, OnStartInstall, OnFinish, isNull ? nullptr : copy.c_str(), options,
                               showFinishPage, neededBytes);
  };
}

std::function<int32_t()> UpdateDialog(const Exports& exports, bool showFinishPage) {
  return [exports, showFinishPage] { return exports.showUpdate(OnStartUpdate, OnFinish, showFinishPage); };
}

std::function<int32_t()> UninstallDialog(const Exports& exports) {
  return [exports] { return exports.showUninstall(OnCancel, OnStartUninstall, OnFinish); };
}

std::wstring AnswerMessageBox(HWND wizard, int id, DWORD timeoutMs) {
  HWND box = wizard_driver::WaitForDialogBox(wizard, timeoutMs);
  if (!box) return L"";
  std::wstring text = wizard_driver::MessageBoxText(box);
  wizard_driver::PressDialogButton(box, id);
  // The box is waited out so the next step finds the wizard without it.
  wizard_driver::WaitUntil([&] { return !::IsWindow(box); }, timeoutMs);
  return text;
}

int ShownProgress(HWND wizard) {
  wizard_driver::Picture picture;
  if (!wizard_driver::CaptureClient(wizard, &picture)) return -1;
  int fill = wizard_driver::ProgressBarFill(picture);
  if (fill < 0) return -1;
  // Rounds the fill to the nearest percent of the track: with a 200-pixel track, a fill of 101
  // gives (10100 + 100) / 200 = 51.
  return (fill * 100 + wizard_driver::kProgressTrackWidth / 2) / wizard_driver::kProgressTrackWidth;
}

namespace {
// File-level because the hook procedure is static and cannot reach a QueueRecorder instance.
std::mutex g_recordMutex;
std::vector<std::pair<UINT, WPARAM>> g_recorded;
UINT g_recordFirst = 0, g_recordLast = 0;
}  // namespace

QueueRecorder::QueueRecorder(DWORD threadId, UINT first, UINT last) {
  {
    std::lock_guard<std::mutex> lock(g_recordMutex);
    g_recorded.clear();
    g_recordFirst = first;
    g_recordLast = last;
  }
  // The hook covers only the dialog thread; if it cannot be set, hook_ stays null and Seen stays
  // empty.
  hook_ = ::SetWindowsHookExW(WH_GETMESSAGE, Hook, nullptr, threadId);
}

QueueRecorder::~QueueRecorder() {
  if (hook_) ::UnhookWindowsHookEx(hook_);
}

std::vector<std::pair<UINT, WPARAM>> QueueRecorder::Seen() {
  std::lock_guard<std::mutex> lock(g_recordMutex);
  return g_recorded;
}

LRESULT CALLBACK QueueRecorder::Hook(int code, WPARAM wParam, LPARAM lParam) {
  // Only removals are counted, so a message that is peeked and later removed is recorded once; the
  // range is inclusive, so first == last records one message.
  if (code == HC_ACTION && wParam == PM_REMOVE) {
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    std::lock_guard<std::mutex> lock(g_recordMutex);
    if (msg->message >= g_recordFirst && msg->message <= g_recordLast) g_recorded.emplace_back(msg->message, msg->wParam);
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

bool ReachFinishPage(HWND wizard, const Exports& exports) {
  wizard_driver::PressKey(wizard, VK_RETURN);
  // Assumes a reset log, since it waits for exactly one start.
  if (!wizard_driver::WaitUntil([] { return Log().starts == 1; }, 5000)) return false;
  // A report of 100 of 100 ends the install, after which the finish page should come up.
  exports.updateProgress(100, 100);
  return wizard_driver::WaitUntil([&] { return wizard_driver::ShowsFinishButton(wizard); }, 5000);
}

bool NextDialogStartsAnInstall(const Exports& exports) {
  // The log is reset so starts counts only this dialog, which DialogRun's destructor closes on
  // return.
  Log().Reset();
  DialogRun run(InstallDialog(exports, L"C:\\Tessaly", 0, true));
  HWND wizard = run.Window();
  if (wizard == nullptr) return false;
  wizard_driver::Click(wizard, wizard_driver::kInstallButton);
  return wizard_driver::WaitUntil([] { return Log().starts == 1; }, 5000);
}

}  // namespace e2e
