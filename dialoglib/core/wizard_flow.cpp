#include "dialoglib/core/wizard_flow.h"

#include <algorithm>

#include "dialoglib/core/install_path.h"
#include "dialoglib/core/uninstall_controls.h"
#include "dialoglib/core/wizard_controls.h"
#include "dialoglib/core/wizard_texts.h"

namespace dialoglib {

const FlowSkin kWizardSkin{L"install.xml",
                           controls::kSetupTab.name,
                           {controls::kInstallButton.name, controls::kProgressBar.name, controls::kFinishButton.name},
                           controls::kCloseButton.name,
                           controls::kInstallButton.name,
                           nullptr,
                           controls::kFinishButton.name,
                           controls::kProgressBar.name,
                           nullptr,
                           controls::kProgressTip.name};

const FlowSkin kUninstallSkin{
    uninstall_controls::kRootLayout,
    uninstall_controls::kPageTab.name,
    {uninstall_controls::kUninstallButton.name, uninstall_controls::kProgressBar.name,
     uninstall_controls::kDoneButton.name},
    uninstall_controls::kCloseButton.name,
    uninstall_controls::kUninstallButton.name,
    uninstall_controls::kCancelButton.name,
    uninstall_controls::kDoneButton.name,
    uninstall_controls::kProgressBar.name,
    uninstall_controls::kProgressPercent.name,
    uninstall_controls::kProgressTip.name};

const FlowTable kInstallFlow{FlowKind::kInstall, WizardPage::kConfiguration, false, kInstallTipWords, kWizardSkin};
const FlowTable kUpdateFlow{FlowKind::kUpdate, WizardPage::kProgress, true, kUpdateTipWords, kWizardSkin};
const FlowTable kUninstallFlow{FlowKind::kUninstall, WizardPage::kConfiguration, false, kUninstallTipWords,
                               kUninstallSkin};

bool Effect::operator==(const Effect& o) const {
  auto same = [](const wchar_t* a, const wchar_t* b) {
    return a == b || (a != nullptr && b != nullptr && std::wstring(a) == b);
  };
  return kind == o.kind && same(control, o.control) && page == o.page && flag == o.flag && value == o.value &&
         text == o.text && question == o.question && call == o.call && timer == o.timer;
}

namespace {

Effect Make(Effect::Kind kind) {
  Effect e{};
  e.kind = kind;
  return e;
}

Effect ForControl(Effect::Kind kind, const wchar_t* control, bool flag) {
  Effect e = Make(kind);
  e.control = control;
  e.flag = flag;
  return e;
}

Effect Text(const wchar_t* control, std::wstring text) {
  Effect e = Make(Effect::kSetText);
  e.control = control;
  e.text = std::move(text);
  return e;
}

Effect ShowPage(WizardPage page) {
  Effect e = Make(Effect::kShowPage);
  e.page = page;
  return e;
}

Effect Timer(Effect::Kind kind, FlowTimer timer, int periodMs = 0) {
  Effect e = Make(kind);
  e.timer = timer;
  e.value = periodMs;
  return e;
}

Effect Call(HostCall call) {
  Effect e = Make(Effect::kCallHost);
  e.call = call;
  return e;
}

Effect ShowOptions(bool show) {
  Effect e = Make(Effect::kShowOptions);
  e.flag = show;
  return e;
}

}  // namespace

WizardFlow::WizardFlow(const FlowSettings& settings, WizardEnvironment& environment, int& tipDots)
    : table_(*settings.table),
      environment_(environment),
      tipDots_(tipDots),
      options_(settings.options),
      // The uninstall dialog always says that it is done.
      showFinishPage_(settings.showFinishPage || settings.table->kind == FlowKind::kUninstall),
      neededBytes_(settings.neededBytes),
      initialPath_(settings.installPath),
      page_(settings.table->firstPage) {}

Reaction WizardFlow::Open(bool agreementTicked) {
  Reaction r;
  agreement_ = agreementTicked;
  const FlowSkin& skin = table_.skin;
  if (table_.firstPage != WizardPage::kConfiguration) {
    r.effects.push_back(ForControl(Effect::kSetVisible, skin.closeButton, false));
    r.effects.push_back(ShowPage(page_));
    r.effects.push_back(Timer(Effect::kArmTimer, FlowTimer::kTip, kTipIntervalMs));
    if (table_.startsOnOpen) r.effects.push_back(Call(HostCall::kStartUpdate));
    return r;
  }
  // The focus on the default button, as a native dialog opens; the page is already the first.
  Effect focus = ShowPage(page_);
  focus.flag = true;  // focus only
  if (table_.kind == FlowKind::kUninstall) {
    // Unticked whatever a skin says: the browsing data goes only when the user asks for it.
    r.effects.push_back(ForControl(Effect::kSetChecked, uninstall_controls::kDeleteUserDataBox.name, false));
    r.effects.push_back(focus);
    return r;
  }
  taskbar_ = (options_ & kOptionTaskbarShortcut) != 0;
  startBrowser_ = (options_ & kOptionStartBrowser) != 0;
  r.effects.push_back(ForControl(Effect::kSetChecked, controls::kTaskbarBox.name, taskbar_));
  r.effects.push_back(ForControl(Effect::kSetChecked, controls::kStartBrowserBox.name, startBrowser_));
  path_ = initialPath_;
  r.effects.push_back(Text(controls::kPathBox.name, path_));
  RefreshSpaceLabels(r);
  r.effects.push_back(focus);
  return r;
}

Reaction WizardFlow::Click(const std::wstring& name) {
  Reaction r;
  if (ending_ || waiting_) return r;
  const FlowSkin& skin = table_.skin;
  if (name == skin.closeButton) {
    CloseRequested(r);
  } else if (skin.cancelButton != nullptr && name == skin.cancelButton) {
    if (page_ == WizardPage::kConfiguration) GiveUp(r);
  } else if (name == skin.startButton) {
    StartDefault(r);
  } else if (name == skin.finishButton) {
    if (page_ == WizardPage::kFinish) FinishAndClose(r, table_.kind != FlowKind::kUninstall);
  } else if (table_.kind == FlowKind::kUninstall) {
    return r;  // the install wizard's controls are not in the uninstall skin
  } else if (name == controls::kShowMoreButton.name || name == controls::kHideMoreButton.name) {
    if (page_ != WizardPage::kConfiguration) return r;
    optionsShown_ = name == controls::kShowMoreButton.name;
    r.effects.push_back(ShowOptions(optionsShown_));
  } else if (name == controls::kTermsLink.name) {
    r.effects.push_back(Make(Effect::kOpenTerms));
  } else if (name == controls::kSelectDirButton.name) {
    waiting_ = true;
    r.effects.push_back(Make(Effect::kBrowseFolder));
  }
  return r;
}

Reaction WizardFlow::Key(FlowKey key, bool focusTakesEnter) {
  Reaction r;
  // Once the dialog is closing, or while a question is open, keys ask and answer nothing more.
  if (ending_ || waiting_) return r;
  if (key == FlowKey::kEscape) {
    // The page's close button, as a native dialog's Cancel: used up wherever it acts.
    CloseRequested(r);
    r.consumed = !r.effects.empty();
    return r;
  }
  // A focused button or link acts on Enter itself, as in native dialogs: "关闭" asks its question,
  // the link opens the terms, the options toggle opens or closes the panel.
  if (focusTakesEnter) return r;
  // One key press is one action: when Enter acted here, whatever its outcome (a rejected path, a
  // declined question), the focused control does not act on it as well.
  if (page_ == WizardPage::kConfiguration) {
    r.consumed = true;
    StartDefault(r);
  } else if (page_ == WizardPage::kFinish) {
    r.consumed = true;
    FinishAndClose(r, table_.kind != FlowKind::kUninstall);
  }
  return r;
}

Reaction WizardFlow::SystemClose() {
  Reaction r;
  if (!ending_ && !waiting_) CloseRequested(r);
  return r;
}

void WizardFlow::CloseRequested(Reaction& r) {
  // What the page's close button does; while installing there is none, and nothing happens.
  if (page_ == WizardPage::kConfiguration) {
    // Before an uninstallation nothing has started: giving up needs no question.
    if (table_.kind == FlowKind::kUninstall) {
      GiveUp(r);
    } else {
      Ask(r, Question::kCancel);
    }
  } else if (page_ == WizardPage::kFinish) {
    FinishAndClose(r, false);
  }
}

void WizardFlow::GiveUp(Reaction& r) {
  ending_ = true;
  r.effects.push_back(Call(HostCall::kCancel));
  r.effects.push_back(Make(Effect::kClose));
}

void WizardFlow::Ask(Reaction& r, Question question) {
  waiting_ = true;
  Effect e = Make(Effect::kAsk);
  e.question = question;
  r.effects.push_back(e);
}

Reaction WizardFlow::Ticked(const std::wstring& name, bool ticked) {
  Reaction r;
  if (name == controls::kAgreementBox.name) {
    agreement_ = ticked;
    r.effects.push_back(ForControl(Effect::kSetEnabled, controls::kInstallButton.name, ticked));
  } else if (name == controls::kTaskbarBox.name) {
    taskbar_ = ticked;
  } else if (name == controls::kStartBrowserBox.name) {
    startBrowser_ = ticked;
  } else if (name == uninstall_controls::kDeleteUserDataBox.name) {
    deleteUserData_ = ticked;
  }
  return r;
}

Reaction WizardFlow::PathEdited(const std::wstring& text) {
  Reaction r;
  path_ = text;
  RefreshSpaceLabels(r);
  return r;
}

Reaction WizardFlow::FolderChosen(const std::wstring& path) {
  Reaction r;
  waiting_ = false;
  if (path.empty()) return r;
  path_ = path;
  r.effects.push_back(Text(controls::kPathBox.name, path));
  RefreshSpaceLabels(r);
  return r;
}

Reaction WizardFlow::HostReturned(HostCall call) {
  Reaction r;
  if ((call != HostCall::kStartInstall && call != HostCall::kStartUninstall) || kept_.reports == 0) return r;
  // The installation has started: what the host reported before it now shows.
  ProgressBatch kept = kept_;
  kept_ = ProgressBatch();
  return Reports(kept);
}

Reaction WizardFlow::Answer(Question question, bool yes) {
  Reaction r;
  waiting_ = false;
  // Meanwhile the dialog's end may have been decided, or the page been left (100 reported while
  // the question was open): the answer is then dropped.
  if (!yes || ending_ || page_ != WizardPage::kConfiguration) return r;
  if (question == Question::kCancel) {
    GiveUp(r);
  } else if (question == Question::kLowSpace) {
    StartUnlessRunning(r, checkedPath_);
  } else if (question == Question::kBrowserRunning) {
    EnterInstalling(r, checkedPath_);
  }
  return r;
}

Reaction WizardFlow::Reports(const ProgressBatch& batch) {
  Reaction r;
  if (batch.reports == 0) return r;
  if (page_ == WizardPage::kConfiguration) {
    Keep(batch);
    return r;
  }
  bool glide = batch.RestartsGlide(target_);
  if (batch.position != ProgressBatch::kNone) TakePosition(r, batch.position);  // a posted target has none
  RaiseTarget(r, batch.target, glide);
  return r;
}

// A posted report is a batch of one: a position alone, or a target to glide toward.
Reaction WizardFlow::Position(int32_t position) {
  ProgressBatch batch;
  batch.reports = 1;
  batch.position = batch.latestPosition = position;
  return Reports(batch);
}

Reaction WizardFlow::Target(int32_t target) {
  ProgressBatch batch;
  batch.reports = 1;
  batch.target = batch.latestTarget = target;
  return Reports(batch);
}

void WizardFlow::Keep(const ProgressBatch& batch) {
  kept_.reports += batch.reports;
  kept_.position = std::max(kept_.position, batch.position);
  kept_.target = std::max(kept_.target, batch.target);
  kept_.latestPosition = batch.latestPosition;
  kept_.latestTarget = batch.latestTarget;
}

Reaction WizardFlow::Tick(FlowTimer timer) {
  Reaction r;
  if (timer == FlowTimer::kGlide) {
    if (gliding_ && target_ > position_) SetProgress(r, position_ + 1);
  } else if (page_ == WizardPage::kProgress) {
    tipDots_ = NextTipDotCount(tipDots_);
    r.effects.push_back(Text(table_.skin.progressTip, TipText(table_.tipWords, tipDots_)));
  }
  return r;
}

void WizardFlow::RefreshSpaceLabels(Reaction& r) {
  SetLabel(r, controls::kNeedSpaceLabel.name, needLabel_, NeedSpaceText(neededBytes_));
  // A path the installation would refuse has no space to show.
  std::wstring available = kInvalidSpaceText;
  if (ValidateInstallPath(path_, nullptr, environment_)) {
    available = AvailableSpaceLabel(path_, [this](const std::wstring& drive, uint64_t* freeBytes) {
      return environment_.FreeBytes(drive, freeBytes);
    });
  }
  SetLabel(r, controls::kAvailableSpaceLabel.name, availableLabel_, available);
}

void WizardFlow::SetLabel(Reaction& r, const wchar_t* control, std::wstring& shown, std::wstring text) {
  // Each change is told to assistive technology once, not again for a text that stayed.
  if (text == shown) return;
  shown = text;
  r.effects.push_back(Text(control, std::move(text)));
}

void WizardFlow::StartDefault(Reaction& r) {
  if (table_.kind == FlowKind::kUninstall) {
    StartUninstall(r);
  } else if (agreement_) {  // the default button's action, which its unavailability refuses
    StartInstall(r);
  }
}

void WizardFlow::StartUninstall(Reaction& r) {
  if (ending_ || page_ != WizardPage::kConfiguration) return;
  EnterProgressPage(r);
  Effect start = Call(HostCall::kStartUninstall);
  start.value = deleteUserData_ ? kUninstallDeleteUserData : 0;
  r.effects.push_back(start);
}

void WizardFlow::StartInstall(Reaction& r) {
  if (ending_ || page_ != WizardPage::kConfiguration) return;
  std::wstring path;
  if (!ValidateInstallPath(path_, &path, environment_)) {
    Ask(r, Question::kInvalidPath);
    return;
  }
  uint64_t freeBytes = 0;
  if (environment_.FreeBytes(path.substr(0, 2), &freeBytes) && neededBytes_ > 0 &&
      freeBytes < static_cast<uint64_t>(neededBytes_)) {
    checkedPath_ = path;
    Ask(r, Question::kLowSpace);
    return;
  }
  StartUnlessRunning(r, path);
}

void WizardFlow::StartUnlessRunning(Reaction& r, const std::wstring& path) {
  if (environment_.IsBrowserRunning(path)) {
    checkedPath_ = path;
    Ask(r, Question::kBrowserRunning);
    return;
  }
  EnterInstalling(r, path);
}

void WizardFlow::EnterProgressPage(Reaction& r) {
  // Once started, the work cannot be stopped from the dialog: there is no close button to find.
  page_ = WizardPage::kProgress;
  r.effects.push_back(ForControl(Effect::kSetVisible, table_.skin.closeButton, false));
  r.effects.push_back(ShowPage(page_));
  if (table_.skin.progressPercent != nullptr) r.effects.push_back(Text(table_.skin.progressPercent, PercentText(0)));
  r.effects.push_back(Timer(Effect::kArmTimer, FlowTimer::kTip, kTipIntervalMs));
}

void WizardFlow::EnterInstalling(Reaction& r, const std::wstring& path) {
  optionsShown_ = false;
  r.effects.push_back(ShowOptions(false));
  EnterProgressPage(r);
  // A user who asked for the browser to start gets no finish page: the window closes at 100.
  // Decided before the host is called, since a host that pumps messages in its callback may
  // report 100 before it returns.
  showFinishPage_ = !startBrowser_;
  Effect start = Call(HostCall::kStartInstall);
  start.text = path;
  start.value = MakeInstallOptions(taskbar_, startBrowser_);
  r.effects.push_back(start);
}

void WizardFlow::FinishAndClose(Reaction& r, bool launch) {
  // The close is posted, not done: a click queued behind the answer, or one handled while the
  // host's callback pumps messages, would otherwise report a second, contradicting answer.
  if (ending_) return;
  ending_ = true;
  Effect finish = Call(HostCall::kFinish);
  finish.flag = launch;
  r.effects.push_back(finish);
  r.effects.push_back(Make(Effect::kClose));
}

void WizardFlow::TakePosition(Reaction& r, int32_t position) {
  ArmGlide(r, false);  // every position stops the glide, even one that is ignored
  SetProgress(r, position);
}

void WizardFlow::RaiseTarget(Reaction& r, int32_t target, bool glide) {
  if (target <= target_) return;  // neither starts nor restarts the glide
  target_ = target;
  ArmGlide(r, false);
  if (glide) ArmGlide(r, true);
}

void WizardFlow::ArmGlide(Reaction& r, bool on) {
  gliding_ = on;
  r.effects.push_back(on ? Timer(Effect::kArmTimer, FlowTimer::kGlide, kGlideIntervalMs)
                         : Timer(Effect::kDisarmTimer, FlowTimer::kGlide));
}

void WizardFlow::SetProgress(Reaction& r, int32_t value) {
  if (value <= position_) return;  // progress never goes back
  position_ = value;
  Effect bar = Make(Effect::kSetProgress);
  bar.control = table_.skin.progressBar;
  bar.value = value;  // the bar clamps to 0..100
  r.effects.push_back(bar);
  if (table_.skin.progressPercent != nullptr) r.effects.push_back(Text(table_.skin.progressPercent, PercentText(value)));
  if (page_ == WizardPage::kFinish || value < 100) return;

  page_ = WizardPage::kFinish;
  r.effects.push_back(Make(Effect::kPublishAccessible));  // the 100 % is heard while the bar is still there
  r.effects.push_back(Timer(Effect::kDisarmTimer, FlowTimer::kTip));
  ArmGlide(r, false);
  // The dialog's end is already decided (a confirmed cancel whose callback pumps messages): the
  // page stays as it is and the close on its way ends the dialog.
  if (ending_) return;
  if (showFinishPage_) {
    r.effects.push_back(ForControl(Effect::kSetVisible, table_.skin.closeButton, true));
    r.effects.push_back(ShowPage(WizardPage::kFinish));
    r.effects.push_back(Make(Effect::kRaiseWindow));
  } else {
    r.effects.push_back(Make(Effect::kClose));
  }
}

}  // namespace dialoglib
