// The wizard linked into the test program with its skin resource, so the test can read the
// flow's page and bar, and the control texts, on the dialog thread while driving it with real input.
// Tests run in file order: the first one relies on being the first dialog of the process.
#include <gtest/gtest.h>

#include "../wine/child_error_box.h"
#include "host_harness.h"
#include "installer_window.h"

#include <commctrl.h>  // after <windows.h>, which it needs

#include <cstdlib>
#include <new>

using namespace e2e;
namespace wd = wizard_driver;
using dialoglib::g_runningDialog;
using dialoglib::WizardPage;
using dialoglib::InstallerWindow;

// Out of memory on demand: the program's operator new counts the allocations of one thread and
// throws std::bad_alloc at the chosen one (0: never).
namespace {
std::atomic<DWORD> g_allocThread{0};
std::atomic<long> g_allocCount{0};
std::atomic<long> g_allocFailAt{0};
}  // namespace

void* operator new(std::size_t size) {
  if (g_allocThread.load(std::memory_order_relaxed) == ::GetCurrentThreadId()) {
    long n = ++g_allocCount;
    if (n == g_allocFailAt.load()) throw std::bad_alloc();
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Runs work on the dialog thread between two of its messages; false when it did not run in time.
bool OnDialogThread(DWORD threadId, HWND wizard, const std::function<void()>& work) {
  static const UINT kRun = ::RegisterWindowMessageW(L"tessaly_e2e_run");
  static const std::function<void()>* pending = nullptr;
  static std::atomic<bool> done{false};
  pending = &work;
  done = false;
  HOOKPROC hook = [](int code, WPARAM removal, LPARAM lParam) -> LRESULT {
    MSG* msg = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && removal == PM_REMOVE && msg->message == kRun && pending) {
      (*pending)();
      pending = nullptr;
      msg->message = WM_NULL;
      done = true;
    }
    return ::CallNextHookEx(nullptr, code, removal, lParam);
  };
  HHOOK handle = ::SetWindowsHookExW(WH_GETMESSAGE, hook, nullptr, threadId);
  if (!handle) return false;
  ::PostMessageW(wizard, kRun, 0, 0);
  bool ran = wd::WaitUntil([] { return done.load(); }, 5000, 5);
  ::UnhookWindowsHookEx(handle);
  pending = nullptr;
  return ran;
}

struct Snapshot {
  WizardPage state = WizardPage::kConfiguration;
  int pos = -1;
  int target = -1;
  bool showFinishPage = false;
  bool agreement = false, taskbar = false, startBrowser = false;
  std::wstring tip, needSpace, availableSpace, path;
};

class Inside : public ::testing::Test {
 protected:
  void SetUp() override { Log().Reset(); }

  Snapshot Look(DialogRun& run, HWND wizard) {
    Snapshot s;
    bool ran = OnDialogThread(run.ThreadId(), wizard, [&] {
      InstallerWindow* w = g_runningDialog.Window();
      if (!w) return;
      s.state = w->Flow().Page();
      s.pos = w->Flow().ProgressPosition();
      s.target = w->Flow().ProgressTarget();
      s.showFinishPage = w->Flow().ShowsFinishPage();
      s.tip = w->ControlText(L"progress_tip");
      s.needSpace = w->ControlText(L"label_need_space");
      s.availableSpace = w->ControlText(L"label_available_space");
      s.path = w->ControlText(L"richedit_install_path");
      s.agreement = w->IsChecked(L"checkbox_agreement");
      s.taskbar = w->IsChecked(L"checkbox_taskbar_shortcut");
      s.startBrowser = w->IsChecked(L"checkbox_startup_shortcut");
    });
    EXPECT_TRUE(ran) << "the dialog thread did not take the look";
    return s;
  }

  Exports api{&ShowInstallDialog, &ShowUpdateDialog, &UpdateProgress};
};

TEST_F(Inside, FirstUpdateDialogTipGainsItsFirstDotAfterOneSecond) {
  DialogRun run(UpdateDialog(api, false));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  Snapshot start = Look(run, wizard);
  EXPECT_EQ(start.state, WizardPage::kProgress);
  EXPECT_EQ(start.tip, L"正在安装") << "the skin's text until the first tick";
  ASSERT_TRUE(wd::WaitUntil([&] { return Look(run, wizard).tip != L"正在安装"; }, 3000));
  EXPECT_EQ(Look(run, wizard).tip, L"正在升级 .");
  api.updateProgress(100, 100);
  ASSERT_TRUE(run.WaitForReturn(10000));
}

TEST_F(Inside, TipCyclesAndASecondDialogContinuesTheCycle) {
  const std::wstring cycle[] = {L"正在安装", L"正在安装 .", L"正在安装 . .", L"正在安装 . . ."};
  auto indexOf = [&](const std::wstring& tip) {
    for (int i = 0; i < 4; ++i)
      if (cycle[i] == tip) return i;
    return -1;
  };
  int lastDots = -1;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Log().Reset();
    DialogRun run(InstallDialog(api, L"C:\\Tessaly", 0, true));
    HWND wizard = run.Window();
    ASSERT_NE(wizard, nullptr);
    wd::PressKey(wizard, VK_RETURN);
    ASSERT_TRUE(wd::WaitUntil([] { return Log().starts == 1; }, 5000));
    std::vector<int> seen;  // successive tip texts as cycle positions
    wd::WaitUntil([&] {
      int index = indexOf(Look(run, wizard).tip);
      EXPECT_GE(index, 0);
      if (seen.empty() || seen.back() != index) seen.push_back(index);
      return seen.size() >= 6;
    }, 9000, 100);
    ASSERT_GE(seen.size(), 6u);
    // The skin's text first, then one step a second around the cycle.
    EXPECT_EQ(seen[0], 0);
    if (round == 1) EXPECT_EQ(seen[1], (lastDots + 1) % 4) << "the second dialog goes on from the first";
    for (size_t i = 2; i < seen.size(); ++i) EXPECT_EQ(seen[i], (seen[i - 1] + 1) % 4);
    lastDots = seen.back();
    api.updateProgress(100, 100);  // stops the tip timer: the count stays where it is
    wd::Pause(300);
    lastDots = indexOf(Look(run, wizard).tip);
    wd::PressKey(wizard, VK_RETURN);
    ASSERT_TRUE(run.WaitForReturn(10000));
  }
}

TEST_F(Inside, SpaceLabelsFollowThePathBox) {
  DialogRun run(InstallDialog(api, L"c:\\abc", 0, true, 350LL << 20));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  Snapshot s = Look(run, wizard);
  EXPECT_EQ(s.path, L"c:\\abc");
  EXPECT_EQ(s.needSpace, L"所需空间：350.00MB，");
  EXPECT_EQ(s.availableSpace.rfind(L"可用空间（C盘）：", 0), 0u) << "drive C measured, letter upper-cased";
  EXPECT_NE(s.availableSpace, L"可用空间（C盘）：0 Byte");

  wd::Click(wizard, wd::kShowMoreButton);
  ASSERT_TRUE(wd::WaitUntil([&] { return wd::ClientSize(wizard).cy == 462; }, 5000));
  wd::Click(wizard, wd::kPathBox);
  wd::PressKey(wizard, VK_END);
  for (int i = 0; i < 6; ++i) wd::PressKey(wizard, VK_BACK);
  wd::TypeText(wizard, L"Q:\\x");  // a letter with no drive behind it
  ASSERT_TRUE(wd::WaitUntil([&] { return Look(run, wizard).path == L"Q:\\x"; }, 5000));
  s = Look(run, wizard);
  EXPECT_EQ(s.availableSpace, L"可用空间：无效路径或磁盘不可用");
  EXPECT_EQ(s.needSpace, L"所需空间：350.00MB，");

  for (int i = 0; i < 4; ++i) wd::PressKey(wizard, VK_BACK);
  wd::TypeText(wizard, L"C:");  // relative to a current folder: refused, so not measured
  ASSERT_TRUE(wd::WaitUntil([&] { return Look(run, wizard).path == L"C:"; }, 5000));
  EXPECT_EQ(Look(run, wizard).availableSpace, L"可用空间：无效路径或磁盘不可用");
  wd::TypeText(wizard, L"\\");
  ASSERT_TRUE(wd::WaitUntil([&] { return Look(run, wizard).path == L"C:\\"; }, 5000));
  EXPECT_EQ(Look(run, wizard).availableSpace.rfind(L"可用空间（C盘）：", 0), 0u);

  wd::PressKey(wizard, VK_HOME);
  wd::TypeText(wizard, L" ");  // a leading blank is no drive letter
  ASSERT_TRUE(wd::WaitUntil([&] { return Look(run, wizard).path == L" C:\\"; }, 5000));
  EXPECT_EQ(Look(run, wizard).availableSpace, L"可用空间：无效路径或磁盘不可用");
}

TEST_F(Inside, NoNeededSpaceAndNoPath) {
  DialogRun run(InstallDialog(api, nullptr, 0, true, 0));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  Snapshot s = Look(run, wizard);
  EXPECT_EQ(s.path, L"");
  EXPECT_EQ(s.needSpace, L"所需空间：0 Byte，");
  EXPECT_EQ(s.availableSpace, L"可用空间：无效路径或磁盘不可用");
}

TEST_F(Inside, ProgressFollowsTheReports) {
  DialogRun run(InstallDialog(api, L"C:\\Tessaly", 4, true));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  wd::PressKey(wizard, VK_RETURN);
  ASSERT_TRUE(wd::WaitUntil([] { return Log().starts == 1; }, 5000));
  Snapshot s = Look(run, wizard);
  EXPECT_EQ(s.state, WizardPage::kProgress);
  EXPECT_FALSE(s.showFinishPage) << "the user asked for the browser to start";

  // The report reaches the flow, and the window's timer glides the bar to the target. (Where a
  // glide stops and what restarts it are rows of the flow's table.)
  api.updateProgress(30, 32);
  ASSERT_TRUE(wd::WaitUntil([&] { return Look(run, wizard).pos == 32; }, 10000));
  s = Look(run, wizard);
  EXPECT_EQ(s.target, 32);
  EXPECT_EQ(s.state, WizardPage::kProgress);

  api.updateProgress(250, 250);  // above 100: taken, shown full, and the end
  ASSERT_TRUE(run.WaitForReturn(10000)) << "start-browser ticked: closes by itself at 100";
  EXPECT_EQ(Log().finishes, 0);
}

TEST_F(Inside, CancelledFolderBrowserChangesNothing) {
  DialogRun run(InstallDialog(api, L"C:\\Tessaly", 0, true));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  wd::Click(wizard, wd::kShowMoreButton);
  ASSERT_TRUE(wd::WaitUntil([&] { return wd::ClientSize(wizard).cy == 462; }, 5000));
  Snapshot before = Look(run, wizard);
  wd::Click(wizard, wd::kSelectDirButton);
  HWND browser = wd::WaitForDialogBox(nullptr, 10000, run.ThreadId());
  ASSERT_NE(browser, nullptr) << "the folder browser has no owner";
  wd::PressDialogButton(browser, IDCANCEL);
  ASSERT_TRUE(wd::WaitUntil([&] { return !::IsWindow(browser); }, 5000));
  Snapshot after = Look(run, wizard);
  EXPECT_EQ(after.path, before.path);
  EXPECT_EQ(after.availableSpace, before.availableSpace);
  EXPECT_EQ(after.needSpace, before.needSpace);
}

// With a path the check rejects, Enter on the configuration page acts once, by what has the
// focus: on a check box or the path box it is the page's install request (the rejection); on a
// button or link it is that control's own action (the install button's is the same request).
TEST_F(Inside, EnterActsOnceByWhatHasTheFocus) {
  struct Case {
    const char* what;
    POINT at;
    const wchar_t* box;  // the message box Enter brings up, answered No (or OK)
    bool picker;         // the folder browser opens instead, and is cancelled
  };
  const std::wstring rejection = L"请输入有效的安装路径！";
  const std::wstring cancel = L"您确定要取消安装 Tessaly 吗？";
  const Case cases[] = {
      {"agreement box", wd::kAgreementBox, rejection.c_str(), false},
      {"taskbar box", wd::kTaskbarBox, rejection.c_str(), false},
      {"start-browser box", wd::kStartBrowserBox, rejection.c_str(), false},
      {"path box", wd::kPathBox, rejection.c_str(), false},
      {"install button", wd::kInstallButton, rejection.c_str(), false},
      {"close button", wd::kCloseButton, cancel.c_str(), false},
      {"folder button", wd::kSelectDirButton, nullptr, true},
  };
  DialogRun run(InstallDialog(api, L"C:\\a\\\\b", 2, true));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  wd::Click(wizard, wd::kShowMoreButton);
  ASSERT_TRUE(wd::WaitUntil([&] { return wd::ClientSize(wizard).cy == 462; }, 5000));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wd::FocusWithoutClick(wizard, c.at);
    wd::Pause(200);
    Snapshot before = Look(run, wizard);
    wd::PressKey(wizard, VK_RETURN);
    if (c.box != nullptr) {
      EXPECT_EQ(AnswerMessageBox(wizard, c.box == cancel ? IDNO : IDOK), c.box);
    } else {
      HWND picker = wd::WaitForDialogBox(nullptr, 5000, run.ThreadId());
      ASSERT_NE(picker, nullptr) << "the folder button opens the folder browser";
      wd::PressDialogButton(picker, IDCANCEL);
      ASSERT_TRUE(wd::WaitUntil([&] { return !::IsWindow(picker); }, 5000));
    }
    wd::Pause(700);
    EXPECT_EQ(wd::FindDialogBox(wizard), nullptr) << "a second box: Enter acted twice";
    EXPECT_EQ(wd::FindDialogBox(nullptr, run.ThreadId()), nullptr) << "the folder browser stayed open";
    Snapshot after = Look(run, wizard);
    EXPECT_EQ(after.state, WizardPage::kConfiguration);
    EXPECT_EQ(after.agreement, before.agreement);
    EXPECT_EQ(after.taskbar, before.taskbar);
    EXPECT_EQ(after.startBrowser, before.startBrowser);
    EXPECT_EQ(after.path, before.path);
    EXPECT_EQ(wd::ClientSize(wizard).cy, 462) << "the options panel closed";
  }
  // Enter on the options toggle closes the panel, and nothing else.
  wd::FocusWithoutClick(wizard, wd::kShowMoreButton);
  wd::Pause(200);
  wd::PressKey(wizard, VK_RETURN);
  EXPECT_TRUE(wd::WaitUntil([&] { return wd::ClientSize(wizard).cy == 362; }, 5000));
  wd::Pause(500);
  EXPECT_EQ(wd::FindDialogBox(wizard), nullptr);
  EXPECT_EQ(Log().starts + Log().cancels + Log().finishes, 0);
}

// The item under parent whose label contains text, expanding parent first; null when absent.
HTREEITEM FindTreeItem(HWND tree, HTREEITEM parent, const std::wstring& text) {
  ::SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent));
  for (auto item = reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(parent)));
       item; item = reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
    wchar_t label[260] = {};
    TVITEMW info{};
    info.mask = TVIF_TEXT;
    info.hItem = item;
    info.pszText = label;
    info.cchTextMax = 260;
    ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&info));
    if (std::wstring(label).find(text) != std::wstring::npos) return item;
  }
  return nullptr;
}

// Selects drive C: in the folder browser's tree; false when there is no such item.
bool SelectDriveC(HWND browser) {
  HWND tree = ::FindWindowExW(browser, nullptr, WC_TREEVIEWW, nullptr);
  if (!tree) return false;
  HTREEITEM drive = nullptr;
  auto root = reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  // Desktop, then the computer, then drive C: (the computer's label depends on the language).
  for (HTREEITEM computer = reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root)));
       computer && !drive;
       computer = reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(computer)))) {
    drive = FindTreeItem(tree, computer, L"C:");
  }
  if (!drive) drive = FindTreeItem(tree, root, L"C:");
  if (!drive) return false;
  ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(drive));
  return true;
}

// High contrast under Wine comes from the window's seam for tests (the system's setting stays off);
// the open window takes it on a colour change and gives it up on a settings change, as it does
// when the system's setting changes.
TEST_F(Inside, HighContrastIsFollowedWhileTheWindowIsOpen) {
  // Window, window text, button face, button text, link, grey text, highlight.
  const kit::SystemColors colors{0xFF000000, 0xFFFFFFFF, 0xFF000080, 0xFFFFFF80, 0xFFFFFF00, 0xFF00FF00, 0xFF00FFFF};
  const kit::Appearance contrast = kit::Appearance::HighContrast(colors);
  DialogRun run(InstallDialog(api, L"C:\\Tessaly", 0, true));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  auto pixel = [&](POINT at) {
    wd::Picture picture;
    return wd::CaptureClient(wizard, &picture) && at.x < picture.width && at.y < picture.height
               ? picture.At(at.x, at.y)
               : 0xDEADu;
  };
  const POINT backdrop{20, 200}, face{211, 250}, frame{201, 261}, cue{204, 261};
  ASSERT_TRUE(wd::WaitUntil([&] { return wd::ShowsLogo(wizard); }, 5000));
  const uint32_t skinBackdrop = pixel(backdrop), skinFace = pixel(face);
  ASSERT_NE(skinBackdrop, 0x000000u);

  ASSERT_TRUE(OnDialogThread(run.ThreadId(), wizard, [&] { g_runningDialog.Window()->ForceAppearance(&contrast); }));
  // Sent as the system broadcasts them (WM_SETTINGCHANGE cannot be posted).
  ::SendMessageTimeoutW(wizard, WM_SYSCOLORCHANGE, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
  ASSERT_TRUE(wd::WaitUntil([&] { return pixel(backdrop) == 0x000000u; }, 5000)) << std::hex << pixel(backdrop);
  EXPECT_EQ(pixel(face), 0x000080u) << "the install button's face";
  EXPECT_EQ(pixel(frame), 0xFFFF80u) << "the install button's frame";
  EXPECT_TRUE(wd::ShowsLogo(wizard)) << "the product logo stays";
  wd::Click(wizard, wd::kLogo);
  wd::PressKey(wizard, VK_TAB);
  EXPECT_TRUE(wd::WaitUntil([&] { return pixel(cue) == 0x00FFFFu; }, 5000)) << "the focus cue is highlighted";

  ASSERT_TRUE(OnDialogThread(run.ThreadId(), wizard, [&] { g_runningDialog.Window()->ForceAppearance(nullptr); }));
  ::SendMessageTimeoutW(wizard, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
  EXPECT_TRUE(wd::WaitUntil([&] { return pixel(backdrop) == skinBackdrop; }, 5000)) << std::hex << pixel(backdrop);
  EXPECT_EQ(pixel(face), skinFace);
}

// The keyboard-cue setting is followed too: turned on, the focused control shows its cue though
// only the mouse was used; turned off again, the cue goes. (Wine starts with it on.)
TEST_F(Inside, TheKeyboardCueSettingIsFollowedWhileTheWindowIsOpen) {
  BOOL original = FALSE;
  ASSERT_TRUE(::SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &original, 0));
  // Without SPIF_UPDATEINIFILE the setting is not saved; the test puts it back as it was.
  auto setCues = [](BOOL on) {
    return ::SystemParametersInfoW(SPI_SETKEYBOARDCUES, 0, reinterpret_cast<void*>(static_cast<INT_PTR>(on)), 0);
  };
  struct Restore {
    std::function<BOOL(BOOL)> set;
    BOOL value;
    ~Restore() { set(value); }
  } restore{setCues, original};
  ASSERT_TRUE(setCues(FALSE));
  DialogRun run(InstallDialog(api, L"C:\\Tessaly", 0, true));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  auto cueShown = [&] {
    wd::Picture picture;
    return wd::CaptureClient(wizard, &picture) && picture.At(204, 261) == 0x000000u;  // the outer ring
  };
  wd::FocusWithoutClick(wizard, wd::kInstallButton);
  wd::Pause(300);
  EXPECT_FALSE(cueShown()) << "the mouse alone shows no cue";
  ASSERT_TRUE(setCues(TRUE));
  ::SendMessageTimeoutW(wizard, WM_SETTINGCHANGE, SPI_SETKEYBOARDCUES, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
  EXPECT_TRUE(wd::WaitUntil(cueShown, 5000));
  ASSERT_TRUE(setCues(FALSE));
  ::SendMessageTimeoutW(wizard, WM_SETTINGCHANGE, SPI_SETKEYBOARDCUES, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
  EXPECT_TRUE(wd::WaitUntil([&] { return !cueShown(); }, 5000));
}

TEST_F(Inside, ChosenDriveRootFillsThePathBox) {
  DialogRun run(InstallDialog(api, L"Q:\\nowhere", 0, true));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  EXPECT_EQ(Look(run, wizard).availableSpace, L"可用空间：无效路径或磁盘不可用");
  wd::Click(wizard, wd::kShowMoreButton);
  ASSERT_TRUE(wd::WaitUntil([&] { return wd::ClientSize(wizard).cy == 462; }, 5000));
  wd::Click(wizard, wd::kSelectDirButton);
  HWND browser = wd::WaitForDialogBox(nullptr, 10000, run.ThreadId());
  ASSERT_NE(browser, nullptr);
  ASSERT_TRUE(SelectDriveC(browser)) << "no drive C: in the folder browser";
  wd::PressDialogButton(browser, IDOK);
  ASSERT_TRUE(wd::WaitUntil([&] { return !::IsWindow(browser); }, 5000));
  ASSERT_TRUE(wd::WaitUntil([&] { return Look(run, wizard).path == L"C:\\"; }, 5000));
  EXPECT_EQ(Look(run, wizard).availableSpace.rfind(L"可用空间（C盘）：", 0), 0u);
  EXPECT_EQ(Look(run, wizard).needSpace, L"所需空间：350.00MB，");
}

// The window closed by the host (its own WM_CLOSE) while a nested loop runs inside one of its
// steps, the cancel question (which disables the window among them): the step ends without
// touching the gone window, no callback runs, and the Show call returns 0 with the running
// dialog's window and handle cleared.
TEST_F(Inside, WindowClosedUnderANestedLoopEndsCleanly) {
  enum Loop { kCancelQuestion, kFolderBrowser, kPumpingCallback };
  for (Loop loop : {kCancelQuestion, kFolderBrowser, kPumpingCallback}) {
    SCOPED_TRACE(loop == kCancelQuestion ? "cancel question" : loop == kFolderBrowser ? "folder browser" : "host callback");
    Log().Reset();
    if (loop == kPumpingCallback) Log().onStart = [] { ::MessageBoxW(nullptr, L"host question", L"host", MB_OK); };
    DialogRun run(InstallDialog(api, L"C:\\Tessaly", 0, false));
    HWND wizard = run.Window();
    ASSERT_NE(wizard, nullptr);
    HWND box = nullptr;
    if (loop == kCancelQuestion) {
      wd::Click(wizard, wd::kCloseButton);
      box = wd::WaitForDialogBox(wizard, 5000);
    } else if (loop == kFolderBrowser) {
      wd::Click(wizard, wd::kShowMoreButton);
      ASSERT_TRUE(wd::WaitUntil([&] { return wd::ClientSize(wizard).cy == 462; }, 5000));
      wd::Click(wizard, wd::kSelectDirButton);
      box = wd::WaitForDialogBox(nullptr, 10000, run.ThreadId());
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(SelectDriveC(box));
    } else {
      wd::Click(wizard, wd::kInstallButton);
      box = wd::WaitForDialogBox(nullptr, 5000, run.ThreadId());
    }
    ASSERT_NE(box, nullptr);
    ::PostMessageW(wizard, WM_CLOSE, 0, 0);
    EXPECT_TRUE(wd::WaitUntil([&] { return !::IsWindow(wizard); }, 5000)) << "the window did not close";
    // Whatever is still up is answered as a user would go on: Yes, or OK with drive C: chosen.
    if (!run.WaitForReturn(1000) && ::IsWindow(box)) {
      wd::PressDialogButton(box, loop == kCancelQuestion ? IDYES : IDOK);
    }
    ASSERT_TRUE(run.WaitForReturn(10000));
    EXPECT_EQ(run.Result(), 0);
    EXPECT_EQ(Log().cancels + Log().finishes, 0);
    EXPECT_EQ(g_runningDialog.Window(), nullptr);
    EXPECT_EQ(g_runningDialog.Handle(), nullptr);
  }
}

// Out of memory while the window is created (reading the skin, building the layout): the creation
// fails, the Show call returns E_OUTOFMEMORY with no window left, both process-wide variables
// clear and no stray quit message on the host's thread, and the next dialog works.
TEST_F(Inside, OutOfMemoryWhileTheLayoutIsBuiltFailsTheCreation) {
  std::atomic<long> atInitialisation{0};
  std::atomic<bool> strayQuit{false};
  // An update dialog whose nth allocation on the dialog thread fails; onStartUpdate, run by the
  // initialisation right after the layout is built, notes how many there were until then.
  auto show = [&](long failAt) {
    return [&, failAt] {
      g_allocCount = 0;
      g_allocFailAt = failAt;
      g_allocThread = ::GetCurrentThreadId();
      int32_t result = api.showUpdate(OnStartUpdate, OnFinish, false);
      g_allocThread = 0;
      MSG msg;
      strayQuit = ::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
      return result;
    };
  };
  for (int round = 0; round < 2; ++round) {  // the second count, once the process holds the skin
    Log().Reset();
    Log().onStart = [&] { atInitialisation = g_allocCount.load(); };
    DialogRun run(show(0));
    ASSERT_NE(run.Window(), nullptr);
    api.updateProgress(100, 100);
    ASSERT_TRUE(run.WaitForReturn(10000));
  }
  const long count = atInitialisation;
  ASSERT_GT(count, 50) << "building the layout should allocate";
  for (long failAt : {1L, count / 10, count / 4, count / 2, count * 3 / 4, count * 9 / 10, count - 1}) {
    SCOPED_TRACE(testing::Message() << "allocation " << failAt << " of " << count);
    Log().Reset();
    DialogRun run(show(failAt));
    ASSERT_TRUE(run.WaitForReturn(10000)) << "the Show call did not return";
    EXPECT_EQ(run.Result(), E_OUTOFMEMORY);
    EXPECT_EQ(Log().updates, 0) << "the window was initialised";
    EXPECT_FALSE(strayQuit) << "a quit message was left for the host's own loop";
    EXPECT_EQ(wd::FindWizard(), nullptr);
    EXPECT_EQ(g_runningDialog.Window(), nullptr);
    EXPECT_EQ(g_runningDialog.Handle(), nullptr);
  }
  EXPECT_TRUE(NextDialogStartsAnInstall(api)) << "the next dialog did not work";
}

// A wizard whose skin names a document the package lacks.
class MissingSkinWindow : public InstallerWindow {
 public:
  using InstallerWindow::InstallerWindow;
  std::wstring SkinFile() const override { return L"missing.xml"; }
};

// Run as a child: the wizard's window fails to build and the kit's box ends the process.
TEST(InsideChild, MissingSkinChild) {
  if (::GetEnvironmentVariableW(L"TESSALY_MISSING_SKIN_CHILD", nullptr, 0) == 0) GTEST_SKIP() << "child only";
  auto* window = new MissingSkinWindow(dialoglib::DialogSettings{});
  g_runningDialog.SetWindow(window);
  window->Create(nullptr, L"tessaly_installer", WS_POPUP, 0, 0, 0, 0, 0);
  ADD_FAILURE() << "the process should have ended";
}

TEST(InsideChild, WizardSkinFailureBoxCarriesTheProductName) {
  kitwine::ErrorBoxRun run =
      kitwine::RunChildExpectingErrorBox(L"InsideChild.MissingSkinChild", L"TESSALY_MISSING_SKIN_CHILD", L"Tessaly");
  ASSERT_TRUE(run.boxShown) << "no error box captioned Tessaly";
  EXPECT_EQ(run.boxText, L"加载资源文件失败");
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 1u);
}

}  // namespace
