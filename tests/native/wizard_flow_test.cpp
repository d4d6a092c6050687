// The wizard's decisions as tables of event sequences: pages, keys, questions, what the host is
// called with, the glide and the tip on a fake clock.
#include "dialoglib/core/wizard_flow.h"

#include <gtest/gtest.h>

#include "fakes/flow_run.h"

using dialoglib::Effect;
using dialoglib::FlowSettings;
using dialoglib::WizardPage;
using fakes::FlowRun;

namespace {

// Builds install settings. The defaults give no host option bits, a finish page and a need of 350
// << 20 bytes, which NeedSpaceText shows as 350.00MB. Rows pass 2LL << 30 (2 GiB) to exceed the
// 1.00GB that SpaceLabelsFollowThePath shows free on D:.
FlowSettings Install(const wchar_t* path = L"C:\\Tessaly", int32_t options = 0, bool showFinishPage = true,
                     int64_t neededBytes = 350LL << 20) {
  FlowSettings settings;
  settings.table = &dialoglib::kInstallFlow;
  settings.installPath = path;
  settings.options = options;
  settings.showFinishPage = showFinishPage;
  settings.neededBytes = neededBytes;
  return settings;
}

// Update settings need no path or options because the update table opens straight on the progress
// page. With showFinishPage false, 100 closes the dialog instead of showing page 2.
FlowSettings Update(bool showFinishPage = true) {
  FlowSettings settings;
  settings.table = &dialoglib::kUpdateFlow;
  settings.showFinishPage = showFinishPage;
  return settings;
}

// Uninstall settings set only the table; every other field keeps its FlowSettings default, and the
// data box follows the user's tick.
FlowSettings Uninstall() {
  FlowSettings settings;
  settings.table = &dialoglib::kUninstallFlow;
  return settings;
}

// One case of a table: a fresh run built from settings is driven by script, and its recorded trace
// must equal trace exactly.
struct Row {
  // Label printed by SCOPED_TRACE when the row fails.
  const char* what;
  FlowSettings settings;
  // Steps joined by " | " and handed together to FlowRun::Script, for example
  // "tick:checkbox_agreement=0 | enter".
  const char* script;
  // Expected effects separated by spaces, with the opening's effects in front; an empty string
  // means nothing happens at all.
  const char* trace;
  // When set, added as wide text to run.machine.runningBrowsers before the script. Rows set it to
  // the install path to make the running-browser question appear.
  const char* runningBrowser = nullptr;
};

// Each row gets its own FlowRun, so no state carries from one row to the next. One joined string
// is compared, so a failure prints the whole sequence beside the script.
void ExpectRows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    FlowRun run(row.settings);
    // The browser is registered before any step, so a question raised by the first click already
    // sees it.
    if (row.runningBrowser) run.machine.runningBrowsers.push_back(kit::Utf8ToWide(row.runningBrowser));
    std::string trace = run.Script(row.script);
    // The opening's effects come first, for example "page:1 update()" for update rows. The space
    // is added only when both parts are non-empty, so an install row whose script does nothing
    // expects "".
    if (!run.opening.empty()) trace = run.opening + (trace.empty() ? "" : " ") + trace;
    EXPECT_EQ(trace, row.trace) << row.script;
  }
}

// The configuration page: the options value comes from host bits and ticks, the path is trimmed
// and checked, and the questions come in this order: invalid path, then low space, then running
// browser, before start is called.
TEST(WizardFlow, ConfigurationPage) {
  // Options values as the rows show them: 1 is always set, 2 comes from the taskbar box and 4 from
  // the startup box. Host bits 6|8|0x100 keep only 2 and 4, giving 7, and unticking the taskbar
  // box of 6 gives 5. Each start follows options:0 and page:1, the panel closing and the move to
  // the progress page. A 2 GiB need asks low-space on D:, asks nothing on E: whose free space is
  // unknown, and on Q: is stopped by the path check first.
  ExpectRows({
      {"the install button starts", Install(), "click:btn_install", "options:0 page:1 start(C:\\Tessaly,1)"},
      {"trailing blanks and tabs are trimmed", Install(L"C:\\Tessaly \t "), "click:btn_install",
       "options:0 page:1 start(C:\\Tessaly,1)"},
      {"the options follow the host's bits", Install(L"D:\\", 6 | 8 | 0x100), "click:btn_install",
       "options:0 page:1 start(D:\\,7)"},
      {"and the user's ticks", Install(L"C:\\Tessaly", 6),
       "tick:checkbox_taskbar_shortcut=0 | click:btn_install", "options:0 page:1 start(C:\\Tessaly,5)"},
      {"ticked by the user", Install(L"C:\\Tessaly", 1),
       "tick:checkbox_taskbar_shortcut=1 | tick:checkbox_startup_shortcut=1 | click:btn_install",
       "options:0 page:1 start(C:\\Tessaly,7)"},
      {"the path as typed", Install(), "path:E:\\apps | enter", "options:0 page:1 start(E:\\apps,1)"},
      {"the path as browsed", Install(), "click:btn_select_dir | folder:D:\\x | enter",
       "browse options:0 page:1 start(D:\\x,1)"},
      {"the options panel opens and closes", Install(), "click:btn_show_more | click:btn_hide_more",
       "options:1 options:0"},
      {"the terms link", Install(), "click:btn_show_agreement", "terms"},
      {"the agreement gates the button", Install(),
       "tick:checkbox_agreement=0 | tick:checkbox_agreement=1",
       "enabled:btn_install=0 enabled:btn_install=1"},
      {"Enter starts nothing without the agreement", Install(), "tick:checkbox_agreement=0 | enter",
       "enabled:btn_install=0"},
      {"ticked again, Enter installs", Install(), "tick:checkbox_agreement=0 | tick:checkbox_agreement=1 | enter",
       "enabled:btn_install=0 enabled:btn_install=1 options:0 page:1 start(C:\\Tessaly,1)"},
      {"a focused button takes Enter itself", Install(), "enter-focused", ""},
      {"Escape is the close button", Install(), "esc | yes", "ask:cancel cancel() close"},
      {"so is the system's close", Install(), "sysclose | no | sysclose | yes", "ask:cancel ask:cancel cancel() close"},
      {"nothing acts while a question is open", Install(),
       "click:btn_close | esc | sysclose | enter | click:btn_install | no | esc", "ask:cancel ask:cancel"},
      {"nor while the folder picker is open", Install(),
       "click:btn_select_dir | click:btn_install | esc | enter | no-folder | click:btn_install",
       "browse options:0 page:1 start(C:\\Tessaly,1)"},
      {"a malformed path is refused", Install(L"C:\\a\\\\b"), "click:btn_install | yes | enter | yes",
       "ask:invalid-path ask:invalid-path"},
      {"the cancel question, No", Install(), "click:btn_close | no", "ask:cancel"},
      {"the cancel question, Yes", Install(), "click:btn_close | yes", "ask:cancel cancel() close"},
      {"a running browser, No", Install(L"C:\\Probe Test\\ "), "click:btn_install | no", "ask:running",
       "C:\\Probe Test\\"},
      {"a running browser, Yes", Install(L"C:\\Probe Test\\ "), "enter | yes",
       "ask:running options:0 page:1 start(C:\\Probe Test\\,1)", "C:\\Probe Test\\"},
      {"too little space, No", Install(L"D:\\x", 0, true, 2LL << 30), "enter | no", "ask:low-space"},
      {"too little space, Yes", Install(L"D:\\x", 0, true, 2LL << 30), "enter | yes",
       "ask:low-space options:0 page:1 start(D:\\x,1)"},
      {"then a running browser", Install(L"D:\\x", 0, true, 2LL << 30), "click:btn_install | yes | yes",
       "ask:low-space ask:running options:0 page:1 start(D:\\x,1)", "D:\\x"},
      {"an unknown free space asks nothing", Install(L"E:\\x", 0, true, 2LL << 30), "enter",
       "options:0 page:1 start(E:\\x,1)"},
      {"a refused path is refused before space is asked", Install(L"Q:\\x", 0, true, 2LL << 30), "enter | yes",
       "ask:invalid-path"},
  });
}

// Reports that come before the user starts are kept, not shown, and apply once the installation
// has started: nothing reaches the finish page without onStartInstall.
TEST(WizardFlow, ProgressBeforeTheStart) {
  // A report or position before the start is held back: the start's own effects come first, then
  // bar:100 and page:2. With the start-browser bit 4, the dialog closes instead of showing page 2.
  // A 40,60 glide resumes after the start at one step per 200 ms, so wait:400 adds bar:41 and
  // bar:42.
  ExpectRows({
      {"100 changes no page", Install(), "report:100,100 | click:btn_exec | enter-focused", ""},
      {"and shows once the installation starts", Install(), "pos:100 | enter",
       "options:0 page:1 start(C:\\Tessaly,1) bar:100 page:2"},
      {"closing at 100 for a start-browser user", Install(L"C:\\Tessaly", 4), "report:100,100 | click:btn_install",
       "options:0 page:1 start(C:\\Tessaly,5) bar:100 close"},
      {"a glide reported ahead glides after the start", Install(), "report:40,60 | enter | wait:400",
       "options:0 page:1 start(C:\\Tessaly,1) bar:40 bar:41 bar:42"},
      {"a stopped glide stays stopped", Install(), "report:40,60 | pos:45 | enter | wait:400",
       "options:0 page:1 start(C:\\Tessaly,1) bar:45"},
      {"100 under the cancel question is kept; Yes cancels", Install(), "click:btn_close | pos:100 | yes",
       "ask:cancel cancel() close"},
      {"100 under the running-browser question; Yes starts, then finishes", Install(L"C:\\Probe Test"),
       "click:btn_install | pos:100 | yes", "ask:running options:0 page:1 start(C:\\Probe Test,1) bar:100 page:2",
       "C:\\Probe Test"},
      {"after a confirmed cancel nothing shows", Install(), "click:btn_close | yes | pos:100", "ask:cancel cancel() close"},
  });
}

TEST(WizardFlow, InstallingAndFinishPages) {
  // While installing, Enter, Escape and both closes do nothing. On the finish page, Enter and the
  // finish button answer finish(1), while Escape, the system's close and the close button answer
  // finish(0). Only the first answer counts. Update rows open on page 1 and ignore Escape and the
  // system's close there.
  ExpectRows({
      {"nothing acts while installing", Install(), "enter | enter | esc | sysclose | click:btn_close",
       "options:0 page:1 start(C:\\Tessaly,1)"},
      {"the finish page, Enter", Install(), "enter | report:100,100 | enter",
       "options:0 page:1 start(C:\\Tessaly,1) bar:100 page:2 finish(1) close"},
      {"the finish page, Escape", Install(), "enter | report:100,100 | esc | enter",
       "options:0 page:1 start(C:\\Tessaly,1) bar:100 page:2 finish(0) close"},
      {"the finish page, the system's close", Install(), "enter | pos:100 | sysclose | sysclose",
       "options:0 page:1 start(C:\\Tessaly,1) bar:100 page:2 finish(0) close"},
      {"the finish button", Install(), "enter | pos:100 | click:btn_exec",
       "options:0 page:1 start(C:\\Tessaly,1) bar:100 page:2 finish(1) close"},
      {"the close button declines the launch", Install(L"C:\\Tessaly", 0, false), "enter | pos:100 | click:btn_close",
       "options:0 page:1 start(C:\\Tessaly,1) bar:100 page:2 finish(0) close"},
      {"the start-browser box closes at 100", Install(L"C:\\Tessaly", 4, true), "enter | pos:100",
       "options:0 page:1 start(C:\\Tessaly,5) bar:100 close"},
      {"the finish page answers once", Install(), "enter | pos:100 | click:btn_exec | click:btn_close | enter",
       "options:0 page:1 start(C:\\Tessaly,1) bar:100 page:2 finish(1) close"},
      {"a focused finish button answers once", Install(), "enter | pos:100 | enter-focused", 
       "options:0 page:1 start(C:\\Tessaly,1) bar:100 page:2"},
      {"100 again changes nothing", Install(), "enter | pos:100 | report:100,100", 
       "options:0 page:1 start(C:\\Tessaly,1) bar:100 page:2"},
      {"the update dialog", Update(), "pos:60 | esc | sysclose | report:100,100 | enter",
       "page:1 update() bar:60 bar:100 page:2 finish(1) close"},
      {"the update's finish page, Escape", Update(), "pos:100 | esc", "page:1 update() bar:100 page:2 finish(0) close"},
      {"the update dialog without a finish page", Update(false), "pos:100", "page:1 update() bar:100 close"},
  });
}

// Questions and host callbacks run nested loops: whatever happens meanwhile, each callback is
// called at most once and nothing follows the decided end.
TEST(WizardFlow, EventsWhileAQuestionOrTheHostWaits) {
  // A confirmed cancel or a finish answer ends the run, so later clicks and keys record nothing. A
  // fail step ends it before anything, so even the install button and Enter leave the trace empty.
  ExpectRows({
      {"after a confirmed cancel nothing is asked or called", Install(),
       "click:btn_close | yes | click:btn_close | click:btn_install | enter | esc | sysclose",
       "ask:cancel cancel() close"},
      {"after the finish answer nothing is called", Install(),
       "enter | pos:100 | enter | click:btn_exec | click:btn_close",
       "options:0 page:1 start(C:\\Tessaly,1) bar:100 page:2 finish(1) close"},
      {"a failure ends everything", Install(), "fail | click:btn_install | enter | click:btn_close", ""},
  });
}

// The machine's timers on a fake clock: one glide step every 200 ms toward the target, which a
// position stops; a same target does not start it again, a higher one does.
TEST(WizardFlow, GlideOnTheClock) {
  // Worked steps: report:30,33 shows 30 at once. Then wait:199 adds nothing, wait:1 reaches 200 ms
  // and steps to 31, and wait:2000 steps to 32 and 33 and stops at the target. A position below
  // the bar is not shown but stops the glide. target:90, equal to the old target, leaves it
  // stopped, while report:5,95 restarts it from the bar's 20. A glide that reaches 100 leads to
  // page 2, just as a reported 100 does.
  ExpectRows({
      {"glides to the target and stops", Update(), "report:30,33 | wait:199 | wait:1 | wait:2000",
       "page:1 update() bar:30 bar:31 bar:32 bar:33"},
      {"a lower position stops the glide", Update(), "report:20,90 | wait:400 | pos:10 | wait:2000",
       "page:1 update() bar:20 bar:21 bar:22"},
      {"the same target does not restart it", Update(), "report:20,90 | pos:10 | target:90 | wait:2000",
       "page:1 update() bar:20"},
      {"a higher one does, from the bar", Update(), "report:20,90 | pos:10 | report:5,95 | wait:400",
       "page:1 update() bar:20 bar:21 bar:22"},
      {"a posted target glides", Update(), "target:2 | wait:1000", "page:1 update() bar:1 bar:2"},
      // The platform's timer decides when a tick is due: one that fires early still steps, and a
      // stray one of a stopped glide or tip does nothing.
      {"an early tick steps", Update(), "report:30,33 | wait:199 | fire:glide | wait:199 | fire:glide",
       "page:1 update() bar:30 bar:31 bar:32"},
      {"a stray tick of a stopped glide", Update(), "report:30,33 | pos:31 | fire:glide", "page:1 update() bar:30 bar:31"},
      {"a stray glide tick on the configuration page", Install(), "report:10,20 | fire:glide", ""},
      {"a glide to 100 reaches the finish page", Update(), "report:98,100 | wait:400 | wait:1000",
       "page:1 update() bar:98 bar:99 bar:100 page:2"},
      {"positions take effect at once", Install(), "enter | pos:40 | pos:30 | pos:41",
       "options:0 page:1 start(C:\\Tessaly,1) bar:40 bar:41"},
  });
}

// When a screen reader hears the bar: (time in ms, value) of each announcement a script makes,
// the steps taken one by one so each is stamped with the fake clock (a tick's announcement
// with the end of the wait it fell in).
std::vector<std::pair<int64_t, int>> Announced(FlowRun& run, const std::vector<std::string>& steps) {
  // Effects() keeps growing across steps, so before marks where the current step's own effects
  // begin.
  std::vector<std::pair<int64_t, int>> heard;
  for (const std::string& step : steps) {
    const size_t before = run.Effects().size();
    run.Step(step);
    for (size_t i = before; i < run.Effects().size(); ++i) {
      // Now() is read after Step returns, so an announcement made inside a wait carries the wait's
      // end time.
      if (run.Effects()[i].kind == Effect::kAnnounceProgress) heard.push_back({run.Now(), run.Effects()[i].value});
    }
  }
  return heard;
}

// The bar's value is heard when it changes, at most once per 500 ms (the latest of a period at its
// end), and its last value always, however soon after the one before.
TEST(WizardFlow, TheBarIsHeardAtMostTwiceASecondAndAlwaysAtTheEnd) {
  {
    // 100 positions 10 ms apart make about 1 s of reports. That allows at most 4 announcements:
    // the first at once, at most one per 500 ms, and the final 100.
    SCOPED_TRACE("a host that reports every 10 ms");
    FlowRun run(Update());
    std::vector<std::string> steps;
    for (int p = 1; p <= 100; ++p) steps.insert(steps.end(), {"pos:" + std::to_string(p), "wait:10"});
    const auto heard = Announced(run, steps);
    ASSERT_GE(heard.size(), 2u);
    EXPECT_LE(heard.size(), 4u) << "1 s of reports";
    // Gaps are checked only between announcements before the last, since 100 may follow at once.
    // 10 ms are allowed off because a tick is stamped with the end of the 10 ms wait it fell in.
    for (size_t i = 1; i + 1 < heard.size(); ++i) EXPECT_GE(heard[i].first - heard[i - 1].first, 500 - 10);
    // pos:1 is the first change and comes at time 0, so it is heard at once with value 1.
    EXPECT_EQ(heard.front(), (std::pair<int64_t, int>{0, 1})) << "the first change at once";
    EXPECT_EQ(heard.back().second, 100);
    EXPECT_EQ(run.Flow().Page(), WizardPage::kFinish);
  }
  {
    SCOPED_TRACE("a 20 s glide");
    FlowRun run(Update());
    // report:0,100 glides one step per 200 ms, so the 100 steps take 20 s. The 210 waits of 100 ms
    // cover 21 s, leaving room for the last step and its announcement.
    std::vector<std::string> steps{"report:0,100"};
    for (int t = 0; t < 21000; t += 100) steps.push_back("wait:100");
    const auto heard = Announced(run, steps);
    // 20000 / 500 = 40 pacing periods; the count may differ from 40 by 2 at either end of the
    // glide.
    EXPECT_LE(heard.size(), 20000u / 500 + 2);
    EXPECT_GE(heard.size(), 20000u / 500 - 2) << "the reader still follows it";
    EXPECT_EQ(heard.back().second, 100);
  }
  // Each case starts from a fresh update dialog and must hear exactly these (ms, value) pairs.
  struct Case {
    const char* what;
    std::vector<std::string> steps;
    std::vector<std::pair<int64_t, int>> heard;
  };
  // Worked: pos:40 at 0 is heard at once. 41 and 42 arrive at 100 ms in the same period, so only
  // 42 is heard, stamped 1100 at the end of the wait:1000 its tick fell in. After 1200 quiet ms
  // the pacing is over, so 50 is heard at 1200. 99 at 50 ms is withheld, while 100 at 100 ms is
  // heard at once as the last value. After 100, pos:120 and a stray announce tick add nothing.
  const Case cases[] = {
      {"a value that stops is heard at the period's end", {"pos:40", "wait:100", "pos:41", "pos:42", "wait:1000"},
       {{0, 40}, {1100, 42}}},
      {"a quiet period ends the pacing: the next change is heard at once",
       {"pos:40", "wait:1200", "pos:50", "wait:10"}, {{0, 40}, {1200, 50}}},
      {"100 right after a change is heard all the same", {"pos:98", "wait:50", "pos:99", "wait:50", "pos:100"},
       {{0, 98}, {100, 100}}},
      {"nothing after the end, nor on a stray tick", {"pos:100", "fire:announce", "pos:120", "wait:2000"},
       {{0, 100}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlowRun run(Update());
    EXPECT_EQ(Announced(run, c.steps), c.heard);
  }
}

// The uninstall dialog: confirm (with or without the data box), uninstalling, done. Giving up
// before the start asks nothing; once started, nothing closes it until it is done.
TEST(WizardFlow, UninstallDialog) {
  // uninstall(n) carries the data box's tick as 1 or 0. Before the start, Cancel, the close
  // button, Escape and the system's close all give cancel() and close without a question. Every
  // answer on the done page is finish(0), whichever key or button gives it. A pos:100 before
  // giving up is dropped. Positions below the bar, such as 30 and then 41 after reaching 42, show
  // nothing.
  ExpectRows({
      {"the uninstall button starts", Uninstall(), "click:btn_uninstall | pos:42 | report:100,100 | click:btn_uninstalled",
       "page:1 uninstall(0) bar:42 bar:100 page:2 finish(0) close"},
      {"with the browsing data", Uninstall(), "tick:checkbox_delete_user_data=1 | enter", "page:1 uninstall(1)"},
      {"ticked and unticked again", Uninstall(),
       "tick:checkbox_delete_user_data=1 | tick:checkbox_delete_user_data=0 | click:btn_uninstall", "page:1 uninstall(0)"},
      {"a focused button takes Enter itself", Uninstall(), "enter-focused", ""},
      {"the cancel button", Uninstall(), "click:btn_cancel | click:btn_uninstall | esc", "cancel() close"},
      {"the close button", Uninstall(), "click:btn_close | click:btn_close", "cancel() close"},
      {"Escape", Uninstall(), "esc | enter", "cancel() close"},
      {"the system's close", Uninstall(), "sysclose | sysclose", "cancel() close"},
      {"nothing closes it while uninstalling", Uninstall(),
       "enter | esc | sysclose | click:btn_close | click:btn_cancel | click:btn_uninstall | enter | enter-focused",
       "page:1 uninstall(0)"},
      {"the done page, Enter", Uninstall(), "enter | pos:100 | enter | enter", "page:1 uninstall(0) bar:100 page:2 finish(0) close"},
      {"the done page, Escape", Uninstall(), "enter | pos:100 | esc", "page:1 uninstall(0) bar:100 page:2 finish(0) close"},
      {"the done page, the close button", Uninstall(), "enter | pos:100 | click:btn_close | sysclose",
       "page:1 uninstall(0) bar:100 page:2 finish(0) close"},
      {"the done page, the system's close", Uninstall(), "enter | pos:100 | sysclose", "page:1 uninstall(0) bar:100 page:2 finish(0) close"},
      {"progress before the start is kept", Uninstall(), "report:100,100 | click:btn_uninstalled | enter",
       "page:1 uninstall(0) bar:100 page:2"},
      {"and gone when the user gives up", Uninstall(), "pos:100 | esc | pos:100", "cancel() close"},
      {"the bar glides and never goes back", Uninstall(), "enter | report:40,42 | wait:1000 | pos:30 | pos:41",
       "page:1 uninstall(0) bar:40 bar:41 bar:42"},
  });
}

// Checks the uninstall dialog's controls through the recorded effects: the close button's
// visibility, the data box's first state, and the percent and tip texts.
TEST(WizardFlow, UninstallPercentTipAndCloseButton) {
  // The tip's dot count, handed to the run; TipCyclesEverySecondWhileInstalling shows a later run
  // continuing from it.
  int dots = 0;
  FlowRun run(Uninstall(), dots);
  // Finds the latest visibility set on btn_close by scanning effects newest first: 1 means shown,
  // 0 hidden, and -1 never set.
  auto closeShown = [&] {
    for (auto it = run.Effects().rbegin(); it != run.Effects().rend(); ++it)
      if (it->kind == Effect::kSetVisible && std::wstring(it->control) == L"btn_close") return it->flag ? 1 : 0;
    return -1;  // as the skin has it
  };
  EXPECT_EQ(closeShown(), -1);
  EXPECT_TRUE([&] {
    for (const Effect& e : run.Effects())
      if (e.kind == Effect::kSetChecked && std::wstring(e.control) == L"checkbox_delete_user_data" && !e.flag) return true;
    return false;
  }()) << "the data box starts unticked";
  // Starting hides btn_close, so the uninstalling page offers no close, and the percent label
  // starts at 0%.
  run.Step("enter");
  EXPECT_EQ(closeShown(), 0) << "no close control while uninstalling";
  EXPECT_EQ(run.TextOf(L"un_progress_pos"), L"0%");
  // 40,42 with two 200 ms steps reaches 42, shown as 42%.
  run.Script("report:40,42 | wait:400");
  EXPECT_EQ(run.TextOf(L"un_progress_pos"), L"42%");
  run.Step("wait:600");  // the skin's "正在卸载" gains its first dot after a second
  EXPECT_EQ(run.TextOf(L"label_uninstall_tip"), L"正在卸载 .");
  // A position past 100 is shown as 100%, still reaches the finish page, and shows btn_close
  // again.
  run.Step("pos:250");
  EXPECT_EQ(run.TextOf(L"un_progress_pos"), L"100%");
  EXPECT_EQ(closeShown(), 1) << "the done page closes again";
  EXPECT_EQ(run.Flow().Page(), WizardPage::kFinish);
}

// The tip runs only while installing. 5 s on the configuration page set nothing, and the first dot
// comes a full 1000 ms after Enter, not at 999. Dots then run 1, 2, 3, 0, 1.
TEST(WizardFlow, TipCyclesEverySecondWhileInstalling) {
  int dots = 0;
  FlowRun run(Install(), dots);
  run.Step("wait:5000");
  EXPECT_EQ(run.TextOf(L"progress_tip"), L"(unset)") << "no tip on the configuration page";
  run.Step("enter");
  run.Step("wait:999");
  EXPECT_EQ(run.TextOf(L"progress_tip"), L"(unset)");
  const wchar_t* cycle[] = {L"正在安装 .", L"正在安装 . .", L"正在安装 . . .", L"正在安装", L"正在安装 ."};
  for (const wchar_t* tip : cycle) {
    run.Step("wait:1000");
    EXPECT_EQ(run.TextOf(L"progress_tip"), tip);
  }
  // 100 reaches the finish page and stops the tip; later waits and a tick already fired leave its
  // last text.
  run.Step("pos:100");
  run.Step("wait:5000");
  run.Step("fire:tip");  // a tick still on its way
  EXPECT_EQ(run.TextOf(L"progress_tip"), L"正在安装 .") << "the tip stops on the finish page";

  // A later dialog continues the cycle, in its own words.
  FlowRun next(Update(), dots);
  next.Step("wait:1000");
  EXPECT_EQ(next.TextOf(L"progress_tip"), L"正在升级 . .");
}

// The need label comes from neededBytes and the available label from the drive of the current
// path; the lower-case d: is shown as D.
TEST(WizardFlow, SpaceLabelsFollowThePath) {
  FlowRun run(Install(L"C:\\Tessaly"));
  EXPECT_EQ(run.TextOf(L"richedit_install_path"), L"C:\\Tessaly");
  EXPECT_EQ(run.TextOf(L"label_need_space"), L"所需空间：350.00MB，");
  EXPECT_EQ(run.TextOf(L"label_available_space"), L"可用空间（C盘）：70.00GB");
  // path: replaces the edit text; the label now asks about D:, which the run's machine reports as
  // 1.00GB.
  run.Step("path:d:\\apps");
  EXPECT_EQ(run.TextOf(L"label_available_space"), L"可用空间（D盘）：1.00GB");
  // folder: is the picker's answer. Q: reports no free space, so the label turns to the invalid
  // text.
  run.Step("folder:Q:\\x");
  EXPECT_EQ(run.TextOf(L"richedit_install_path"), L"Q:\\x");
  EXPECT_EQ(run.TextOf(L"label_available_space"), L"可用空间：无效路径或磁盘不可用");
  run.Step("no-folder");
  EXPECT_EQ(run.TextOf(L"richedit_install_path"), L"Q:\\x") << "a picker closed without a folder changes nothing";
  // A path the installation would refuse is told as invalid, though its drive can be measured.
  for (const char* refused : {"path:C:\\a|b?", "path:C:", "path:C:\\CON\\x", "path:C:\\file"}) {
    // Each refused path follows a valid one, so the label has to change for the check to pass.
    run.Step("path:D:\\ok");
    run.Step(refused);
    EXPECT_EQ(run.TextOf(L"label_available_space"), L"可用空间：无效路径或磁盘不可用") << refused;
  }
  // Each label is set once per change: an edit that leaves the texts as they were sets none.
  run.Step("path:D:\\one");
  // D:\one and D:\two share a drive and a need, so both labels stay as they were; the unchanged
  // count shows that no effect at all is recorded for the edit.
  const size_t before = run.Effects().size();
  run.Step("path:D:\\two");
  EXPECT_EQ(run.Effects().size(), before);
}

TEST(WizardFlow, OpeningSetsTheBoxesAndFocusesTheDefault) {
  // Host bits 4 tick the startup box and leave the taskbar box unticked.
  FlowRun run(Install(L"C:\\x", 4));
  auto has = [&](Effect::Kind kind, const wchar_t* control, bool flag) {
    for (const Effect& e : run.Effects())
      if (e.kind == kind && (control == nullptr || std::wstring(e.control) == control) && e.flag == flag) return true;
    return false;
  };
  EXPECT_TRUE(has(Effect::kSetChecked, L"checkbox_taskbar_shortcut", false));
  EXPECT_TRUE(has(Effect::kSetChecked, L"checkbox_startup_shortcut", true));
  EXPECT_TRUE(has(Effect::kShowPage, nullptr, true)) << "the focus goes to the page's target";
  EXPECT_EQ(run.Flow().Page(), WizardPage::kConfiguration);

  // An update dialog opens on the progress page and hides btn_close from the start.
  FlowRun update(Update());
  EXPECT_EQ(update.Flow().Page(), WizardPage::kProgress);
  EXPECT_TRUE([&] {
    for (const Effect& e : update.Effects())
      if (e.kind == Effect::kSetVisible && std::wstring(e.control) == L"btn_close" && !e.flag) return true;
    return false;
  }()) << "no close button while updating";
}

// consumed tells whether the run took the key. Enter is taken on the configuration page even
// without consent, where it then does nothing, and on the finish page. It is not taken while
// installing, after the finish answer, or when a focused button handles it. Escape is taken only
// where it asks.
TEST(WizardFlow, EnterIsConsumedOnlyWhenThePageActs) {
  struct Case {
    const char* what;
    const char* before;
    const char* key;
    bool consumed;
  };
  const Case cases[] = {
      {"configuration", "", "enter", true},
      {"a focused button", "", "enter-focused", false},
      {"escape asks", "", "esc", true},
      {"without consent", "tick:checkbox_agreement=0", "enter", true},
      {"installing", "enter", "enter", false},
      {"escape while installing", "enter", "esc", false},
      {"finish", "enter | pos:100", "enter", true},
      {"after the end", "enter | pos:100 | click:btn_exec", "enter", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // before brings the fresh run to the page under test; an empty string skips Script.
    FlowRun run(Install());
    if (*c.before) run.Script(c.before);
    run.Step(c.key);
    EXPECT_EQ(run.consumed, c.consumed);
  }
}

}  // namespace
