// When the taskbar button shows the bar's progress, shows none, and flashes: scripts of what the
// shell and the wizard do, against what the button was asked.
#include "dialoglib/core/taskbar_progress.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// The button as the shell would be asked, written as a trace.
struct FakeButton : dialoglib::TaskbarButtonCalls {
  bool available = true;
  bool inFront = false;
  std::string trace;
  void Say(const std::string& what) { trace += (trace.empty() ? "" : " ") + what; }
  bool Connect() override {
    Say(available ? "connect" : "connect-failed");
    return available;
  }
  void ShowProgress(int32_t percent) override { Say("value:" + std::to_string(percent)); }
  void ShowNoProgress() override { Say("none"); }
  void Flash() override { Say("flash"); }
  bool WindowInFront() override { return inFront; }
};

// Steps: created (the shell's "TaskbarButtonCreated"), missing (no taskbar from now on), front
// (the window comes to the front), p:N (the bar shows N), finish (the finish page shows).
std::string Drive(const std::string& script) {
  FakeButton button;
  dialoglib::TaskbarProgress taskbar(button);
  std::istringstream steps(script);
  for (std::string step; steps >> step;) {
    if (step == "created") taskbar.ButtonCreated();
    else if (step == "missing") button.available = false;
    else if (step == "front") button.inFront = true;
    else if (step == "finish") taskbar.Finished();
    else if (step.rfind("p:", 0) == 0) taskbar.Progress(std::stoi(step.substr(2)));
    else ADD_FAILURE() << "unknown step " << step;
  }
  return button.trace;
}

TEST(TaskbarProgress, MirrorsTheBarAndEndsWithNoneAndAFlash) {
  struct Case {
    const char* what;
    const char* script;
    const char* trace;
  };
  const Case cases[] = {
      {"nothing before the work starts", "created", "connect"},
      {"the bar rising, each value once", "created p:0 p:3 p:3 p:40 p:41",
       "connect value:0 value:3 value:40 value:41"},
      {"done behind other windows", "created p:0 p:99 p:100 finish", "connect value:0 value:99 none flash"},
      {"done in front: no flash", "created p:0 p:100 front finish", "connect value:0 none"},
      {"closed at 100 without a finish page", "created p:0 p:100", "connect value:0 none"},
      {"a button made late shows where the bar is", "p:0 p:30 created p:31", "connect value:30 value:31"},
      {"a button made after the end shows nothing", "p:0 p:100 finish created", "flash connect"},
      {"Explorer restarted: the new button shows the bar", "created p:0 p:20 created p:21",
       "connect value:0 value:20 connect value:20 value:21"},
      {"the bar never goes back, nor past 100", "created p:0 p:50 p:40 p:150", "connect value:0 value:50 none"},
      // Without the taskbar's interface nothing is shown, and nothing breaks; the flash needs none.
      {"no taskbar", "missing created p:0 p:50 p:100 finish", "connect-failed flash"},
      {"no taskbar after a restart", "created p:0 missing created p:50 finish", "connect value:0 connect-failed flash"},
      {"no button ever made", "p:0 p:50 finish", "flash"},
  };
  for (const Case& c : cases) EXPECT_EQ(Drive(c.script), c.trace) << c.what << ": " << c.script;
}

}  // namespace
