#pragma once
// The wizard window: install wizard (configuration, installing and finish pages) or update dialog
// (installing and finish pages). It owns itself from RunDialog to the kit's final message.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "dialoglib.h"
#include "dialoglib/core/accessible_names.h"
#include "dialoglib/core/progress_mailbox.h"
#include "dialoglib/core/wizard_controls.h"
#include "kit/core/ui/container.h"
#include "kit/core/ui/label.h"
#include "kit/win/dpi_awareness.h"
#include "kit/win/skin_window.h"

namespace dialoglib {

enum WizardState : int32_t { Configuring = 0, Installing = 1, Finished = 2 };

// Bit set 1 | 2 (taskbar shortcut) | 4 (start the browser); see MakeInstallOptions.
using InstallOptions = int32_t;

// One progress report each, as a host may post them itself: wParam carries the value,
// sign-extended; only its low 32 bits count.
constexpr UINT WM_PROGRESS_POS = WM_USER + 1;
constexpr UINT WM_PROGRESS_TARGET = WM_USER + 2;
// The wake-up of UpdateProgress: take what g_progressMailbox holds. At most one is queued.
constexpr UINT WM_PROGRESS_REPORTS = WM_USER + 3;

// Window timers of the wizard; the kit keeps its own ids at 0x5E00 and above.
constexpr UINT_PTR TIMER_TIP = 1;
constexpr UINT TIMER_TIP_INTERVAL_MS = 1000;
constexpr UINT_PTR TIMER_STEP = 2;
constexpr UINT TIMER_STEP_INTERVAL_MS = 200;

// Popup, visible, clipping siblings and children, caption (removed once the skin is built), system menu.
constexpr DWORD kDialogWindowStyle = 0x96C80000;

constexpr int kWindowWidth = 582;
constexpr int kWindowHeight = 362;
constexpr int kWindowHeightWithOptions = 462;

// What a Show export hands to RunDialog; lives on the export's stack for the call.
struct DialogSettings {
  bool updateMode = false;
  CancelInstallCallback cancelCallback = nullptr;
  StartInstallCallback startInstallCallback = nullptr;
  FinishCallback finishCallback = nullptr;
  const wchar_t* installPath = nullptr;
  InstallOptions options = 0;
  bool showFinishPage = false;
  int64_t neededBytes = 0;
  StartUpdateCallback startUpdateCallback = nullptr;
};

class InstallerWindow;
extern InstallerWindow* g_dialogWindow;

class InstallerWindow : public kit::SkinWindow {
 public:
  // hostDpiAwareness: the awareness the dialog thread had before the wizard switched it (null
  // where nothing was switched); every call into the host runs under it. exitCode, when given,
  // receives the Show call's result as the window goes.
  explicit InstallerWindow(const DialogSettings& settings, HANDLE hostDpiAwareness = nullptr,
                           int32_t* exitCode = nullptr);
  ~InstallerWindow() override;

  bool updateMode;
  CancelInstallCallback cancelCallback;
  StartInstallCallback startInstallCallback;
  FinishCallback finishCallback;
  std::wstring installPath;
  InstallOptions options;
  bool showFinishPage;
  int64_t neededBytes;
  StartUpdateCallback startUpdateCallback;
  WizardState wizardState = Configuring;
  int32_t progressPos = 0;
  int32_t progressTarget = 0;

  // Hooks of the kit's window base, in the base's order.
  const wchar_t* WindowClassName() const override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND hwnd) override;
  void OnInitialize() override;
  std::wstring SkinFolder() const override;
  std::wstring SkinFile() const override;
  std::wstring ErrorBoxCaption() const override;
  std::wstring ErrorBoxText() const override;
  LRESULT OnDefaultKey(WPARAM key, bool& handled) override;
  int ResourceKind() const override;
  std::wstring ZipFileName() const override;
  int ResourceId() const override;
  LRESULT OnSysCommand(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
  LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
  void OnException(HRESULT failure) noexcept override;
  void Notify(kit::Notification& msg) override;
  std::wstring AccessibleName(const kit::Control* control) const override;
  bool IsLink(const kit::Control& control) const override;
  unsigned AnnotatedStates(const kit::Control& control) const override;
  std::wstring AccessibleDescription(const kit::Control& control) const override;
  std::wstring DefaultActionName(kit::AccessibleAction action) const override;

  // Page flow.
  void DispatchClick(kit::Control* sender);
  void StartInstall();
  void ShowMoreOptions(bool show);

  // Progress.
  bool HandleTimer(UINT_PTR id);
  void SetProgress(int32_t value);
  void TakePosition(int32_t position);
  void RaiseTarget(int32_t target, bool glide);
  void TakeReports();

  // Install location.
  void RefreshSpaceLabels();
  void BrowseInstallFolder();

  // Text of a control of the skin; empty when the skin lacks it.
  std::wstring ControlText(const wchar_t* name) const;
  bool IsChecked(const wchar_t* name) const;

 private:
  void InitializeInstallMode();
  void InitializeUpdateMode();
  void EnterInstalling();
  void FinishAndClose(bool launch);
  int Ask(const std::wstring& text, UINT flags);
  // A call into the host (its callbacks): the host sees the DPI metrics, and makes the windows,
  // of the awareness it chose, not the wizard's.
  template <class Call>
  void CallHost(Call&& call);
  template <class T>
  T* Find(const wchar_t* name) const;
  // A bound control of the class the wizard's table gives it.
  template <class T>
  T* Find(const BoundControl<T>& control) const {
    return Find<T>(control.name);
  }
  void SetControlText(const wchar_t* name, const std::wstring& text);
  void SetControlVisible(const wchar_t* name, bool visible);
  // Shows a page with the focus on its target.
  void SelectPage(int index);
  // Message boxes, the folder browser and host callbacks run nested message loops, in which a
  // posted close (progress reaching 100, a system close) can destroy the window and delete this.
  bool StillAlive() const { return g_dialogWindow == this; }
  // After a nested loop inside a step of the configuration page: whether the step may go on.
  // Meanwhile the window may have gone, the dialog's end been decided, or the page been left.
  bool StillConfiguring() const { return StillAlive() && !ending_ && wizardState == Configuring; }

  // The dialog's end is decided (the cancel confirmed, the finish page answered, or an exception
  // caught) and the close posted: from here on no callback runs and no question is asked, even
  // while a host callback pumps messages.
  bool ending_ = false;
  // The exit code of the quit message the destructor posts: 0, or the failure that closed the window.
  HRESULT exitCode_ = S_OK;
  int32_t* exitCodeOut_;
  dialoglib::WizardAnnotator annotator_{updateMode};
  HANDLE hostDpiAwareness_ = nullptr;
};

template <class Call>
void InstallerWindow::CallHost(Call&& call) {
  kit::ThreadDpiAwarenessScope hostAwareness(hostDpiAwareness_);
  call();
}

template <class T>
T* InstallerWindow::Find(const wchar_t* name) const {
  // A control missing from the skin, or of another class, makes the step that needs it a no-op.
  return dynamic_cast<T*>(tree_.FindControl(name));
}

// The one dialog of the process (g_dialogWindow, declared above, is touched only by the dialog
// thread); g_dialogHwnd is also read by UpdateProgress on other threads, hence atomic.
extern std::atomic<HWND> g_dialogHwnd;
// Progress reports on their way from UpdateProgress to the dialog.
extern ProgressMailbox g_progressMailbox;
// Dots of the progress tip, 0..3; process-wide so a later dialog continues the cycle.
extern int32_t g_tipDotCount;

// Creates window (a new object) as the process's one dialog window, not yet shown. Null when it
// could not be created: the object is gone then and failure says why.
HWND CreateDialogWindow(InstallerWindow* window, HRESULT& failure);
// Runs one dialog on the calling thread: 0 when a window was shown and has closed, a negative
// HRESULT when COM or the window could not be set up.
int32_t RunDialog(const DialogSettings& settings);
// Asks the current wizard window to close (WM_CLOSE, wParam 1), on a path that needs no free
// room in the message queue; does nothing without one. Dialog thread only.
void CloseDialog();
// Whether a browser installed under the validated path holds its running event right now.
bool IsBrowserRunning(const std::wstring& installPath);

}  // namespace dialoglib
