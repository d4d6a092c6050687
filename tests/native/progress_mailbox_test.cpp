// Progress reports coalesced on their way to the wizard, and what the wizard makes of a batch.
#include "dialoglib/core/progress_mailbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "dialoglib/core/wizard_flow.h"
#include "fakes/flow_run.h"

using namespace dialoglib;

namespace {

struct Report {
  int32_t position, target;
};

// The wizard's progress state as far as reports change it.
struct BarState {
  int32_t position = 0, target = 0;
  bool gliding = false;
};

// Each report handled on its own: the position stops the glide and may raise the bar; a target
// above the position that raises the kept target starts the glide again.
BarState OneByOne(BarState s, const std::vector<Report>& reports) {
  for (const Report& r : reports) {
    s.gliding = false;
    if (r.position > s.position) s.position = r.position;
    if (r.target > r.position && r.target > s.target) {
      s.target = r.target;
      s.gliding = true;
    }
  }
  return s;
}

// An update dialog's flow, opened: its progress page takes reports at once.
struct OpenedUpdateFlow {
  OpenedUpdateFlow() { flow.Open(true); }
  fakes::FakeMachine machine;
  int tipDots = 0;
  FlowSettings settings = UpdateSettings();
  WizardFlow flow{settings, machine, tipDots};

 private:
  static FlowSettings UpdateSettings() {
    FlowSettings update;
    update.table = &kUpdateFlow;
    return update;
  }
};

// A wizard on its progress page whose bar stands as before says.
void Prepare(WizardFlow& flow, const BarState& before) {
  ProgressMailbox mailbox;
  if (before.position == 0 && before.target == 0) return;
  mailbox.Put(before.position, before.target);
  flow.Reports(mailbox.Take());
  if (!before.gliding) flow.Position(before.position);
}

// The same reports put into the mailbox and taken as one batch by the wizard.
BarState Coalesced(BarState before, const std::vector<Report>& reports) {
  OpenedUpdateFlow opened;
  WizardFlow& flow = opened.flow;
  Prepare(flow, before);
  ProgressMailbox mailbox;
  for (const Report& r : reports) mailbox.Put(r.position, r.target);
  flow.Reports(mailbox.Take());
  return BarState{flow.ProgressPosition(), flow.ProgressTarget(), flow.GlideArmed()};
}

TEST(ProgressMailbox, ABatchEndsWhereTheReportsOneByOneWould) {
  struct Case {
    const char* what;
    BarState before;
    std::vector<Report> reports;
  };
  const Case cases[] = {
      {"a position alone", {}, {{40, 40}}},
      {"a glide", {}, {{30, 50}}},
      {"rising positions", {}, {{10, 10}, {20, 20}, {35, 35}}},
      {"a lower latest position keeps the highest", {}, {{50, 50}, {40, 40}}},
      {"a later position stops the glide", {}, {{20, 90}, {30, 30}}},
      {"a later lower target stops the glide", {}, {{20, 90}, {30, 80}}},
      {"a later higher target glides on", {}, {{20, 60}, {30, 80}}},
      {"a lower position stops a running glide", {45, 60, true}, {{40, 40}}},
      {"the same target does not restart it", {30, 90, false}, {{10, 90}}},
      {"a higher target does, from the bar", {30, 90, false}, {{5, 95}}},
      {"a raising target over an ignored position", {45, 60, true}, {{40, 70}}},
      {"negative values change nothing but the glide", {45, 60, true}, {{-3, -1}}},
      {"above 100", {}, {{99, 99}, {250, 250}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BarState expected = OneByOne(c.before, c.reports);
    BarState got = Coalesced(c.before, c.reports);
    EXPECT_EQ(got.position, expected.position);
    EXPECT_EQ(got.target, expected.target);
    EXPECT_EQ(got.gliding, expected.gliding);
  }
}

TEST(ProgressMailbox, OneWakeUpWhileOneIsPending) {
  ProgressMailbox mailbox;
  EXPECT_TRUE(mailbox.Put(10, 10));
  EXPECT_FALSE(mailbox.Put(20, 20));
  EXPECT_FALSE(mailbox.Put(30, 40));
  ProgressBatch batch = mailbox.Take();
  EXPECT_EQ(batch.reports, 3u);
  EXPECT_EQ(batch.position, 30);
  EXPECT_EQ(batch.target, 40);
  EXPECT_EQ(mailbox.Take().reports, 0u) << "a late wake-up finds nothing";

  EXPECT_TRUE(mailbox.Put(50, 50)) << "taken: the next report wakes again";
  mailbox.WakeFailed();
  EXPECT_TRUE(mailbox.Put(60, 60)) << "a failed wake-up is tried again";
  EXPECT_EQ(mailbox.Take().position, 60);

  mailbox.Put(70, 80);
  mailbox.Clear();
  EXPECT_EQ(mailbox.Take().reports, 0u);
  EXPECT_TRUE(mailbox.Put(1, 1)) << "a cleared mailbox wakes on the next report";
}

// Two threads flood reports while a consumer takes only when woken: the final report is never
// left behind.
TEST(ProgressMailbox, FloodFromTwoThreadsLosesNoFinalReport) {
  ProgressMailbox mailbox;
  std::atomic<int> wakes{0};
  std::atomic<int> producing{2};
  constexpr int kReports = 200000;
  auto produce = [&](int offset) {
    for (int i = 0; i < kReports; ++i) {
      int32_t value = (i * 99) / kReports + offset;
      if (mailbox.Put(value, value + 1)) ++wakes;
    }
    if (mailbox.Put(100, 100)) ++wakes;
    --producing;
  };
  std::thread a(produce, 0), b(produce, 1);
  OpenedUpdateFlow opened;
  WizardFlow& flow = opened.flow;
  while (producing > 0 || wakes > 0) {
    if (wakes == 0) {
      std::this_thread::yield();
      continue;
    }
    --wakes;
    flow.Reports(mailbox.Take());
  }
  a.join();
  b.join();
  EXPECT_EQ(flow.ProgressPosition(), 100);
  EXPECT_EQ(flow.Page(), WizardPage::kFinish);
  EXPECT_EQ(mailbox.Take().reports, 0u) << "a report was left without a wake-up";
}

}  // namespace
