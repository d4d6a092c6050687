#pragma once
// The wizard window: install wizard (configuration, installing and finish pages), update dialog
// (installing and finish pages) or uninstall dialog (confirm, uninstalling and done pages), as the
// flow's table says. It owns itself from RunDialog to the kit's final message.
#include <windows.h>

#include <cstdint>
#include <string>

#include "dialoglib.h"
#include "dialoglib/core/accessible_names.h"
#include "dialoglib/core/wizard_controls.h"
#include "dialoglib/core/wizard_flow.h"
#include "kit/core/ui/container.h"
#include "kit/core/ui/label.h"
#include "kit/win/dpi_awareness.h"
#include "kit/win/skin_window.h"
#include "running_dialog.h"
#include "taskbar_button.h"

namespace dialoglib {

// Bit set 1 | 2 (taskbar shortcut) | 4 (start the browser); see MakeInstallOptions.
using InstallOptions = int32_t;

// One progress report each, as a host may post them itself: wParam carries the value,
// sign-extended; only its low 32 bits count.
constexpr UINT WM_PROGRESS_POS = WM_USER + 1;
constexpr UINT WM_PROGRESS_TARGET = WM_USER + 2;
// The wake-up of UpdateProgress: take what the running dialog's mailbox holds. At most one is queued.
constexpr UINT WM_PROGRESS_REPORTS = WM_USER + 3;

// Window timers of the wizard; the kit keeps its own ids at 0x5E00 and above.
constexpr UINT_PTR TIMER_TIP = 1;
constexpr UINT_PTR TIMER_STEP = 2;
constexpr UINT_PTR TIMER_ANNOUNCE = 3;

// Popup, visible, clipping siblings and children, caption (removed once the skin is built), system menu.
constexpr DWORD kDialogWindowStyle = 0x96C80000;

constexpr int kWindowWidth = 582;
constexpr int kWindowHeight = 362;
constexpr int kWindowHeightWithOptions = 462;

// What a Show export hands to RunDialog; lives on the export's stack for the call.
struct DialogSettings {
  const FlowTable* flow = &kInstallFlow;
  CancelInstallCallback cancelCallback = nullptr;
  StartInstallCallback startInstallCallback = nullptr;
  FinishCallback finishCallback = nullptr;
  const wchar_t* installPath = nullptr;
  InstallOptions options = 0;
  bool showFinishPage = false;
  int64_t neededBytes = 0;
  StartUpdateCallback startUpdateCallback = nullptr;
  StartUninstallCallback startUninstallCallback = nullptr;
};

class InstallerWindow : public kit::SkinWindow, private WizardEnvironment {
 public:
  // hostDpiAwareness: the awareness the dialog thread had before the wizard switched it (null
  // where nothing was switched); every call into the host runs under it. exitCode, when given,
  // receives the Show call's result as the window goes.
  explicit InstallerWindow(const DialogSettings& settings, HANDLE hostDpiAwareness = nullptr,
                           int32_t* exitCode = nullptr);
  ~InstallerWindow() override;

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
  std::wstring NameInContext(const kit::Control& control, const std::wstring& shown) const override;
  bool IsLink(const kit::Control& control) const override;
  unsigned AnnotatedStates(const kit::Control& control) const override;
  std::wstring AccessibleDescription(const kit::Control& control) const override;
  std::wstring DefaultActionName(kit::AccessibleAction action) const override;

  // What the wizard has decided so far (its page, the bar), for tools and tests that look inside.
  const WizardFlow& Flow() const { return flow_; }
  // Steps as a user or a host takes them: a click on the control of that skin name, a position
  // reported.
  void ClickControl(const wchar_t* name);
  void ReportPosition(int32_t position);

  // Text of a control of the skin; empty when the skin lacks it.
  std::wstring ControlText(const wchar_t* name) const;
  bool IsChecked(const wchar_t* name) const;

 private:
  // What the flow asks of the machine.
  DriveKind KindOfDrive(wchar_t letter) override;
  bool IsFile(const std::wstring& path) override;
  bool FreeBytes(const std::wstring& drive, uint64_t* freeBytes) override;
  bool IsBrowserRunning(const std::wstring& path) override;

  // Carries out what the flow decided, in order, as long as the window lives.
  void Apply(const Reaction& reaction);
  void Carry(const Effect& effect);
  void AskAndAnswer(Question question);
  void BrowseInstallFolder();
  void ShowMoreOptions(bool show);
  void CallHostBack(const Effect& call);
  bool TakeTimer(UINT_PTR id);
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
  // Message boxes, the folder browser and host callbacks run nested message loops, in which a
  // posted close (progress reaching 100, a system close) can destroy the window and delete this.
  bool StillAlive() const { return g_runningDialog.Window() == this; }

  CancelInstallCallback cancelCallback_;
  StartInstallCallback startInstallCallback_;
  FinishCallback finishCallback_;
  StartUpdateCallback startUpdateCallback_;
  StartUninstallCallback startUninstallCallback_;
  WizardFlow flow_;
  // The exit code of the quit message the destructor posts: 0, or the failure that closed the window.
  HRESULT exitCode_ = S_OK;
  int32_t* exitCodeOut_;
  dialoglib::WizardAnnotator annotator_;
  HANDLE hostDpiAwareness_ = nullptr;
  // The taskbar button mirrors the bar; the icons follow the window's DPI.
  TaskbarButton taskbarButton_;
  TaskbarProgress taskbar_{taskbarButton_};
  WindowIcons icons_;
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
