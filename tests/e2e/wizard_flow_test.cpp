// The install wizard through the real dialoglib.dll: clicks and keys at the skin's coordinates,
// message boxes answered as a user would, and what reaches the host's callbacks. The wizard's
// rules are the flow's tables (tests/native/wizard_flow_test.cpp); these show that real input,
// real message boxes, timers and the host's calls reach them and come back.
#include <objbase.h>

#include <gtest/gtest.h>

#include <stdexcept>

#include "host_harness.h"

using namespace e2e;
namespace wd = wizard_driver;

namespace {

constexpr DWORD kQuiet = 700;  // how long "nothing happens" is watched for, where nothing can follow to show it

class WizardFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    Log().Reset();
    ASSERT_NE(LibraryExports().showInstall, nullptr) << "dialoglib.dll did not load";
  }
  const Exports& api = LibraryExports();
};

// Waits for the dialog to end by itself and checks the export's result.
void ExpectClosedWithZero(DialogRun& run) {
  ASSERT_TRUE(run.WaitForReturn(10000)) << "the dialog did not end";
  EXPECT_EQ(run.Result(), 0);
  EXPECT_EQ(wd::FindWizard(), nullptr);
}

TEST_F(WizardFlow, OpensCentredOnTheConfigurationPage) {
  DialogRun run(InstallDialog(api, L"C:\\Tessaly", 0, true));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  SIZE client = wd::ClientSize(wizard);
  EXPECT_EQ(client.cx, 582);
  EXPECT_EQ(client.cy, 362);
  RECT work{}, window = wd::WindowRect(wizard);
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_NEAR(window.left - work.left, work.right - window.right, 1);
  EXPECT_NEAR(window.top - work.top, work.bottom - window.bottom, 1);
  LONG style = ::GetWindowLongW(wizard, GWL_STYLE);
  EXPECT_EQ(style & WS_CAPTION, 0) << "the skin draws its own title strip";
  EXPECT_EQ(::GetWindow(wizard, GW_OWNER), nullptr);

  // Page 0 is the one with the install button: clicking it starts the installation.
  wd::Click(wizard, wd::kInstallButton);
  ASSERT_TRUE(wd::WaitUntil([] { return Log().starts == 1; }, 5000));
  EXPECT_EQ(Log().Path(), L"C:\\Tessaly");
  EXPECT_EQ(Log().lastOptions, 1);
}

TEST_F(WizardFlow, CancelAsksAndOnlyYesCloses) {
  DialogRun run(InstallDialog(api, nullptr, 0, true));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);

  wd::Click(wizard, wd::kCloseButton);
  HWND box = wd::WaitForDialogBox(wizard, 5000);
  ASSERT_NE(box, nullptr);
  wchar_t caption[64] = {};
  ::GetWindowTextW(box, caption, 64);
  EXPECT_STREQ(caption, L"Tessaly");
  EXPECT_EQ(wd::MessageBoxText(box), L"您确定要取消安装 Tessaly 吗？");
  EXPECT_NE(::GetDlgItem(box, IDYES), nullptr);
  EXPECT_NE(::GetDlgItem(box, IDNO), nullptr);
  wd::PressDialogButton(box, IDNO);
  ASSERT_TRUE(wd::WaitUntil([&] { return !::IsWindow(box); }, 5000));
  EXPECT_TRUE(::IsWindow(wizard));

  wd::Click(wizard, wd::kCloseButton);
  EXPECT_EQ(AnswerMessageBox(wizard, IDYES), L"您确定要取消安装 Tessaly 吗？");
  ExpectClosedWithZero(run);
  EXPECT_EQ(Log().cancels, 1);
  EXPECT_EQ(Log().starts, 0);
  EXPECT_EQ(Log().finishes, 0);
}

// The option boxes start from the host's options and follow the user's clicks; with the
// start-browser box ticked the window closes by itself at 100, though the host asked for a
// finish page. (Every combination is a row of the flow's table.)
TEST_F(WizardFlow, OptionClicksReachTheHost) {
  DialogRun run(InstallDialog(api, L"C:\\Tessaly \t ", 2, true));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  wd::Click(wizard, wd::kShowMoreButton);
  ASSERT_TRUE(wd::WaitUntil([&] { return wd::ClientSize(wizard).cy == 462; }, 5000));
  wd::Click(wizard, wd::kTaskbarBox);
  wd::Click(wizard, wd::kStartBrowserBox);
  wd::Click(wizard, wd::kInstallButton);
  ASSERT_TRUE(wd::WaitUntil([] { return Log().starts == 1; }, 5000));
  EXPECT_EQ(Log().lastOptions, 5);
  EXPECT_EQ(Log().Path(), L"C:\\Tessaly") << "trailing blanks and tabs are trimmed";
  EXPECT_EQ(wd::ClientSize(wizard).cy, 362) << "starting the installation closes the options panel";
  EXPECT_NE(api.updateProgress(100, 100), 0);
  ExpectClosedWithZero(run);
  EXPECT_EQ(Log().finishes, 0);
}

// Without consent neither the unavailable install button nor Enter starts anything; ticked
// again, Enter installs.
TEST_F(WizardFlow, AgreementGatesTheButtonAndEnter) {
  DialogRun run(InstallDialog(api, L"C:\\Tessaly", 0, true));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);

  wd::Click(wizard, wd::kAgreementBox);  // untick: the install button is unavailable
  wd::Click(wizard, wd::kInstallButton);
  wd::PressKey(wizard, VK_RETURN);
  wd::Pause(kQuiet);
  EXPECT_EQ(Log().starts, 0);
  EXPECT_EQ(wd::FindDialogBox(wizard), nullptr);

  wd::Click(wizard, wd::kAgreementBox);  // tick again
  wd::PressKey(wizard, VK_RETURN);
  ASSERT_TRUE(wd::WaitUntil([] { return Log().starts == 1; }, 5000));
}

// The system's close as the keyboard gives it: Alt+F4, through the window's default handling.
void PressAltF4(HWND wizard) {
  UINT scan = ::MapVirtualKeyW(VK_F4, MAPVK_VK_TO_VSC);
  ::PostMessageW(wizard, WM_SYSKEYDOWN, VK_F4, 1 | (scan << 16) | (1u << 29));
  ::PostMessageW(wizard, WM_SYSKEYUP, VK_F4, 1 | (scan << 16) | (1u << 29) | (1u << 30) | (1u << 31));
}

// The button of a message box drawn as its default (the one Enter presses); 0 when none is.
int DefaultButton(HWND box) {
  for (int id : {IDOK, IDYES, IDNO, IDCANCEL}) {
    HWND button = ::GetDlgItem(box, id);
    if (button && (::GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) return id;
  }
  return 0;
}

// Escape and Alt+F4 act as the page's close button: the cancel question on the configuration
// page (its default "否", so Enter in it keeps the wizard), nothing while installing, and the
// finish page declined.
TEST_F(WizardFlow, EscapeAndAltF4ActAsThePagesCloseButton) {
  {
    SCOPED_TRACE("configuration page");
    DialogRun run(InstallDialog(api, L"C:\\Tessaly", 0, true));
    HWND wizard = run.Window();
    ASSERT_NE(wizard, nullptr);
    wd::PressKey(wizard, VK_ESCAPE);
    HWND box = wd::WaitForDialogBox(wizard, 5000);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(wd::MessageBoxText(box), L"您确定要取消安装 Tessaly 吗？");
    EXPECT_EQ(DefaultButton(box), IDNO);
    wd::PressKey(box, VK_RETURN);  // the default answer
    ASSERT_TRUE(wd::WaitUntil([&] { return !::IsWindow(box); }, 5000));
    EXPECT_TRUE(::IsWindow(wizard));
    PressAltF4(wizard);
    EXPECT_EQ(AnswerMessageBox(wizard, IDYES), L"您确定要取消安装 Tessaly 吗？");
    ExpectClosedWithZero(run);
    EXPECT_EQ(Log().cancels, 1) << "the first answer was not No";
  }
  for (bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "installing and finish page, Escape" : "installing and finish page, Alt+F4");
    Log().Reset();
    DialogRun run(InstallDialog(api, L"C:\\Tessaly", 0, true));
    HWND wizard = run.Window();
    ASSERT_NE(wizard, nullptr);
    wd::PressKey(wizard, VK_RETURN);
    ASSERT_TRUE(wd::WaitUntil([] { return Log().starts == 1; }, 5000));
    wd::PressKey(wizard, VK_ESCAPE);
    PressAltF4(wizard);
    wd::Pause(kQuiet);
    EXPECT_TRUE(::IsWindow(wizard)) << "closed while installing";
    EXPECT_EQ(wd::FindDialogBox(wizard), nullptr);
    EXPECT_NE(api.updateProgress(100, 100), 0);
    ASSERT_TRUE(wd::WaitUntil([&] { return wd::ShowsFinishButton(wizard); }, 5000));
    if (escape) {
      wd::PressKey(wizard, VK_ESCAPE);
    } else {
      PressAltF4(wizard);
    }
    ExpectClosedWithZero(run);
    EXPECT_EQ(Log().finishes, 1);
    EXPECT_EQ(Log().lastLaunch, 0);
    EXPECT_EQ(Log().cancels, 0);
  }
}

TEST_F(WizardFlow, FocusedFinishButtonDoesNotAnswerTwice) {
  DialogRun run(InstallDialog(api, L"C:\\Tessaly", 0, true));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  wd::PressKey(wizard, VK_RETURN);
  ASSERT_TRUE(wd::WaitUntil([] { return Log().starts == 1; }, 5000));
  api.updateProgress(100, 100);
  ASSERT_TRUE(wd::WaitUntil([&] { return wd::ShowsFinishButton(wizard); }, 5000));
  wd::FocusWithoutClick(wizard, wd::kFinishButton);
  EXPECT_EQ(Log().finishes, 0);
  wd::PressKey(wizard, VK_RETURN);  // the focused button's; the page's Enter response does not answer too
  ExpectClosedWithZero(run);
  EXPECT_EQ(Log().finishes, 1);
  EXPECT_EQ(Log().lastLaunch, 1);
}

// A path the system would refuse (here an alternate data stream) is refused at the start.
TEST_F(WizardFlow, RejectedPathChangesNothing) {
  DialogRun run(InstallDialog(api, L"C:\\Tessaly:evil", 0, true));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  wd::Click(wizard, wd::kShowMoreButton);
  ASSERT_TRUE(wd::WaitUntil([&] { return wd::ClientSize(wizard).cy == 462; }, 5000));
  RECT before = wd::WindowRect(wizard);

  wd::Click(wizard, wd::kInstallButton);
  HWND box = wd::WaitForDialogBox(wizard, 5000);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(wd::MessageBoxText(box), L"请输入有效的安装路径！");
  EXPECT_NE(::GetDlgItem(box, IDOK), nullptr);
  EXPECT_EQ(::GetDlgItem(box, IDNO), nullptr);
  wd::PressDialogButton(box, IDOK);
  ASSERT_TRUE(wd::WaitUntil([&] { return !::IsWindow(box); }, 5000));
  EXPECT_EQ(Log().starts, 0);
  RECT after = wd::WindowRect(wizard);
  EXPECT_TRUE(::EqualRect(&before, &after)) << "the options panel stays open";

  // Enter goes the same way, once: the click left the focus on the install button, which acts on
  // the key itself, and the page's Enter response does not act as well.
  wd::PressKey(wizard, VK_RETURN);
  EXPECT_EQ(AnswerMessageBox(wizard, IDOK), L"请输入有效的安装路径！");
  wd::Pause(kQuiet);
  EXPECT_EQ(wd::FindDialogBox(wizard), nullptr);
  EXPECT_EQ(Log().starts, 0);
}

TEST_F(WizardFlow, OptionsPanelKeepsTheTopLeftCorner) {
  DialogRun run(InstallDialog(api, L"C:\\", 0, true));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  ::SetWindowPos(wizard, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  wd::Click(wizard, wd::kShowMoreButton);
  ASSERT_TRUE(wd::WaitUntil([&] { return wd::ClientSize(wizard).cy == 462; }, 5000));
  RECT open = wd::WindowRect(wizard);
  EXPECT_EQ(open.left, 40);
  EXPECT_EQ(open.top, 30);
  EXPECT_EQ(open.right - open.left, 582);
  EXPECT_EQ(open.bottom - open.top, 462);

  wd::Click(wizard, wd::kShowMoreButton);  // the hide button stands in the same place
  ASSERT_TRUE(wd::WaitUntil([&] { return wd::ClientSize(wizard).cy == 362; }, 5000));
  RECT closed = wd::WindowRect(wizard);
  EXPECT_EQ(closed.left, 40);
  EXPECT_EQ(closed.top, 30);

  wd::Click(wizard, wd::kShowMoreButton);
  ASSERT_TRUE(wd::WaitUntil([&] { return wd::ClientSize(wizard).cy == 462; }, 5000));
  wd::Click(wizard, wd::kInstallButton);
  ASSERT_TRUE(wd::WaitUntil([] { return Log().starts == 1; }, 5000));
  EXPECT_EQ(Log().Path(), L"C:\\");
  EXPECT_EQ(wd::ClientSize(wizard).cy, 362);
}

// A host that closes the window itself (its own WM_CLOSE) ends any state, without a question
// or a callback.
TEST_F(WizardFlow, HostCloseEndsAnyStateWithoutCallbacks) {
  for (bool installing : {false, true}) {
    SCOPED_TRACE(installing ? "installing" : "configuring");
    Log().Reset();
    DialogRun run(InstallDialog(api, L"C:\\Tessaly", 0, true));
    HWND wizard = run.Window();
    ASSERT_NE(wizard, nullptr);
    if (installing) {
      wd::PressKey(wizard, VK_RETURN);
      ASSERT_TRUE(wd::WaitUntil([] { return Log().starts == 1; }, 5000));
    }
    ::PostMessageW(wizard, WM_CLOSE, 0, 0);
    ExpectClosedWithZero(run);
    EXPECT_EQ(Log().cancels + Log().finishes, 0);
    EXPECT_EQ(wd::FindDialogBox(nullptr, run.ThreadId()), nullptr);
    EXPECT_EQ(api.updateProgress(10, 20), 0) << "no dialog any more";
  }
}

// A quit the host posts, in a callback or meanwhile, ends the dialog as a close would; the host's
// own loop sees it again once Show has returned 0.
TEST_F(WizardFlow, HostQuitEndsTheDialogAndIsSeenAgain) {
  for (bool inCallback : {true, false}) {
    SCOPED_TRACE(inCallback ? "in onStartInstall" : "while installing");
    Log().Reset();
    if (inCallback) Log().onStart = [] { ::PostQuitMessage(7); };
    std::atomic<int> quitSeen{-1};
    auto show = InstallDialog(api, L"C:\\Tessaly", 0, true);
    DialogRun run([&, show] {
      int32_t result = show();
      MSG msg;
      if (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) quitSeen = static_cast<int>(msg.wParam);
      return result;
    });
    HWND wizard = run.Window();
    ASSERT_NE(wizard, nullptr);
    wd::Click(wizard, wd::kInstallButton);
    ASSERT_TRUE(wd::WaitUntil([] { return Log().starts == 1; }, 5000));
    if (!inCallback) ::PostThreadMessageW(run.ThreadId(), WM_QUIT, 7, 0);
    ExpectClosedWithZero(run);
    EXPECT_EQ(quitSeen, 7) << "the host's loop did not see its quit";
    EXPECT_EQ(Log().cancels + Log().finishes, 0);
  }
  EXPECT_TRUE(NextDialogStartsAnInstall(api)) << "a stray quit ended the next dialog";
}

// Less free space on the drive than needed: starting asks, "否" the default; No starts nothing,
// Yes goes on.
TEST_F(WizardFlow, LowSpaceAsksBeforeStarting) {
  DialogRun run(InstallDialog(api, L"C:\\Tessaly", 0, true, 1LL << 60));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  wd::Click(wizard, wd::kInstallButton);
  HWND box = wd::WaitForDialogBox(wizard, 5000);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(wd::MessageBoxText(box), L"磁盘空间不足，仍要继续安装吗？");
  EXPECT_EQ(DefaultButton(box), IDNO);
  wd::PressDialogButton(box, IDNO);
  ASSERT_TRUE(wd::WaitUntil([&] { return !::IsWindow(box); }, 5000));
  EXPECT_EQ(Log().starts, 0);
  wd::PressKey(wizard, VK_RETURN);
  EXPECT_EQ(AnswerMessageBox(wizard, IDYES), L"磁盘空间不足，仍要继续安装吗？");
  ASSERT_TRUE(wd::WaitUntil([] { return Log().starts == 1; }, 5000));
  EXPECT_EQ(Log().Path(), L"C:\\Tessaly");
}

TEST_F(WizardFlow, ShowOnAMultithreadedApartmentThreadFailsAtOnce) {
  int32_t result = 1, uninstallResult = 1;
  std::thread mta([&] {
    ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    result = api.showInstall(OnCancel, OnStartInstall, OnFinish, L"C:\\x", 0, true, 0);
    uninstallResult = api.showUninstall(OnCancel, OnStartUninstall, OnFinish);
    ::CoUninitialize();
  });
  mta.join();
  EXPECT_EQ(result, static_cast<int32_t>(RPC_E_CHANGED_MODE));
  EXPECT_EQ(uninstallResult, static_cast<int32_t>(RPC_E_CHANGED_MODE));
  EXPECT_EQ(wd::FindWizard(), nullptr);
  EXPECT_EQ(Log().starts + Log().uninstalls + Log().cancels + Log().finishes, 0);

  // The library is still usable afterwards, from a proper thread.
  DialogRun run(InstallDialog(api, L"C:\\x", 0, true));
  ASSERT_NE(run.Window(), nullptr);
}

// Each report wakes the dialog thread with one message at most (the values travel beside the
// queue), whatever its position and target.
TEST_F(WizardFlow, UpdateProgressWakesTheWizardWithOneMessage) {
  EXPECT_EQ(api.updateProgress(40, 60), 0) << "no dialog yet";

  DialogRun run(InstallDialog(api, L"C:\\Tessaly", 0, true));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  using Seen = std::vector<std::pair<UINT, WPARAM>>;
  const std::pair<int32_t, int32_t> reports[] = {{40, 40}, {40, 60}, {60, 40}, {-3, -1}};
  for (auto [position, target] : reports) {
    QueueRecorder recorder(run.ThreadId(), WM_USER + 1, WM_USER + 3);
    EXPECT_NE(api.updateProgress(position, target), 0);
    wd::WaitUntil([&] { return !recorder.Seen().empty(); }, 3000);
    wd::Pause(100);
    EXPECT_EQ(recorder.Seen(), (Seen{{WM_USER + 3, 0}})) << position << "," << target;
  }
  ::PostMessageW(wizard, WM_CLOSE, 0, 0);
  ExpectClosedWithZero(run);
  EXPECT_EQ(api.updateProgress(40, 60), 0) << "the dialog is gone";
}

TEST_F(WizardFlow, TwoDialogsOneAfterTheOther) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Log().Reset();
    DialogRun run(InstallDialog(api, L"C:\\Tessaly", 2, true));
    HWND wizard = run.Window();
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wd::ClientSize(wizard).cx, 582);
    wd::Click(wizard, wd::kInstallButton);
    ASSERT_TRUE(wd::WaitUntil([] { return Log().starts == 1; }, 5000));
    EXPECT_EQ(Log().lastOptions, 3);
    api.updateProgress(100, 100);
    ASSERT_TRUE(wd::WaitUntil([&] { return wd::ShowsFinishButton(wizard); }, 5000));
    wd::Click(wizard, wd::kFinishButton);
    ExpectClosedWithZero(run);
    EXPECT_EQ(Log().lastLaunch, 1);
  }
}

TEST_F(WizardFlow, HostMessageBoxInsideACallbackLeavesTheWizardWorking) {
  Log().onStart = [] { ::MessageBoxW(nullptr, L"host question", L"host", MB_OK); };
  DialogRun run(InstallDialog(api, L"C:\\Tessaly", 0, true));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  wd::Click(wizard, wd::kInstallButton);
  HWND hostBox = wd::WaitForDialogBox(nullptr, 5000, run.ThreadId());
  ASSERT_NE(hostBox, nullptr);
  EXPECT_EQ(wd::MessageBoxText(hostBox), L"host question");
  wd::PressDialogButton(hostBox, IDOK);
  ASSERT_TRUE(wd::WaitUntil([&] { return !::IsWindow(hostBox); }, 5000));
  EXPECT_NE(api.updateProgress(100, 100), 0);
  ASSERT_TRUE(wd::WaitUntil([&] { return wd::ShowsFinishButton(wizard); }, 5000));
  wd::PressKey(wizard, VK_RETURN);
  ExpectClosedWithZero(run);
  EXPECT_EQ(Log().finishes, 1);
}

// A host that pumps messages inside onStartInstall and reports 100 meanwhile gets what the user
// chose: with the start-browser box ticked the window closes by itself, though the host asked for
// a finish page.
TEST_F(WizardFlow, HundredReportedInsideTheStartCallbackFollowsTheUsersChoice) {
  Log().onStart = [] { ::MessageBoxW(nullptr, L"host installing", L"host", MB_OK); };
  DialogRun run(InstallDialog(api, L"C:\\Tessaly", 4, true));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  wd::Click(wizard, wd::kInstallButton);
  HWND hostBox = wd::WaitForDialogBox(nullptr, 5000, run.ThreadId());
  ASSERT_NE(hostBox, nullptr);
  EXPECT_NE(api.updateProgress(100, 100), 0);
  EXPECT_TRUE(wd::WaitUntil([&] { return !::IsWindow(wizard); }, 5000)) << "the finish page was shown";
  if (::IsWindow(hostBox)) wd::PressDialogButton(hostBox, IDOK);
  ExpectClosedWithZero(run);
  EXPECT_EQ(Log().finishes, 0);
}

// A host that pumps messages inside onCancel (here its own message box) leaves the wizard on
// screen: from the confirmed cancel on, the wizard asks nothing and calls nothing more.
TEST_F(WizardFlow, ConfirmedCancelIsFinalWhileTheHostPumps) {
  Log().onCancel = [] { ::MessageBoxW(nullptr, L"host cancelling", L"host", MB_OK); };
  DialogRun run(InstallDialog(api, L"C:\\Tessaly", 0, true));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  wd::Click(wizard, wd::kCloseButton);
  EXPECT_EQ(AnswerMessageBox(wizard, IDYES), L"您确定要取消安装 Tessaly 吗？");
  HWND hostBox = wd::WaitForDialogBox(nullptr, 5000, run.ThreadId());
  ASSERT_NE(hostBox, nullptr);
  ASSERT_EQ(Log().cancels, 1);

  // Input handled while the host pumps reaches the flow, which asks and starts nothing more.
  wd::Click(wizard, wd::kCloseButton);
  wd::Click(wizard, wd::kInstallButton);
  wd::PressKey(wizard, VK_RETURN);
  wd::Pause(kQuiet);
  EXPECT_EQ(wd::FindDialogBox(wizard), nullptr) << "the cancel was asked again";
  if (HWND again = wd::FindDialogBox(wizard)) wd::PressDialogButton(again, IDYES);
  EXPECT_EQ(Log().starts, 0) << "the installation started after the cancel";

  wd::PressDialogButton(hostBox, IDOK);
  ExpectClosedWithZero(run);
  EXPECT_EQ(Log().cancels, 1);
  EXPECT_EQ(Log().starts + Log().finishes, 0);
}

// A C++ host callback that throws: the window closes and the Show call returns a failure, when
// the callback runs from a click (the window procedure), from Enter (the loop's pre-translation)
// or during window creation (onStartUpdate, which then fails the creation). The library stays
// usable.
TEST_F(WizardFlow, ThrowingHostCallbackClosesTheWindowAndFailsTheShowCall) {
  enum Trigger { kClick, kEnter, kCreation };
  for (Trigger trigger : {kClick, kEnter, kCreation}) {
    SCOPED_TRACE(trigger == kClick ? "click" : trigger == kEnter ? "Enter" : "creation");
    Log().Reset();
    Log().onStart = [] { throw std::runtime_error("host failure"); };
    auto show = trigger == kCreation ? UpdateDialog(api, true) : InstallDialog(api, L"C:\\Tessaly", 0, true);
    DialogRun run(show);
    if (trigger != kCreation) {
      HWND wizard = run.Window();
      ASSERT_NE(wizard, nullptr);
      if (trigger == kClick) {
        wd::Click(wizard, wd::kInstallButton);
      } else {
        wd::PressKey(wizard, VK_RETURN);
      }
    }
    ASSERT_TRUE(run.WaitForReturn(10000)) << "the Show call did not return";
    EXPECT_EQ(run.Result(), E_UNEXPECTED);
    EXPECT_EQ(Log().starts + Log().updates, 1);
    EXPECT_EQ(wd::FindWizard(), nullptr) << "the window outlived its loop";
    EXPECT_EQ(api.updateProgress(10, 20), 0) << "the window handle was not cleared";
    EXPECT_EQ(Log().finishes + Log().cancels, 0);
  }
  EXPECT_TRUE(NextDialogStartsAnInstall(api)) << "the next dialog did not work";
}

}  // namespace
