// The wizard's window: it turns notifications, keys, timers and the host's reports into events of
// the wizard's flow, and carries out what the flow decides.
#include "installer_window.h"

#include "dialoglib/core/wizard_focus.h"
#include "dialoglib/core/window_words.h"
#include "dialoglib/core/wizard_texts.h"
#include "open_link.h"

namespace dialoglib {

namespace {

// A null install path becomes an empty string, so the flow never sees a null path.
FlowSettings FlowSettingsOf(const DialogSettings& settings) {
  FlowSettings flow;
  flow.table = settings.flow;
  flow.installPath = settings.installPath ? settings.installPath : L"";
  flow.options = settings.options;
  flow.showFinishPage = settings.showFinishPage;
  flow.neededBytes = settings.neededBytes;
  return flow;
}

// A value outside the three timers maps to 0.
UINT_PTR TimerIdOf(FlowTimer timer) {
  switch (timer) {
    case FlowTimer::kTip: return TIMER_TIP;
    case FlowTimer::kGlide: return TIMER_STEP;
    case FlowTimer::kAnnounce: return TIMER_ANNOUNCE;
  }
  return 0;
}

}  // namespace

// The flow gets this window as its environment and the running dialog's tip dot count;
// settings.flow must not be null, because the annotator reads its kind here.
InstallerWindow::InstallerWindow(const DialogSettings& settings, HANDLE hostDpiAwareness, int32_t* exitCode)
    : cancelCallback_(settings.cancelCallback),
      startInstallCallback_(settings.startInstallCallback),
      finishCallback_(settings.finishCallback),
      startUpdateCallback_(settings.startUpdateCallback),
      startUninstallCallback_(settings.startUninstallCallback),
      flow_(FlowSettingsOf(settings), *this, g_runningDialog.TipDots()),
      exitCodeOut_(exitCode),
      annotator_(settings.flow->kind == FlowKind::kUpdate),
      hostDpiAwareness_(hostDpiAwareness) {}

// Clearing the handle, the window pointer and the mailbox makes UpdateProgress return 0 from now
// on, and makes StillAlive false for every frame of this object still on the stack.
InstallerWindow::~InstallerWindow() {
  g_runningDialog.SetHandle(nullptr);
  g_runningDialog.SetWindow(nullptr);
  g_runningDialog.Mailbox().Clear();
  // The Show call returns 0, or the failure that closed the window. The quit message ends a
  // nested loop that still runs (a message box of the wizard); the dialog's own loop ends on
  // the window's end even when a host's pump took the quit.
  if (exitCodeOut_) *exitCodeOut_ = exitCode_;
  ::PostQuitMessage(static_cast<int>(exitCode_));
}

const wchar_t* InstallerWindow::WindowClassName() const { return L"tessaly_installer"; }

LRESULT InstallerWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The created-message id is only known at run time; the check against 0 keeps an unknown id from
  // capturing WM_NULL.
  if (message == taskbarButton_.CreatedMessage() && message != 0) {
    taskbar_.ButtonCreated();
    return 0;
  }
  switch (message) {
    case WM_DPICHANGED:
      icons_.Set(Hwnd(), ResourceModule());  // sharp at the new scale; the kit rescales the rest
      break;
    case WM_DESTROY:
      taskbarButton_.Disconnect();
      break;
    case WM_TIMER:
      if (TakeTimer(wParam)) return 0;
      break;
    case WM_PROGRESS_POS:
      // Only the low 32 bits count: a wParam of all ones becomes 0xFFFFFFFF and then the position
      // -1.
      Apply(flow_.Position(static_cast<int32_t>(static_cast<uint32_t>(wParam))));
      return 0;
    case WM_PROGRESS_TARGET:
      Apply(flow_.Target(static_cast<int32_t>(static_cast<uint32_t>(wParam))));
      return 0;
    case WM_PROGRESS_REPORTS:
      // Take empties the mailbox, so the reports it held reach the flow together and only once.
      Apply(flow_.Reports(g_runningDialog.Mailbox().Take()));
      return 0;
    default:
      break;
  }
  return SkinWindow::HandleMessage(message, wParam, lParam);
}

void InstallerWindow::OnFinalMessage(HWND hwnd) {
  SkinWindow::OnFinalMessage(hwnd);
  // The window owns itself: after this line no member may be touched.
  delete this;
}

// The order matters: icons and the taskbar button are set up and the bar's value is paced first,
// and only then does the flow open with the agreement box's state as read from the skin; its
// effects show the first page.
void InstallerWindow::OnInitialize() {
  icons_.Set(Hwnd(), ResourceModule());
  taskbarButton_.Attach(Hwnd());
  // The bar's value is heard when the flow announces it, not at every step it takes.
  Host().PaceAccessibleValue(Find<kit::Progress>(flow_.Table().skin.progressBar));
  Apply(flow_.Open(IsChecked(controls::kAgreementBox.name)));
}

std::wstring InstallerWindow::SkinFolder() const { return L"res"; }
std::wstring InstallerWindow::SkinFile() const { return flow_.Table().skin.rootLayout; }
std::wstring InstallerWindow::ErrorBoxCaption() const { return kProductName; }
std::wstring InstallerWindow::ErrorBoxText() const { return kSkinLoadFailedText; }
int InstallerWindow::ResourceKind() const { return kit::kResourceZipResource; }
std::wstring InstallerWindow::ZipFileName() const { return L"res.zip"; }
int InstallerWindow::ResourceId() const { return 102; }

// Only Enter and Escape go to the flow. FocusTakesEnter tells the flow whether the focused control
// takes Enter itself, and a key the flow leaves unconsumed stays unhandled for the kit.
LRESULT InstallerWindow::OnDefaultKey(WPARAM key, bool& handled) {
  handled = false;
  if (key != VK_RETURN && key != VK_ESCAPE) return 0;
  Reaction reaction = flow_.Key(key == VK_RETURN ? FlowKey::kEnter : FlowKey::kEscape, tree_.FocusTakesEnter());
  handled = reaction.consumed;
  Apply(reaction);
  return 1;
}

LRESULT InstallerWindow::OnSysCommand(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  handled = true;
  // Alt+F4 and the system menu's Close act as the page's close button. A host's own WM_CLOSE
  // does not come this way and closes the window as before.
  if ((wParam & 0xFFF0) == SC_CLOSE) {
    Apply(flow_.SystemClose());
    return 0;
  }
  ::DefWindowProcW(Hwnd(), message, wParam, lParam);
  return 0;
}

// No custom messages are handled here; handled is false so that the kit goes on with them.
LRESULT InstallerWindow::HandleCustomMessage(UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}

// The failure is kept so that the destructor hands it to the Show call and posts it with the quit
// message.
void InstallerWindow::OnException(HRESULT failure) noexcept {
  // The kit closes the window (or fails its creation); the Show call then returns failure.
  flow_.Fail();
  exitCode_ = failure;
}

void InstallerWindow::Notify(kit::Notification& msg) {
  // Notifications without a sender are dropped. Selection changes count only from Option controls,
  // and text changes only from the path box.
  if (!msg.sender) return;
  if (msg.type == L"click") {
    Apply(flow_.Click(msg.sender->Name()));
  } else if (msg.type == L"selectchanged") {
    if (auto* box = dynamic_cast<kit::Option*>(msg.sender)) Apply(flow_.Ticked(box->Name(), box->IsSelected()));
  } else if (msg.type == L"textchanged" && msg.sender->Name() == controls::kPathBox.name) {
    Apply(flow_.PathEdited(msg.sender->GetText()));
  }
}

std::wstring InstallerWindow::AccessibleName(const kit::Control* control) const {
  return annotator_.AccessibleName(control);
}

std::wstring InstallerWindow::NameInContext(const kit::Control& control, const std::wstring& shown) const {
  return annotator_.NameInContext(control, shown);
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

void InstallerWindow::ClickControl(const wchar_t* name) { Apply(flow_.Click(name)); }

void InstallerWindow::ReportPosition(int32_t position) { Apply(flow_.Position(position)); }

bool InstallerWindow::IsBrowserRunning(const std::wstring& path) { return dialoglib::IsBrowserRunning(path); }

// Effects run in order. Any of them (a message box, the folder browser, a host callback) may run a
// nested loop that destroys the window and deletes this, so aliveness is checked before each one
// and the rest are dropped.
void InstallerWindow::Apply(const Reaction& reaction) {
  for (const Effect& effect : reaction.effects) {
    if (!StillAlive()) return;
    Carry(effect);
  }
}

void InstallerWindow::Carry(const Effect& effect) {
  switch (effect.kind) {
    case Effect::kShowPage:
      // A set flag means the page is already shown and only the focus moves. Otherwise the page is
      // selected, and the taskbar takes the flow's position on the progress page or the finished
      // state on the finish page.
      if (effect.flag) {
        FocusPageTarget(tree_, static_cast<int>(effect.page), flow_.Table().skin);
      } else {
        ShowWizardPage(tree_, static_cast<int>(effect.page), flow_.Table().skin);
        if (effect.page == WizardPage::kProgress) taskbar_.Progress(flow_.ProgressPosition());
        if (effect.page == WizardPage::kFinish) taskbar_.Finished();
      }
      break;
    case Effect::kSetVisible:
      if (auto* control = Find<kit::Control>(effect.control)) control->SetVisible(effect.flag);
      break;
    case Effect::kSetEnabled:
      if (auto* control = Find<kit::Control>(effect.control)) control->SetEnabled(effect.flag);
      break;
    case Effect::kSetChecked:
      if (auto* box = Find<kit::Option>(effect.control)) box->SetSelected(effect.flag);
      break;
    case Effect::kSetText:
      if (auto* control = Find<kit::Control>(effect.control)) control->SetText(effect.text);
      break;
    case Effect::kSetProgress:
      if (auto* bar = Find<kit::Progress>(effect.control)) bar->SetValue(effect.value);
      // The taskbar follows the value even when the skin lacks the bar.
      taskbar_.Progress(effect.value);
      break;
    case Effect::kShowOptions:
      ShowMoreOptions(effect.flag);
      break;
    case Effect::kAsk:
      AskAndAnswer(effect.question);
      break;
    case Effect::kCallHost:
      CallHostBack(effect);
      break;
    case Effect::kOpenTerms:
      OpenLink(kAgreementUrl, ProcessElevation());
      break;
    case Effect::kBrowseFolder:
      BrowseInstallFolder();
      break;
    case Effect::kArmTimer:
      ::SetTimer(Hwnd(), TimerIdOf(effect.timer), static_cast<UINT>(effect.value), nullptr);
      break;
    case Effect::kDisarmTimer:
      ::KillTimer(Hwnd(), TimerIdOf(effect.timer));
      break;
    case Effect::kAnnounceProgress:
      Host().AnnounceAccessibleValues();
      break;
    case Effect::kRaiseWindow:
      ::SetWindowPos(Hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      break;
    case Effect::kClose:
      CloseDialog();
      break;
  }
}

void InstallerWindow::AskAndAnswer(Question question) {
  // Yes and OK both count as consent, so the invalid-path notice always answers true.
  // MB_DEFBUTTON2 makes No the default, so Enter does not confirm a cancel or a low-space install.
  int answer = IDOK;
  switch (question) {
    case Question::kCancel:
      answer = Ask(CancelQuestionText(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
      break;
    case Question::kInvalidPath:
      answer = Ask(kInvalidPathMessage, MB_OK);
      break;
    case Question::kLowSpace:
      answer = Ask(kLowSpaceQuestion, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
      break;
    case Question::kBrowserRunning:
      answer = Ask(BrowserRunningQuestionText(), MB_YESNO | MB_ICONQUESTION);
      break;
  }
  if (StillAlive()) Apply(flow_.Answer(question, answer == IDYES || answer == IDOK));
}

// A null callback is skipped, but the flow is still told that the host returned, so the flow moves
// on whether the host was called or not. The path text belongs to the effect and lives through the
// synchronous call.
void InstallerWindow::CallHostBack(const Effect& call) {
  switch (call.call) {
    case HostCall::kCancel:
      if (cancelCallback_) CallHost([&] { cancelCallback_(); });
      break;
    case HostCall::kStartInstall:
      if (startInstallCallback_) CallHost([&] { startInstallCallback_(call.text.c_str(), call.value); });
      break;
    case HostCall::kStartUpdate:
      if (startUpdateCallback_) CallHost([&] { startUpdateCallback_(); });
      break;
    case HostCall::kStartUninstall:
      if (startUninstallCallback_) CallHost([&] { startUninstallCallback_(call.value); });
      break;
    case HostCall::kFinish:
      if (finishCallback_) CallHost([&] { finishCallback_(call.flag); });
      break;
  }
  if (StillAlive()) Apply(flow_.HostReturned(call.call));
}

// Returns true when the tick is used up here; a false result passes it on to the kit.
bool InstallerWindow::TakeTimer(UINT_PTR id) {
  // The wake-up of the reports is a posted message, which a full queue can refuse: each tick
  // takes whatever is still waiting.
  Apply(flow_.Reports(g_runningDialog.Mailbox().Take()));
  if (!StillAlive()) return true;
  if (id == TIMER_STEP) {
    Apply(flow_.Tick(FlowTimer::kGlide));
    return false;  // the kit sees the tick as well
  }
  if (id == TIMER_TIP) {
    Apply(flow_.Tick(FlowTimer::kTip));
    return true;
  }
  if (id == TIMER_ANNOUNCE) {
    Apply(flow_.Tick(FlowTimer::kAnnounce));
    return true;
  }
  // Ids other than the wizard's three belong to the kit.
  return false;
}

void InstallerWindow::ShowMoreOptions(bool show) {
  ShowOptionsPanel(tree_, show);
  // The panel is switched first, then the design height changes by 100, from 362 to 462 or back.
  Host().ResizeClientDesign(kit::Size{kWindowWidth, show ? kWindowHeightWithOptions : kWindowHeight});
}

int InstallerWindow::Ask(const std::wstring& text, UINT flags) {
  tree_.BeginModal();
  int answer = ::MessageBoxW(Hwnd(), text.c_str(), kProductName, flags);
  // Ending the modal state touches tree_, a member, so it is skipped when the box's nested loop
  // has deleted the window.
  if (StillAlive()) tree_.EndModal();
  return answer;
}

std::wstring InstallerWindow::ControlText(const wchar_t* name) const {
  auto* control = Find<kit::Control>(name);
  // A control missing from the skin, or of another class, gives an empty text here and false in
  // IsChecked.
  return control ? control->GetText() : std::wstring();
}

bool InstallerWindow::IsChecked(const wchar_t* name) const {
  auto* box = Find<kit::Option>(name);
  return box && box->IsSelected();
}

}  // namespace dialoglib
