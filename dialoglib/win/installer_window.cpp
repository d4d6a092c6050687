#include "installer_window.h"

#include <shellapi.h>

#include "dialoglib/core/install_path.h"
#include "dialoglib/core/wizard_texts.h"
#include "kit/win/system_library.h"

namespace dialoglib {

InstallerWindow::InstallerWindow(const DialogSettings& settings)
    : updateMode(settings.updateMode),
      cancelCallback(settings.cancelCallback),
      startInstallCallback(settings.startInstallCallback),
      finishCallback(settings.finishCallback),
      installPath(settings.installPath ? settings.installPath : L""),
      options(settings.options),
      showFinishPage(settings.showFinishPage),
      neededBytes(settings.neededBytes),
      startUpdateCallback(settings.startUpdateCallback) {}

InstallerWindow::~InstallerWindow() {
  g_dialogHwnd = nullptr;
  g_dialogWindow = nullptr;
  // Ends the dialog's message loop: the Show call returns 0, or the failure that closed the window.
  ::PostQuitMessage(static_cast<int>(exitCode_));
}

const wchar_t* InstallerWindow::WindowClassName() const { return L"tessaly_installer"; }

LRESULT InstallerWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (HandleTimer(wParam)) return 0;
      break;
    case WM_PROGRESS_POS:
      ::KillTimer(Hwnd(), TIMER_STEP);
      SetProgress(static_cast<int32_t>(static_cast<uint32_t>(wParam)));
      return 0;
    case WM_PROGRESS_TARGET: {
      int32_t target = static_cast<int32_t>(static_cast<uint32_t>(wParam));
      if (target > progressTarget) {
        progressTarget = target;
        ::KillTimer(Hwnd(), TIMER_STEP);
        ::SetTimer(Hwnd(), TIMER_STEP, TIMER_STEP_INTERVAL_MS, nullptr);
      }
      return 0;
    }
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
  if (startUpdateCallback) startUpdateCallback();
}

void InstallerWindow::InitializeInstallMode() {
  if (auto* box = Find(controls::kTaskbarBox))
    box->SetSelected((options & kOptionTaskbarShortcut) != 0);
  if (auto* box = Find(controls::kStartBrowserBox))
    box->SetSelected((options & kOptionStartBrowser) != 0);
  SetControlText(controls::kPathBox.name, installPath);
  RefreshSpaceLabels();
}

std::wstring InstallerWindow::SkinFolder() const { return L"res"; }
std::wstring InstallerWindow::SkinFile() const { return L"install.xml"; }
std::wstring InstallerWindow::ErrorBoxCaption() const { return kProductName; }
int InstallerWindow::ResourceKind() const { return kit::kResourceZipResource; }
std::wstring InstallerWindow::ZipFileName() const { return L"res.zip"; }
int InstallerWindow::ResourceId() const { return 102; }

LRESULT InstallerWindow::OnDefaultKey(WPARAM key, bool& handled) {
  // One key press is one action: when Enter acted here, whatever its outcome (a rejected path,
  // a declined question), the focused control does not act on it as well.
  handled = false;
  if (key == VK_RETURN) {
    if (ending_) {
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

void InstallerWindow::DispatchClick(kit::Control* sender) {
  if (ending_) return;
  const std::wstring& name = sender->Name();
  if (name == controls::kCloseButton.name) {
    if (wizardState == Configuring) {
      if (Ask(CancelQuestionText(), MB_YESNO | MB_ICONQUESTION) == IDYES && StillConfiguring()) {
        ending_ = true;
        if (cancelCallback) cancelCallback();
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
    if (auto open = kit::SystemFunction<decltype(&::ShellExecuteW)>(L"shell32.dll", "ShellExecuteW")) {
      open(nullptr, L"open", kAgreementUrl, nullptr, nullptr, SW_SHOWNORMAL);
    }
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
  if (finishCallback) finishCallback(launch);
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
    startInstallCallback(path.c_str(), MakeInstallOptions(IsChecked(controls::kTaskbarBox.name), startBrowser));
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
  SetControlVisible(controls::kOptionsPanel.name, show);
  // A keyboard user who pressed the button keeps the focus on the one that takes its place.
  kit::Control* hidden = Find(show ? controls::kShowMoreButton : controls::kHideMoreButton);
  kit::Control* shown = Find(show ? controls::kHideMoreButton : controls::kShowMoreButton);
  bool hadFocus = hidden != nullptr && tree_.Focus() == hidden;
  if (hidden) hidden->SetVisible(false);
  if (shown) shown->SetVisible(true);
  if (hadFocus && shown) tree_.SetFocus(shown);
  Host().ResizeClientDesign(kit::Size{kWindowWidth, show ? kWindowHeightWithOptions : kWindowHeight});
}

int InstallerWindow::Ask(const std::wstring& text, UINT flags) {
  return ::MessageBoxW(Hwnd(), text.c_str(), kProductName, flags);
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

void InstallerWindow::SelectPage(int index) {
  if (auto* tab = Find(controls::kSetupTab)) tab->SelectPage(index);
}

}  // namespace dialoglib
