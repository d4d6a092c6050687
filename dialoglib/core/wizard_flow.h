#pragma once
// The wizard's decisions as plain code: its pages, the user's choices, what Enter, Escape and the
// buttons do, the questions it asks, the tip and the glide of the bar, and what the host is called
// with and when. It takes events and answers with effects for the window to carry out. The install
// wizard, the update dialog and the uninstall dialog are three tables of it.
#include <cstdint>
#include <string>
#include <vector>

#include "dialoglib/core/install_path.h"
#include "dialoglib/core/progress_mailbox.h"

namespace dialoglib {

// The pages of a dialog's page tab, by their index there: in the uninstall dialog the confirm,
// uninstalling and done pages.
enum class WizardPage : int { kConfiguration = 0, kProgress = 1, kFinish = 2 };

// The flow's own timers and their periods.
enum class FlowTimer { kTip, kGlide, kAnnounce };
constexpr int kTipIntervalMs = 1000;
constexpr int kGlideIntervalMs = 200;
// A screen reader hears the bar's value at most this often: enough to follow it, not so much that
// it never stops talking (a glide, a host reporting every few milliseconds).
constexpr int kAnnounceIntervalMs = 500;

enum class Question { kCancel, kInvalidPath, kLowSpace, kBrowserRunning };
enum class HostCall { kCancel, kStartInstall, kStartUpdate, kStartUninstall, kFinish };
enum class FlowKey { kEnter, kEscape };

// One thing for the window to do. Only the fields its kind names are meaningful.
struct Effect {
  enum Kind {
    kShowPage,           // page, with the focus on its target; flag: the page already shows, only the focus goes
    kSetVisible,         // control, flag
    kSetEnabled,         // control, flag
    kSetChecked,         // control, flag
    kSetText,            // control, text
    kSetProgress,        // control (the bar), value
    kShowOptions,        // flag: the options panel opens (the window grows) or closes
    kAsk,                // question; the answer comes back as an Answer event
    kCallHost,           // call: kStartInstall with text (path) and value (options), kStartUninstall
                         // with value (options), kFinish with flag (launch); a HostReturned event
                         // follows when the window still lives
    kOpenTerms,
    kBrowseFolder,       // the chosen folder (or none) comes back as a FolderChosen event
    kArmTimer,           // timer, value (its period in ms), replacing one already armed
    kDisarmTimer,        // timer
    kAnnounceProgress,   // value (the bar's): assistive technology hears it now, with all else that changed;
                         // between these the bar's value changes are held back
    kRaiseWindow,
    kClose,
  };
  Kind kind;
  const wchar_t* control = nullptr;
  WizardPage page = WizardPage::kConfiguration;
  bool flag = false;
  int32_t value = 0;
  std::wstring text;
  Question question = Question::kCancel;
  HostCall call = HostCall::kCancel;
  FlowTimer timer = FlowTimer::kTip;

  bool operator==(const Effect& other) const;
};

// What an event made the wizard do, and for keys whether the key was used up by it (the focused
// control then does not see it as well).
struct Reaction {
  std::vector<Effect> effects;
  bool consumed = false;
};

// What the flow asks of the machine it runs on (the path check's questions included).
class WizardEnvironment : public PathProbe {
 public:
  virtual ~WizardEnvironment() = default;
  // Free bytes available to the user on a drive given as "X:"; false when it cannot be measured.
  virtual bool FreeBytes(const std::wstring& drive, uint64_t* freeBytes) = 0;
  // Whether a browser installed under the checked path runs right now.
  virtual bool IsBrowserRunning(const std::wstring& path) = 0;
};

// The skin a flow's window is built from, and the controls its effects name there.
struct FlowSkin {
  const wchar_t* rootLayout;      // the root layout file, which gives the window's size
  const wchar_t* pageTab;
  const wchar_t* focusTargets[3];  // per page, the control that takes the focus
  const wchar_t* closeButton;
  const wchar_t* startButton;
  const wchar_t* cancelButton;     // null where the first page has none of its own
  const wchar_t* finishButton;
  const wchar_t* progressBar;
  const wchar_t* progressPercent;  // null where the bar has no percentage beside it
  const wchar_t* progressTip;
};
extern const FlowSkin kWizardSkin;
extern const FlowSkin kUninstallSkin;

enum class FlowKind { kInstall, kUpdate, kUninstall };

// A flow's table: where it opens, what opening does, and its words and skin.
struct FlowTable {
  FlowKind kind;
  WizardPage firstPage;
  bool startsOnOpen;      // the host's work starts with the window (onStartUpdate)
  const wchar_t* tipWords;  // the tip before its dots
  const FlowSkin& skin;
};
extern const FlowTable kInstallFlow;
extern const FlowTable kUpdateFlow;
// Confirm (with the delete-user-data box), uninstalling, done. Giving up on the confirm page asks
// nothing, since nothing has started; once started, the dialog cannot be closed until done.
extern const FlowTable kUninstallFlow;

// What the host handed over for the dialog.
struct FlowSettings {
  const FlowTable* table = &kInstallFlow;
  std::wstring installPath;
  int32_t options = 0;
  bool showFinishPage = false;
  int64_t neededBytes = 0;
};

class WizardFlow {
 public:
  // tipDots: the tip's dot count, which the caller keeps so that a later dialog continues the cycle.
  WizardFlow(const FlowSettings& settings, WizardEnvironment& environment, int& tipDots);

  // The window is built; agreementTicked is the skin's initial state of the agreement box.
  Reaction Open(bool agreementTicked);
  // A click (or its keyboard or accessible equivalent) on the control of that skin name.
  Reaction Click(const std::wstring& control);
  // Enter or Escape pressed; focusTakesEnter: the focused control acts on Enter itself.
  Reaction Key(FlowKey key, bool focusTakesEnter);
  // The system's close (Alt+F4, the system menu's Close).
  Reaction SystemClose();
  // An option box of that skin name was ticked or unticked.
  Reaction Ticked(const std::wstring& control, bool ticked);
  Reaction PathEdited(const std::wstring& text);
  // The folder picker closed: the folder chosen, or empty when none was.
  Reaction FolderChosen(const std::wstring& path);
  // A host callback of a kCallHost returned, and the window still lives.
  Reaction HostReturned(HostCall call);
  // The answer (true: yes or OK) to a question of the last kAsk.
  Reaction Answer(Question question, bool yes);
  // Progress reports taken together, or one posted report each.
  Reaction Reports(const ProgressBatch& batch);
  Reaction Position(int32_t position);
  Reaction Target(int32_t target);
  Reaction Tick(FlowTimer timer);
  // The window's code failed: the window closes, and nothing more is asked or called.
  void Fail() { ending_ = true; }

  WizardPage Page() const { return page_; }
  bool Ending() const { return ending_; }
  bool UpdateMode() const { return table_.kind == FlowKind::kUpdate; }
  const FlowTable& Table() const { return table_; }
  bool ShowsFinishPage() const { return showFinishPage_; }
  int32_t ProgressPosition() const { return position_; }
  int32_t ProgressTarget() const { return target_; }
  bool GlideArmed() const { return gliding_; }
  const std::wstring& PathText() const { return path_; }

 private:
  void RefreshSpaceLabels(Reaction& r);
  void SetLabel(Reaction& r, const wchar_t* control, std::wstring& shown, std::wstring text);
  void CloseRequested(Reaction& r);
  void GiveUp(Reaction& r);
  void StartDefault(Reaction& r);
  void StartInstall(Reaction& r);
  void StartUninstall(Reaction& r);
  void StartUnlessRunning(Reaction& r, const std::wstring& path);
  void Ask(Reaction& r, Question question);
  void Keep(const ProgressBatch& batch);
  void EnterInstalling(Reaction& r, const std::wstring& path);
  void EnterProgressPage(Reaction& r);
  void FinishAndClose(Reaction& r, bool launch);
  void SetProgress(Reaction& r, int32_t value);
  void TakePosition(Reaction& r, int32_t position);
  void RaiseTarget(Reaction& r, int32_t target, bool glide);
  void ArmGlide(Reaction& r, bool on);
  void PaceAnnouncement(Reaction& r);
  void Announce(Reaction& r);

  const FlowTable& table_;
  WizardEnvironment& environment_;
  int& tipDots_;
  int32_t options_;
  bool showFinishPage_;
  int64_t neededBytes_;
  std::wstring initialPath_;

  WizardPage page_;
  std::wstring path_;
  bool agreement_ = true;
  bool taskbar_ = false;
  bool startBrowser_ = false;
  bool deleteUserData_ = false;
  bool optionsShown_ = false;
  std::wstring checkedPath_;  // the path a low-space or browser-running question is about
  bool waiting_ = false;      // a question or the folder picker is open: nothing else acts
  std::wstring needLabel_, availableLabel_;  // as last shown: a label changes once per change
  // Reports that came before the installation started: kept, and applied once it has.
  ProgressBatch kept_;
  int32_t position_ = 0;
  int32_t target_ = 0;
  bool gliding_ = false;
  // The announcement period runs (one was heard less than kAnnounceIntervalMs ago), and whether a
  // value came since that waits for its end.
  bool announcing_ = false;
  bool announcePending_ = false;
  // The dialog's end is decided (the cancel confirmed, the finish page answered, or a failure):
  // from here on no callback is called and no question asked, even while a host callback pumps.
  bool ending_ = false;
};

}  // namespace dialoglib
