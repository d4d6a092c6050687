// Progress through the real dialoglib.dll: the bar as drawn on screen, the finish page, the
// running-browser question, and UpdateProgress from many threads at once. The glide's rules
// (where it stops, what restarts it) are rows of the flow's table; here the window's timer drives
// one glide to its end.
#include <gtest/gtest.h>

#include <random>

#include "host_harness.h"

using namespace e2e;
namespace wd = wizard_driver;

namespace {

class Progress : public ::testing::Test {
 protected:
  void SetUp() override {
    Log().Reset();
    ASSERT_NE(LibraryExports().showInstall, nullptr) << "dialoglib.dll did not load";
  }

  // An install dialog already on its installing page.
  HWND StartInstalling(DialogRun& run) {
    HWND wizard = run.Window();
    if (!wizard) return nullptr;
    wd::PressKey(wizard, VK_RETURN);
    if (!wd::WaitUntil([] { return Log().starts == 1; }, 5000)) return nullptr;
    return wizard;
  }

  const Exports& api = LibraryExports();
};

TEST_F(Progress, GlideToHundredReachesTheFinishPage) {
  DialogRun run(InstallDialog(api, L"C:\\Tessaly", 0, false));
  HWND wizard = StartInstalling(run);
  ASSERT_NE(wizard, nullptr);
  api.updateProgress(90, 100);
  std::vector<int> seen;  // values shown once the position report has been handled
  ASSERT_TRUE(wd::WaitUntil([&] {
    int shown = ShownProgress(wizard);
    if (shown > 0 && (seen.empty() || seen.back() != shown)) seen.push_back(shown);
    return wd::ShowsFinishButton(wizard);
  }, 15000, 30));
  ASSERT_FALSE(seen.empty());
  EXPECT_LE(seen.front(), 92) << "the position shows at once, before the glide";
  EXPECT_GE(seen.size(), 4u) << "the bar climbs in steps, not in one jump";
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
  wd::Click(wizard, wd::kFinishButton);
  ASSERT_TRUE(run.WaitForReturn(10000));
  EXPECT_EQ(run.Result(), 0);
  EXPECT_EQ(Log().finishes, 1);
  EXPECT_EQ(Log().lastLaunch, 1);
}

// A host that works ahead: 100 reported on the configuration page is kept, not shown, and applies
// once the user has started the installation (the finish page, or the window closing for a user
// who asked for the browser to start).
TEST_F(Progress, HundredBeforeTheStartAppliesOnceItStarts) {
  for (bool startBrowser : {false, true}) {
    SCOPED_TRACE(startBrowser ? "start the browser" : "finish page");
    Log().Reset();
    DialogRun run(InstallDialog(api, L"C:\\Tessaly", startBrowser ? 4 : 0, true));
    HWND wizard = run.Window();
    ASSERT_NE(wizard, nullptr);
    EXPECT_NE(api.updateProgress(100, 100), 0);
    wd::Pause(700);  // nothing follows that would show a page change
    ASSERT_TRUE(::IsWindow(wizard));
    EXPECT_FALSE(wd::ShowsFinishButton(wizard));
    EXPECT_EQ(Log().starts, 0);
    wd::Click(wizard, wd::kInstallButton);
    ASSERT_TRUE(wd::WaitUntil([] { return Log().starts == 1; }, 5000));
    if (startBrowser) {
      ASSERT_TRUE(run.WaitForReturn(10000));
      EXPECT_EQ(Log().finishes, 0);
    } else {
      ASSERT_TRUE(wd::WaitUntil([&] { return wd::ShowsFinishButton(wizard); }, 5000));
      wd::PressKey(wizard, VK_RETURN);
      ASSERT_TRUE(run.WaitForReturn(10000));
      EXPECT_EQ(Log().finishes, 1);
    }
    EXPECT_EQ(run.Result(), 0);
  }
}

TEST_F(Progress, UpdateDialogShowsProgressFromTheStart) {
  DialogRun run(UpdateDialog(api, true));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  EXPECT_EQ(Log().updates, 1);
  EXPECT_FALSE(Log().wizardShownAtStartUpdate) << "onStartUpdate comes before the window shows";
  EXPECT_EQ(wd::ClientSize(wizard).cy, 362);
  wd::Click(wizard, wd::kCloseButton);  // hidden from the start: nothing to click
  api.updateProgress(60, 60);
  EXPECT_TRUE(wd::WaitUntil([&] { return ShownProgress(wizard) == 60; }, 5000));
  EXPECT_EQ(wd::FindDialogBox(wizard), nullptr);
  EXPECT_TRUE(::IsWindow(wizard));
  api.updateProgress(100, 100);
  ASSERT_TRUE(wd::WaitUntil([&] { return wd::ShowsFinishButton(wizard); }, 5000));
  wd::Click(wizard, wd::kFinishButton);
  ASSERT_TRUE(run.WaitForReturn(10000));
  EXPECT_EQ(run.Result(), 0);
  EXPECT_EQ(Log().updates, 1);
  EXPECT_EQ(Log().finishes, 1);

  Log().Reset();
  DialogRun closing(UpdateDialog(api, false));
  ASSERT_NE(closing.Window(), nullptr);
  api.updateProgress(100, 100);
  ASSERT_TRUE(closing.WaitForReturn(10000));
  EXPECT_EQ(Log().finishes, 0);
}

// Holds a kernel object of the probe name in a second process.
class HeldObject {
 public:
  HeldObject(const wchar_t* kind, const std::wstring& name) {
    ready_ = ::CreateEventW(nullptr, TRUE, FALSE, L"tessaly_e2e_holder_ready");
    release_ = ::CreateEventW(nullptr, TRUE, FALSE, L"tessaly_e2e_holder_release");
    wchar_t path[MAX_PATH] = {};
    std::wstring exe(path, ::GetModuleFileNameW(nullptr, path, MAX_PATH));
    exe.resize(exe.find_last_of(L"\\/") + 1);
    std::wstring command = L"\"" + exe + L"e2e_object_holder.exe\" " + kind + L" \"" + name +
                           L"\" tessaly_e2e_holder_ready tessaly_e2e_holder_release";
    STARTUPINFOW startup{sizeof startup};
    if (::CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_)) {
      HANDLE waits[] = {ready_, process_.hProcess};
      held_ = ::WaitForMultipleObjects(2, waits, FALSE, 10000) == WAIT_OBJECT_0;
    }
  }
  ~HeldObject() {
    ::SetEvent(release_);
    if (process_.hProcess) {
      if (::WaitForSingleObject(process_.hProcess, 10000) != WAIT_OBJECT_0) ::TerminateProcess(process_.hProcess, 1);
      ::CloseHandle(process_.hProcess);
      ::CloseHandle(process_.hThread);
    }
    ::CloseHandle(ready_);
    ::CloseHandle(release_);
  }
  bool held() const { return held_; }

 private:
  HANDLE ready_, release_;
  PROCESS_INFORMATION process_{};
  bool held_ = false;
};

TEST_F(Progress, RunningBrowserEventAsksBeforeInstalling) {
  HeldObject browser(L"event", L"Global\\c:!probe test!tessaly!tessaly.exe");
  ASSERT_TRUE(browser.held());
  DialogRun run(InstallDialog(api, L"C:\\Probe Test\\ ", 0, true));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);

  wd::Click(wizard, wd::kInstallButton);
  EXPECT_EQ(AnswerMessageBox(wizard, IDNO), L"Tessaly 正在运行！\n是否关闭并继续安装？");
  EXPECT_EQ(Log().starts, 0);

  wd::PressKey(wizard, VK_RETURN);
  EXPECT_EQ(AnswerMessageBox(wizard, IDYES), L"Tessaly 正在运行！\n是否关闭并继续安装？");
  ASSERT_TRUE(wd::WaitUntil([] { return Log().starts == 1; }, 5000));
  EXPECT_EQ(Log().Path(), L"C:\\Probe Test\\");
}

TEST_F(Progress, WindowClosingUnderAnOpenQuestionEndsCleanly) {
  HeldObject browser(L"event", L"Global\\c:!probe test!tessaly!tessaly.exe");
  ASSERT_TRUE(browser.held());
  DialogRun run(InstallDialog(api, L"C:\\Probe Test", 0, false));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  wd::Click(wizard, wd::kInstallButton);
  HWND box = wd::WaitForDialogBox(wizard, 5000);
  ASSERT_NE(box, nullptr);
  // The host closes the window while the user still ponders: it closes under the question.
  ::PostMessageW(wizard, WM_CLOSE, 0, 0);
  if (!run.WaitForReturn(3000)) {
    wd::PressDialogButton(box, IDYES);  // Wine keeps the box up until it is answered
  }
  ASSERT_TRUE(run.WaitForReturn(10000));
  EXPECT_EQ(run.Result(), 0);
  EXPECT_EQ(Log().starts, 0) << "a window that is gone starts nothing";
  EXPECT_EQ(Log().finishes, 0);
}

TEST_F(Progress, OtherPathsAndOtherObjectKindsAreNotARunningBrowser) {
  HeldObject mutex(L"mutex", L"Global\\c:!mutex!tessaly!tessaly.exe");
  ASSERT_TRUE(mutex.held());
  HeldObject elsewhere(L"event", L"Global\\c:!elsewhere!tessaly!tessaly.exe");
  for (const wchar_t* path : {L"C:\\Mutex", L"C:\\Other"}) {
    SCOPED_TRACE(testing::Message() << path);
    Log().Reset();
    DialogRun run(InstallDialog(api, path, 0, true));
    HWND wizard = run.Window();
    ASSERT_NE(wizard, nullptr);
    wd::Click(wizard, wd::kInstallButton);
    ASSERT_TRUE(wd::WaitUntil([] { return Log().starts == 1; }, 5000));
    EXPECT_EQ(wd::FindDialogBox(wizard), nullptr);
  }
  // The probe looked without creating: no event of an unheld name was left behind.
  HANDLE leftover = ::OpenEventW(SYNCHRONIZE, FALSE, L"Global\\c:!other!tessaly!tessaly.exe");
  EXPECT_EQ(leftover, nullptr);
  if (leftover) ::CloseHandle(leftover);
}

TEST_F(Progress, ManyThreadsReportingWhileClicking) {
  DialogRun run(InstallDialog(api, L"C:\\Tessaly", 0, true));
  HWND wizard = StartInstalling(run);
  ASSERT_NE(wizard, nullptr);

  // Two thousand reports each: the bar is watched for about ten seconds.
  constexpr int kThreads = 8, kCallsEach = 2000;
  std::atomic<bool> go{false};
  std::atomic<int> running{kThreads};
  std::vector<std::thread> reporters;
  for (int t = 0; t < kThreads; ++t) {
    reporters.emplace_back([&, t] {
      std::mt19937 random(t);
      while (!go) std::this_thread::yield();
      for (int i = 0; i < kCallsEach; ++i) {
        int position = i * 99 / kCallsEach + static_cast<int>(random() % 3) - 1;
        api.updateProgress(position, position + static_cast<int>(random() % 4));
        // Paced below what the wizard handles under Wine (about 3,000 messages a second), so it
        // keeps repainting as it goes and the bar can be watched; a flood would queue up unseen.
        ::Sleep(5);
      }
      --running;
    });
  }
  go = true;
  std::vector<int> shown;
  std::mt19937 random(99);
  while (running > 0) {
    // Anywhere below the finish button, which the wizard may reach meanwhile.
    wd::Click(wizard, POINT{static_cast<LONG>(random() % 582), static_cast<LONG>(305 + random() % 55)});
    int value = ShownProgress(wizard);
    if (value > 0) shown.push_back(value);
    wd::Pause(100);
  }
  for (std::thread& reporter : reporters) reporter.join();
  DWORD joined = ::GetTickCount();
  // Whichever report came last may have stopped a glide short of 100: the host's final word.
  EXPECT_NE(api.updateProgress(100, 100), 0);
  // The wizard drains its queue, then shows the finish page.
  while (!wd::ShowsFinishButton(wizard) && ::GetTickCount() - joined < 120000) {
    int value = ShownProgress(wizard);
    if (value > 0) shown.push_back(value);
    wd::Pause(100);
  }
  ASSERT_TRUE(wd::ShowsFinishButton(wizard)) << "no finish page";
  printf("queue drained %lu ms after the reporters ended; %zu bar samples\n", ::GetTickCount() - joined, shown.size());
  EXPECT_GE(shown.size(), 20u) << "the bar was hardly ever seen";
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]) << "the bar only rises";
  api.updateProgress(100, 100);  // Finished is not entered again
  wd::PressKey(wizard, VK_RETURN);
  ASSERT_TRUE(run.WaitForReturn(10000));
  EXPECT_EQ(run.Result(), 0);
  EXPECT_EQ(Log().finishes, 1);
  EXPECT_EQ(Log().cancels, 0);
}

}  // namespace
