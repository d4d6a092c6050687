// What a host may do through the real dialoglib.dll: pump its own messages inside a callback,
// report progress from several threads as fast as it likes, and call Show while a dialog runs.
#include <gtest/gtest.h>

#include "host_harness.h"

using namespace e2e;
namespace wd = wizard_driver;

namespace {

class HostRules : public ::testing::Test {
 protected:
  void SetUp() override {
    Log().Reset();
    ASSERT_NE(LibraryExports().showInstall, nullptr) << "dialoglib.dll did not load";
  }
  void TearDown() override { Log().Reset(); }

  const Exports& api = LibraryExports();
};

// A host's own loop, as hosts write them: it pumps until its own end and drops the messages of
// one kind, counted in g_dropped: a quit, which it did not post, or (standing in for a post the
// full queue refused) the wizard's close.
std::atomic<int> g_dropped{0};
void HostPump(const std::function<bool()>& done, DWORD limitMs, UINT drop = WM_QUIT) {
  DWORD start = ::GetTickCount();
  while (!done() && ::GetTickCount() - start < limitMs) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == drop) {
        ++g_dropped;
        continue;
      }
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    ::Sleep(10);
  }
}

// The window ends while onStartInstall pumps and takes the quit: by the progress reaching 100
// (start-browser ticked, so no finish page) or by the host closing it. Show returns all the same.
TEST_F(HostRules, ShowReturnsWhenAHostPumpSwallowsTheQuit) {
  enum Ending { kHundred, kHostClose };
  for (Ending ending : {kHundred, kHostClose}) {
    SCOPED_TRACE(ending == kHundred ? "progress at 100" : "host close");
    Log().Reset();
    g_dropped = 0;
    std::atomic<bool> pumping{false};
    Log().onStart = [&] {
      if (ending == kHundred) LibraryExports().updateProgress(100, 100);
      pumping = true;
      HostPump([] { return g_dropped > 0; }, 3000);
    };
    DialogRun run(InstallDialog(api, L"C:\\Tessaly", 4, true));
    HWND wizard = run.Window();
    ASSERT_NE(wizard, nullptr);
    wd::Click(wizard, wd::kInstallButton);
    ASSERT_TRUE(wd::WaitUntil([&] { return pumping.load(); }, 5000));
    if (ending == kHostClose) ::PostMessageW(wizard, WM_CLOSE, 0, 0);
    ASSERT_TRUE(wd::WaitUntil([] { return g_dropped > 0; }, 5000)) << "the host's pump saw no quit";
    EXPECT_TRUE(run.WaitForReturn(5000)) << "Show did not return after the host took the quit";
    EXPECT_EQ(run.Result(), 0);
    EXPECT_EQ(wd::FindWizard(), nullptr);
    EXPECT_EQ(Log().finishes, 0);
  }
  EXPECT_TRUE(NextDialogStartsAnInstall(api)) << "a stray quit ended the next dialog";
}

// The close the wizard posts at 100 is lost (a host pump drops it here; a full queue refuses it on
// Windows): the dialog still ends once the callback returns.
TEST_F(HostRules, ALostCloseMessageStillEndsTheDialog) {
  g_dropped = 0;
  Log().onStart = [] {
    LibraryExports().updateProgress(100, 100);
    HostPump([] { return false; }, 1000, WM_CLOSE);
  };
  DialogRun run(InstallDialog(api, L"C:\\Tessaly", 4, true));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  wd::Click(wizard, wd::kInstallButton);
  ASSERT_TRUE(wd::WaitUntil([] { return Log().starts == 1; }, 5000));
  EXPECT_TRUE(run.WaitForReturn(8000)) << "the dialog waited for a close that never came";
  EXPECT_GE(g_dropped.load(), 1) << "the host's pump took no close";
  EXPECT_EQ(run.Result(), 0);
  EXPECT_EQ(Log().finishes, 0);
}

// Progress reaching 100 while onCancel pumps: the confirmed cancel stands, the finish page never
// shows, and the window closes when the host is done.
TEST_F(HostRules, ConfirmedCancelKeepsThePageWhenProgressEndsMeanwhile) {
  std::atomic<bool> pumping{false}, release{false};
  Log().onCancel = [&] {
    pumping = true;
    HostPump([&] { return release.load(); }, 10000);
  };
  DialogRun run(InstallDialog(api, L"C:\\Tessaly", 0, true));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  wd::Click(wizard, wd::kCloseButton);
  EXPECT_EQ(AnswerMessageBox(wizard, IDYES), L"您确定要取消安装 Tessaly 吗？");
  ASSERT_TRUE(wd::WaitUntil([&] { return pumping.load(); }, 5000));

  EXPECT_NE(api.updateProgress(100, 100), 0);
  bool finishPageShown = wd::WaitUntil([&] { return ::IsWindow(wizard) && wd::ShowsFinishButton(wizard); }, 1500);
  EXPECT_FALSE(finishPageShown) << "the finish page came up under the host's cancel handling";
  EXPECT_TRUE(wd::ShowsLogo(wizard)) << "the window went away while the host was still cancelling";
  release = true;
  ASSERT_TRUE(run.WaitForReturn(10000));
  EXPECT_EQ(run.Result(), 0);
  EXPECT_EQ(Log().cancels, 1);
  EXPECT_EQ(Log().finishes, 0);
}

// Two threads report as fast as they can for three seconds, then the host reports 100: the window
// (no finish page) closes soon after, and the bar only rose meanwhile.
TEST_F(HostRules, FloodFromTwoThreadsStillEndsSoonAfterTheFinalHundred) {
  DialogRun run(InstallDialog(api, L"C:\\Tessaly", 4, true));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  wd::Click(wizard, wd::kInstallButton);
  ASSERT_TRUE(wd::WaitUntil([] { return Log().starts == 1; }, 5000));

  constexpr DWORD kFloodMs = 3000;
  std::atomic<long> calls{0}, refused{0};
  const DWORD start = ::GetTickCount();
  auto flood = [&](int offset) {
    for (DWORD elapsed; (elapsed = ::GetTickCount() - start) < kFloodMs;) {
      int32_t position = static_cast<int32_t>(elapsed * 95 / kFloodMs) + offset;
      if (api.updateProgress(position, position + 3) == 0) ++refused;
      ++calls;
    }
  };
  std::thread a(flood, 0), b(flood, 1);
  std::vector<int> shown;
  while (::GetTickCount() - start < kFloodMs) {
    int value = ShownProgress(wizard);
    if (value > 0) shown.push_back(value);
    wd::Pause(150);
  }
  a.join();
  b.join();
  const DWORD finalReport = ::GetTickCount();
  EXPECT_NE(api.updateProgress(100, 100), 0);
  // The wizard takes the 100 and closes: the window is hidden at once. (Wine without a window
  // manager then waits up to 2 s for the unmapping before DestroyWindow returns.)
  bool closing = wd::WaitUntil([&] { return !::IsWindowVisible(wizard); }, 2000, 5);
  printf("%ld reports (%ld refused); closing %lu ms after the final 100\n", calls.load(), refused.load(),
         ::GetTickCount() - finalReport);
  EXPECT_TRUE(closing) << "not closing within 2 s of the final 100";
  bool closed = run.WaitForReturn(closing ? 5000 : 20000);
  EXPECT_TRUE(closed);
  EXPECT_GT(calls.load(), 10000) << "hardly a flood";
  EXPECT_EQ(refused.load(), 0);
  EXPECT_GE(shown.size(), 5u) << "the bar was not drawn during the flood";
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]) << "the bar only rises";
  if (closed) EXPECT_EQ(run.Result(), 0);
  EXPECT_EQ(Log().finishes, 0);
}

// While one dialog runs, a Show call from another thread, or from a callback on the dialog's own
// thread, is refused at once; the running dialog goes on to its normal end.
TEST_F(HostRules, SecondShowIsRefusedWhileTheFirstRuns) {
  std::atomic<int32_t> nested{1};
  Log().onStart = [&] { nested = LibraryExports().showUpdate(OnStartUpdate, OnFinish, true); };
  DialogRun first(InstallDialog(api, L"C:\\Tessaly", 0, true));
  HWND wizard = first.Window();
  ASSERT_NE(wizard, nullptr);

  const std::pair<const char*, std::function<int32_t()>> others[] = {
      {"install dialog", InstallDialog(api, L"C:\\Other", 0, true)},
      {"update dialog", UpdateDialog(api, true)},
      {"uninstall dialog", UninstallDialog(api)}};
  for (const auto& [what, show] : others) {
    SCOPED_TRACE(what);
    DialogRun second(show);
    ASSERT_TRUE(second.WaitForReturn(2000)) << "a second dialog opened";
    EXPECT_EQ(second.Result(), DIALOGLIB_E_BUSY);
  }
  EXPECT_EQ(Log().updates, 0) << "the refused update dialog called its host";

  wd::Click(wizard, wd::kInstallButton);
  ASSERT_TRUE(wd::WaitUntil([] { return Log().starts == 1; }, 5000));
  EXPECT_EQ(nested.load(), DIALOGLIB_E_BUSY) << "a Show call from inside a callback";
  EXPECT_EQ(Log().updates, 0);
  EXPECT_NE(api.updateProgress(100, 100), 0);
  ASSERT_TRUE(wd::WaitUntil([&] { return wd::ShowsFinishButton(wizard); }, 5000));
  wd::Click(wizard, wd::kFinishButton);
  ASSERT_TRUE(first.WaitForReturn(10000));
  EXPECT_EQ(first.Result(), 0);
  EXPECT_EQ(Log().finishes, 1);
  Log().Reset();
  EXPECT_TRUE(NextDialogStartsAnInstall(api)) << "the refusals outlived the dialog";
}

}  // namespace
