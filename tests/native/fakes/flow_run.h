#pragma once
// The wizard's flow driven by a script of steps on a fake clock (ms), on a machine whose drives,
// free space and running browsers are made up, with what it did written as a short trace.
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dialoglib/core/wizard_controls.h"
#include "dialoglib/core/wizard_flow.h"
#include "kit/core/utf8.h"

namespace fakes {

// Drives C: and D: (with free space), E: without a measure, R: a CD drive; a file at C:\file.
struct FakeMachine : dialoglib::WizardEnvironment {
  std::map<wchar_t, uint64_t> freeBytes{{L'C', 70ull << 30}, {L'D', 1ull << 30}};
  std::wstring drives = L"CDER";
  std::vector<std::wstring> files{L"C:\\file"};
  std::vector<std::wstring> runningBrowsers;

  dialoglib::DriveKind KindOfDrive(wchar_t letter) override {
    if (drives.find(letter) == std::wstring::npos) return dialoglib::DriveKind::kMissing;
    return letter == L'R' ? dialoglib::DriveKind::kCdRom : dialoglib::DriveKind::kOther;
  }
  bool IsFile(const std::wstring& path) override {
    for (const std::wstring& file : files)
      if (file == path) return true;
    return false;
  }

  bool FreeBytes(const std::wstring& drive, uint64_t* bytes) override {
    auto found = freeBytes.find(static_cast<wchar_t>(towupper(drive[0])));
    if (found == freeBytes.end()) return false;
    *bytes = found->second;
    return true;
  }
  bool IsBrowserRunning(const std::wstring& path) override {
    for (const std::wstring& running : runningBrowsers)
      if (running == path) return true;
    return false;
  }
};

class FlowRun {
 public:
  explicit FlowRun(const dialoglib::FlowSettings& settings, bool agreementTicked = true)
      : flow_(settings, machine, tipDots) {
    opening = Take(flow_.Open(agreementTicked));
  }
  FlowRun(const dialoglib::FlowSettings& settings, int& sharedTipDots)
      : flow_(settings, machine, sharedTipDots) {
    opening = Take(flow_.Open(true));
  }

  FakeMachine machine;
  int tipDots = 0;
  std::string opening;  // the trace of opening the window

  dialoglib::WizardFlow& Flow() { return flow_; }
  int64_t Now() const { return now_; }

  // One step of a script; returns the trace of what it did. Steps:
  //   click:<skin name>   enter   enter-focused (the focused control takes Enter)   esc   sysclose
  //   yes   no            (the answer to the question asked last)
  //   tick:<box>=0|1      path:<text>   folder:<path>   no-folder (the picker closed without one)
  //   report:P,T (a batch of one report)   pos:P   target:T (posted one by one)
  //   wait:MS             fire:tip|glide|announce (the platform's timer fires now, early or late)   fail
  std::string Step(const std::string& step);
  // The steps separated by " | ", their traces joined by " ".
  std::string Script(const std::string& script);

  // Every effect so far, in order.
  const std::vector<dialoglib::Effect>& Effects() const { return effects_; }
  // The text last set on a control, or "(unset)".
  std::wstring TextOf(const wchar_t* control) const;
  bool consumed = false;  // whether the last key step was used up

 private:
  std::string Take(const dialoglib::Reaction& reaction);
  static std::string Describe(const dialoglib::Effect& effect);

  dialoglib::WizardFlow flow_;
  std::vector<dialoglib::Effect> effects_;
  int64_t now_ = 0;
  struct Armed {
    int64_t due;
    int period;
  };
  std::map<dialoglib::FlowTimer, Armed> timers_;
  dialoglib::Question lastQuestion_ = dialoglib::Question::kCancel;
};

inline std::wstring FlowRun::TextOf(const wchar_t* control) const {
  for (auto it = effects_.rbegin(); it != effects_.rend(); ++it)
    if (it->kind == dialoglib::Effect::kSetText && std::wstring(it->control) == control) return it->text;
  return L"(unset)";
}

inline std::string FlowRun::Describe(const dialoglib::Effect& e) {
  using dialoglib::Effect;
  using dialoglib::HostCall;
  using dialoglib::Question;
  std::ostringstream out;
  switch (e.kind) {
    case Effect::kShowPage:
      if (e.flag) return "";
      out << "page:" << static_cast<int>(e.page);
      break;
    case Effect::kSetEnabled:
      out << "enabled:" << kit::WideToUtf8(e.control) << "=" << e.flag;
      break;
    case Effect::kSetProgress:
      out << "bar:" << e.value;
      break;
    case Effect::kShowOptions:
      out << "options:" << e.flag;
      break;
    case Effect::kAsk:
      out << "ask:"
          << (e.question == Question::kCancel        ? "cancel"
              : e.question == Question::kInvalidPath ? "invalid-path"
              : e.question == Question::kLowSpace    ? "low-space"
                                                     : "running");
      break;
    case Effect::kCallHost:
      switch (e.call) {
        case HostCall::kCancel: out << "cancel()"; break;
        case HostCall::kStartUpdate: out << "update()"; break;
        case HostCall::kStartUninstall: out << "uninstall(" << e.value << ")"; break;
        case HostCall::kStartInstall: out << "start(" << kit::WideToUtf8(e.text) << "," << e.value << ")"; break;
        case HostCall::kFinish: out << "finish(" << e.flag << ")"; break;
      }
      break;
    case Effect::kOpenTerms:
      out << "terms";
      break;
    case Effect::kBrowseFolder:
      out << "browse";
      break;
    case Effect::kClose:
      out << "close";
      break;
    default:  // texts, checks, visibility, timers, the window's order: read through Effects()
      return "";
  }
  return out.str();
}

inline std::string FlowRun::Take(const dialoglib::Reaction& reaction) {
  std::string trace;
  for (const dialoglib::Effect& e : reaction.effects) {
    effects_.push_back(e);
    if (e.kind == dialoglib::Effect::kArmTimer) timers_[e.timer] = Armed{now_ + e.value, e.value};
    if (e.kind == dialoglib::Effect::kDisarmTimer) timers_.erase(e.timer);
    if (e.kind == dialoglib::Effect::kAsk) lastQuestion_ = e.question;
    std::string said = Describe(e);
    if (!said.empty()) trace += (trace.empty() ? "" : " ") + said;
    // The window tells the flow that a host callback returned, as it does unless the window went.
    if (e.kind == dialoglib::Effect::kCallHost) {
      said = Take(flow_.HostReturned(e.call));
      if (!said.empty()) trace += " " + said;
    }
  }
  return trace;
}

inline std::string FlowRun::Step(const std::string& step) {
  using dialoglib::FlowKey;
  const size_t colon = step.find(':');
  const std::string verb = step.substr(0, colon);
  const std::string arg = colon == std::string::npos ? "" : step.substr(colon + 1);
  const std::wstring warg = kit::Utf8ToWide(arg);
  auto number = [&](size_t at) { return static_cast<int32_t>(std::stol(arg.substr(at))); };
  if (verb == "click") return Take(flow_.Click(warg));
  if (verb == "enter" || verb == "enter-focused" || verb == "esc") {
    dialoglib::Reaction r = flow_.Key(verb == "esc" ? FlowKey::kEscape : FlowKey::kEnter, verb == "enter-focused");
    consumed = r.consumed;
    return Take(r);
  }
  if (verb == "sysclose") return Take(flow_.SystemClose());
  if (verb == "yes" || verb == "no") return Take(flow_.Answer(lastQuestion_, verb == "yes"));
  if (verb == "tick") {
    const size_t eq = warg.find(L'=');
    return Take(flow_.Ticked(warg.substr(0, eq), warg.substr(eq + 1) == L"1"));
  }
  if (verb == "path") return Take(flow_.PathEdited(warg));
  if (verb == "folder") return Take(flow_.FolderChosen(warg));
  if (verb == "no-folder") return Take(flow_.FolderChosen(std::wstring()));
  if (verb == "report") {
    dialoglib::ProgressMailbox mailbox;
    mailbox.Put(number(0), number(arg.find(',') + 1));
    return Take(flow_.Reports(mailbox.Take()));
  }
  if (verb == "pos") return Take(flow_.Position(number(0)));
  if (verb == "target") return Take(flow_.Target(number(0)));
  if (verb == "fire") {
    const dialoglib::FlowTimer timer = arg == "tip"        ? dialoglib::FlowTimer::kTip
                                       : arg == "announce" ? dialoglib::FlowTimer::kAnnounce
                                                           : dialoglib::FlowTimer::kGlide;
    auto armed = timers_.find(timer);
    if (armed != timers_.end()) armed->second.due = now_ + armed->second.period;
    return Take(flow_.Tick(timer));
  }
  if (verb == "fail") {
    flow_.Fail();
    return "";
  }
  if (verb == "wait") {
    const int64_t end = now_ + number(0);
    std::string trace;
    for (;;) {
      // The timer due first fires; one armed or disarmed by a tick is honoured from then on.
      auto next = timers_.end();
      for (auto it = timers_.begin(); it != timers_.end(); ++it)
        if (it->second.due <= end && (next == timers_.end() || it->second.due < next->second.due)) next = it;
      if (next == timers_.end()) break;
      now_ = next->second.due;
      next->second.due += next->second.period;
      std::string said = Take(flow_.Tick(next->first));
      if (!said.empty()) trace += (trace.empty() ? "" : " ") + said;
    }
    now_ = end;
    return trace;
  }
  return "unknown step " + step;
}

inline std::string FlowRun::Script(const std::string& script) {
  std::string trace;
  size_t start = 0;
  for (;;) {
    size_t bar = script.find(" | ", start);
    std::string said = Step(script.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (!said.empty()) trace += (trace.empty() ? "" : " ") + said;
    if (bar == std::string::npos) return trace;
    start = bar + 3;
  }
}

}  // namespace fakes
