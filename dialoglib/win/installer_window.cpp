// The wizard window: its pages, its controls' events and its calls to the host.
#include "installer_window.h"

#include "dialoglib/core/install_path.h"
#include "dialoglib/core/wizard_focus.h"
#include "dialoglib/core/window_words.h"
#include "dialoglib/core/wizard_texts.h"
#include "open_link.h"

namespace dialoglib {

InstallerWindow::InstallerWindow(const DialogSettings& settings, HANDLE hostDpiAwareness, int32_t* exitCode)
    : updateMode(settings.updateMode),
      cancelCallback(settings.cancelCallback),
      startInstallCallback(settings.startInstallCallback),
      finishCallback(settings.finishCallback),
      installPath(settings.installPath ? settings.installPath : L""),
      options(settings.options),
      showFinishPage(settings.showFinishPage),
      neededBytes(settings.neededBytes),
      startUpdateCallback(settings.startUpdateCallback),
      exitCodeOut_(exitCode),
      hostDpiAwareness_(hostDpiAwareness) {}

InstallerWindow::~InstallerWindow() {
  g_dialogHwnd = nullptr;
  g_dialogWindow = nullptr;
  g_progressMailbox.Clear();
  // The Show call returns 0, or the failure that closed the window. The quit message ends a
  // nested loop that still runs (a message box of the wizard); the dialog's own loop ends on
  // the window's end even when a host's pump took the quit.
  if (exitCodeOut_) *exitCodeOut_ = exitCode_;
  ::PostQuitMessage(static_cast<int>(exitCode_));
}

const wchar_t* InstallerWindow::WindowClassName() const { return L"tessaly_installer"; }

LRESULT InstallerWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (HandleTimer(wParam)) return 0;
      break;
    case WM_PROGRESS_POS:
      TakePosition(static_cast<int32_t>(static_cast<uint32_t>(wParam)));
      return 0;
    case WM_PROGRESS_TARGET:
      RaiseTarget(static_cast<int32_t>(static_cast<uint32_t>(wParam)), true);
      return 0;
    case WM_PROGRESS_REPORTS:
      TakeReports();
      return 0;
    default:
      break;
  }
  LRESULT result = SkinWindow::HandleMessage(message, wParam, lParam);
  // Typing anywhere may have changed the path; the label follows every key release.
  // (WM_NCDESTROY deletes this inside the base handling, so only WM_KEYUP may touch members.)
  if (message == WM_KEYUP) RefreshSpaceLabels();
  return result;
}

void InstallerWindow::OnFinalMessage(HWND hwnd) {
  SkinWindow::OnFinalMessage(hwnd);
  delete this;
}

void InstallerWindow::OnInitialize() {
  if (updateMode) {
    InitializeUpdateMode();
  } else {
    InitializeInstallMode();
  }
}

void InstallerWindow::InitializeUpdateMode() {
  wizardState = Installing;
  SetControlVisible(controls::kCloseButton.name, false);
  SelectPage(1);
  ::SetTimer(Hwnd(), TIMER_TIP, TIMER_TIP_INTERVAL_MS, nullptr);
  if (startUpdateCallback) CallHost([&] { startUpdateCallback(); });
}

void InstallerWindow::InitializeInstallMode() {
  if (auto* box = Find(controls::kTaskbarBox))
    box->SetSelected((options & kOptionTaskbarShortcut) != 0);
  if (auto* box = Find(controls::kStartBrowserBox))
    box->SetSelected((options & kOptionStartBrowser) != 0);
  SetControlText(controls::kPathBox.name, installPath);
  RefreshSpaceLabels();
  FocusPageTarget(tree_, 0);  // the default button, as a native dialog opens
}

std::wstring InstallerWindow::SkinFolder() const { return L"res"; }
std::wstring InstallerWindow::SkinFile() const { return L"install.xml"; }
std::wstring InstallerWindow::ErrorBoxCaption() const { return kProductName; }
std::wstring InstallerWindow::ErrorBoxText() const { return kSkinLoadFailedText; }
int InstallerWindow::ResourceKind() const { return kit::kResourceZipResource; }
std::wstring InstallerWindow::ZipFileName() const { return L"res.zip"; }
int InstallerWindow::ResourceId() const { return 102; }

LRESULT InstallerWindow::OnDefaultKey(WPARAM key, bool& handled) {
  // One key press is one action: when Enter acted here, whatever its outcome (a rejected path,
  // a declined question), the focused control does not act on it as well.
  handled = false;
  if (key == VK_RETURN) {
    if (tree_.FocusTakesEnter()) {
      // A focused button or link acts on Enter itself, as in native dialogs: "关闭" asks its
      // question, the link opens the terms, the options toggle opens or closes the panel.
    } else if (ending_) {
      // The dialog is closing: Enter asks and answers nothing more.
    } else if (wizardState == Configuring) {
      handled = true;
      StartInstall();  // even with the agreement unticked and the install button disabled
    } else if (wizardState == Finished) {
      handled = true;
      FinishAndClose(true);
    }
    return 1;
  }
  return key == VK_ESCAPE ? 1 : 0;
}

LRESULT InstallerWindow::OnSysCommand(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  // The system's own treatment: Alt+F4 closes in any state, without a question or callback.
  ::DefWindowProcW(Hwnd(), message, wParam, lParam);
  handled = true;
  return 0;
}

LRESULT InstallerWindow::HandleCustomMessage(UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}

void InstallerWindow::OnException(HRESULT failure) noexcept {
  // The kit closes the window (or fails its creation); the Show call then returns failure.
  ending_ = true;
  exitCode_ = failure;
}

void InstallerWindow::Notify(kit::Notification& msg) {
  if (!msg.sender) return;
  if (msg.type == L"click") {
    DispatchClick(msg.sender);
  } else if (msg.type == L"selectchanged" && msg.sender->Name() == controls::kAgreementBox.name) {
    if (auto* agreement = dynamic_cast<kit::Option*>(msg.sender)) {
      if (auto* install = Find(controls::kInstallButton)) install->SetEnabled(agreement->IsSelected());
    }
  } else if (msg.type == L"textchanged" && msg.sender->Name() == controls::kPathBox.name) {
    RefreshSpaceLabels();
  }
}

std::wstring InstallerWindow::AccessibleName(const kit::Control* control) const {
  return annotator_.AccessibleName(control);
}

bool InstallerWindow::IsLink(const kit::Control& control) const { return annotator_.IsLink(control); }

unsigned InstallerWindow::AnnotatedStates(const kit::Control& control) const {
  return annotator_.AnnotatedStates(control);
}

std::wstring InstallerWindow::AccessibleDescription(const kit::Control& control) const {
  return annotator_.AccessibleDescription(control);
}

std::wstring InstallerWindow::DefaultActionName(kit::AccessibleAction action) const {
  return annotator_.DefaultActionName(action);
}

void InstallerWindow::DispatchClick(kit::Control* sender) {
  if (ending_) return;
  const std::wstring& name = sender->Name();
  if (name == controls::kCloseButton.name) {
    if (wizardState == Configuring) {
      if (Ask(CancelQuestionText(), MB_YESNO | MB_ICONQUESTION) == IDYES && StillConfiguring()) {
        ending_ = true;
        if (cancelCallback) CallHost([&] { cancelCallback(); });
        CloseDialog();
      }
    } else if (wizardState == Finished) {
      FinishAndClose(false);
    }
  } else if (name == controls::kShowMoreButton.name) {
    ShowMoreOptions(true);
  } else if (name == controls::kHideMoreButton.name) {
    ShowMoreOptions(false);
  } else if (name == controls::kTermsLink.name) {
    OpenLink(kAgreementUrl, ProcessElevation());
  } else if (name == controls::kSelectDirButton.name) {
    BrowseInstallFolder();
  } else if (name == controls::kInstallButton.name) {
    StartInstall();
  } else if (name == controls::kFinishButton.name) {
    FinishAndClose(true);
  }
}

void InstallerWindow::FinishAndClose(bool launch) {
  // The close is posted, not done: a click queued behind the answer, or one handled while the
  // host's callback pumps messages, would otherwise report a second, contradicting answer.
  if (ending_) return;
  ending_ = true;
  if (finishCallback) CallHost([&] { finishCallback(launch); });
  CloseDialog();
}

void InstallerWindow::StartInstall() {
  std::wstring path = ControlText(controls::kPathBox.name);
  if (!ValidateInstallPath(path, &path)) {
    Ask(kInvalidPathMessage, MB_OK);
    return;
  }
  if (IsBrowserRunning(path)) {
    int answer = Ask(BrowserRunningQuestionText(), MB_YESNO | MB_ICONQUESTION);
    if (answer != IDYES || !StillConfiguring()) return;
  }

  EnterInstalling();
  bool startBrowser = IsChecked(controls::kStartBrowserBox.name);
  // A user who asked for the browser to start gets no finish page: the window closes at 100.
  // Decided before the host is called, since a host that pumps messages in its callback may
  // report 100 before it returns.
  showFinishPage = !startBrowser;
  if (startInstallCallback) {
    const InstallOptions chosen = MakeInstallOptions(IsChecked(controls::kTaskbarBox.name), startBrowser);
    CallHost([&] { startInstallCallback(path.c_str(), chosen); });
  }
}

void InstallerWindow::EnterInstalling() {
  wizardState = Installing;
  ShowMoreOptions(false);
  SetControlVisible(controls::kCloseButton.name, false);
  SelectPage(1);
  ::SetTimer(Hwnd(), TIMER_TIP, TIMER_TIP_INTERVAL_MS, nullptr);
}

void InstallerWindow::ShowMoreOptions(bool show) {
  // A keyboard user who pressed the button keeps the focus on the one that takes its place; one
  // whose focus was in the panel that closes finds it there too.
  kit::Control* hidden = Find(show ? controls::kShowMoreButton : controls::kHideMoreButton);
  kit::Control* shown = Find(show ? controls::kHideMoreButton : controls::kShowMoreButton);
  auto* panel = Find(controls::kOptionsPanel);
  bool hadFocus = false;
  for (kit::Control* c = tree_.Focus(); c != nullptr && !hadFocus; c = c->Parent())
    hadFocus = c == hidden || (!show && c == panel);
  SetControlVisible(controls::kOptionsPanel.name, show);
  if (hidden) hidden->SetVisible(false);
  if (shown) shown->SetVisible(true);
  if (hadFocus && shown) tree_.SetFocus(shown);
  Host().ResizeClientDesign(kit::Size{kWindowWidth, show ? kWindowHeightWithOptions : kWindowHeight});
}

int InstallerWindow::Ask(const std::wstring& text, UINT flags) {
  tree_.BeginModal();
  int answer = ::MessageBoxW(Hwnd(), text.c_str(), kProductName, flags);
  if (StillAlive()) tree_.EndModal();
  return answer;
}

std::wstring InstallerWindow::ControlText(const wchar_t* name) const {
  auto* control = Find<kit::Control>(name);
  return control ? control->GetText() : std::wstring();
}

void InstallerWindow::SetControlText(const wchar_t* name, const std::wstring& text) {
  if (auto* control = Find<kit::Control>(name)) control->SetText(text);
}

void InstallerWindow::SetControlVisible(const wchar_t* name, bool visible) {
  if (auto* control = Find<kit::Control>(name)) control->SetVisible(visible);
}

bool InstallerWindow::IsChecked(const wchar_t* name) const {
  auto* box = Find<kit::Option>(name);
  return box && box->IsSelected();
}

void InstallerWindow::SelectPage(int index) { ShowWizardPage(tree_, index); }

}  // namespace dialoglib
