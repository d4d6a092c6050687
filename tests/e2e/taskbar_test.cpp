// The window's taskbar button under Wine: a recording stand-in for the shell's taskbar list is
// registered for CLSID_TaskbarList in the test's own prefix, and the button must follow the bar
// (values rising with it, no progress at the finish) in each of the three dialogs; with the
// class missing the dialog goes on unharmed. The window is titled for the product and has its
// icons.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "host_harness.h"

using namespace e2e;
namespace wd = wizard_driver;

namespace {

const wchar_t kTaskbarClassKey[] = L"Software\\Classes\\CLSID\\{56FDF344-FD6D-11d0-958A-006097C9A090}";

std::wstring BesideTest(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L'\\') + 1) + name;
}

// The class as an in-process server at dll, written where a per-user registration goes
// (HKCU\Software\Classes, which wins on Windows) and, since Wine 8's classes root reads only the
// machine's classes, over the machine's entry too: this prefix is the test's own, and TearDown
// puts the machine's entry back.
bool WriteServer(HKEY root, const std::wstring& dll) {
  HKEY key = nullptr;
  const std::wstring server = std::wstring(kTaskbarClassKey) + L"\\InprocServer32";
  if (::RegCreateKeyExW(root, server.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  const wchar_t apartment[] = L"Apartment";
  bool ok = ::RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(dll.c_str()),
                             static_cast<DWORD>((dll.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS &&
            ::RegSetValueExW(key, L"ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>(apartment),
                             sizeof apartment) == ERROR_SUCCESS;
  ::RegCloseKey(key);
  return ok;
}

// The server registered under root: the classes key below root (HKEY_CLASSES_ROOT: what COM reads).
std::wstring ReadServer(HKEY root) {
  wchar_t value[MAX_PATH] = L"";
  DWORD size = sizeof value;
  std::wstring server = std::wstring(kTaskbarClassKey) + L"\\InprocServer32";
  if (root == HKEY_CLASSES_ROOT) server = server.substr(std::wstring(L"Software\\Classes\\").size());
  if (::RegGetValueW(root, server.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) return L"";
  return value;
}

const HKEY kMachineClasses = HKEY_LOCAL_MACHINE;
std::wstring g_machineServer;  // the machine's own entry, put back after each test

bool RegisterTaskbarClass(const std::wstring& dll) {
  if (g_machineServer.empty()) g_machineServer = ReadServer(kMachineClasses);
  return WriteServer(HKEY_CURRENT_USER, dll) && WriteServer(kMachineClasses, dll) && ReadServer(HKEY_CLASSES_ROOT) == dll;
}

void UnregisterTaskbarClass() {
  ::RegDeleteTreeW(HKEY_CURRENT_USER, kTaskbarClassKey);
  if (!g_machineServer.empty()) WriteServer(kMachineClasses, g_machineServer);
}

// The stand-in, loaded into this process as the wizard's CoCreateInstance loads it: one module,
// so its trace is the one the wizard's calls wrote.
class FakeTaskbar {
 public:
  FakeTaskbar() : module_(::LoadLibraryW(BesideTest(L"fake_taskbar.dll").c_str())) {
    if (module_ != nullptr) {
      trace_ = reinterpret_cast<TraceFn>(reinterpret_cast<void*>(::GetProcAddress(module_, "FakeTaskbarTrace")));
      clear_ = reinterpret_cast<ClearFn>(reinterpret_cast<void*>(::GetProcAddress(module_, "FakeTaskbarClear")));
    }
    if (clear_ != nullptr) clear_();
  }
  ~FakeTaskbar() {
    if (module_ != nullptr) ::FreeLibrary(module_);
  }
  bool Loaded() const { return trace_ != nullptr && clear_ != nullptr; }
  std::wstring Trace() const {
    wchar_t text[4096] = L"";
    if (trace_ != nullptr) trace_(text, 4096);
    return text;
  }
  bool Has(const std::wstring& call, DWORD timeoutMs = 5000) const {
    return wd::WaitUntil([&] { return (L" " + Trace() + L" ").find(L" " + call + L" ") != std::wstring::npos; },
                         timeoutMs);
  }

 private:
  using TraceFn = int (*)(wchar_t*, int);
  using ClearFn = void (*)();
  HMODULE module_;
  TraceFn trace_ = nullptr;
  ClearFn clear_ = nullptr;
};

// The shell says the button exists; where Wine's shell does not, the test says it, as the shell would.
void TaskbarButtonCreated(HWND wizard, const FakeTaskbar& fake) {
  if (!fake.Has(L"init", 1500)) ::SendMessageW(wizard, ::RegisterWindowMessageW(L"TaskbarButtonCreated"), 0, 0);
}

// The values the button was given, in order, and whether the trace ends with no progress.
std::vector<int> ValuesIn(const std::wstring& trace) {
  std::vector<int> values;
  for (size_t at = trace.find(L"value:"); at != std::wstring::npos; at = trace.find(L"value:", at + 1))
    values.push_back(std::stoi(trace.substr(at + 6)));
  return values;
}

// The display's DPI as the test's prefix sets it (TESSALY_DPI), 96 by default.
int DisplayDpi() {
  wchar_t value[16] = L"";
  return ::GetEnvironmentVariableW(L"TESSALY_DPI", value, 16) > 0 ? _wtoi(value) : 96;
}

// The width of an icon's picture in pixels; 0 for none.
int IconWidth(HICON icon) {
  ICONINFO info{};
  if (icon == nullptr || !::GetIconInfo(icon, &info)) return 0;
  BITMAP bitmap{};
  ::GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  if (info.hbmColor != nullptr) ::DeleteObject(info.hbmColor);
  if (info.hbmMask != nullptr) ::DeleteObject(info.hbmMask);
  return bitmap.bmWidth;
}

// Another window in front, as when the user works elsewhere while the dialog runs.
HWND WindowInFront() {
  HWND other = ::CreateWindowExW(0, L"STATIC", L"elsewhere", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                 nullptr, nullptr, nullptr);
  ::SetForegroundWindow(other);
  return other;
}

struct Dialog {
  const char* what;
  std::function<int32_t()> (*open)(const Exports&);
};

class TaskbarButton : public ::testing::Test {
 protected:
  void SetUp() override {
    Log().Reset();
    ASSERT_NE(api.showInstall, nullptr) << "dialoglib.dll did not load";
  }
  void TearDown() override { UnregisterTaskbarClass(); }
  const Exports& api = LibraryExports();
};

TEST_F(TaskbarButton, MirrorsTheBarInEachDialogAndEndsWithNoProgress) {
  ASSERT_TRUE(RegisterTaskbarClass(BesideTest(L"fake_taskbar.dll")));
  const Dialog dialogs[] = {
      {"install", [](const Exports& e) { return InstallDialog(e, L"C:\\Tessaly", 0, true); }},
      {"update", [](const Exports& e) { return UpdateDialog(e, true); }},
      {"uninstall", [](const Exports& e) { return UninstallDialog(e); }},
  };
  for (const Dialog& dialog : dialogs) {
    SCOPED_TRACE(dialog.what);
    Log().Reset();
    FakeTaskbar fake;
    ASSERT_TRUE(fake.Loaded()) << "fake_taskbar.dll beside the test";
    DialogRun run(dialog.open(api));
    HWND wizard = run.Window();
    ASSERT_NE(wizard, nullptr);
    // What the taskbar and Alt+Tab show: the product's name and icon; hosts still find the class.
    wchar_t title[64] = L"", cls[64] = L"";
    ::GetWindowTextW(wizard, title, 64);
    ::GetClassNameW(wizard, cls, 64);
    EXPECT_STREQ(title, L"Tessaly");
    EXPECT_STREQ(cls, L"tessaly_installer");
    // Big and small, at the sizes of the display's scale (32 and 16 pixels at 100 %).
    const int dpi = DisplayDpi();
    EXPECT_EQ(IconWidth(reinterpret_cast<HICON>(::SendMessageW(wizard, WM_GETICON, ICON_BIG, 0))), 32 * dpi / 96);
    EXPECT_EQ(IconWidth(reinterpret_cast<HICON>(::SendMessageW(wizard, WM_GETICON, ICON_SMALL, 0))), 16 * dpi / 96);

    TaskbarButtonCreated(wizard, fake);
    ASSERT_TRUE(fake.Has(L"init")) << "the registered class was not reached: " << ::testing::PrintToString(fake.Trace());
    if (std::string(dialog.what) != "update") {
      EXPECT_EQ(ValuesIn(fake.Trace()).size(), 0u) << "no progress before the work starts";
      wd::PressKey(wizard, VK_RETURN);  // the first page's default button starts the work
    }
    ASSERT_TRUE(fake.Has(L"value:0"));
    for (int percent : {30, 60, 90}) {
      api.updateProgress(percent, percent);
      EXPECT_TRUE(fake.Has(L"value:" + std::to_wstring(percent)));
    }
    HWND other = WindowInFront();
    api.updateProgress(100, 100);
    EXPECT_TRUE(fake.Has(L"state:0")) << "TBPF_NOPROGRESS at the finish";
    ASSERT_TRUE(wd::WaitUntil([&] { return wd::ShowsFinishButton(wizard) || std::string(dialog.what) == "uninstall"; },
                              5000));
    // A shell that made the button again starts it afresh: what counts follows the last "init".
    const std::wstring trace = fake.Trace().substr(fake.Trace().rfind(L"init"));
    const std::vector<int> values = ValuesIn(trace);
    std::printf("%s: %ls\n", dialog.what, trace.c_str());
    for (size_t i = 1; i < values.size(); ++i) EXPECT_LT(values[i - 1], values[i]) << "rising with the bar";
    EXPECT_EQ(trace.rfind(L"state:0") + 7, trace.size()) << "nothing after the end: " << ::testing::PrintToString(trace);
    ::DestroyWindow(other);
    ::PostMessageW(wizard, WM_CLOSE, 0, 0);
    ASSERT_TRUE(run.WaitForReturn(10000));
    EXPECT_EQ(run.Result(), 0);
  }
}

// A class that cannot be made (no taskbar, or the shell's support missing): nothing is shown on
// a button, and the dialog runs to its end as before.
TEST_F(TaskbarButton, ADialogWithoutTheTaskbarClassRunsAsBefore) {
  ASSERT_TRUE(RegisterTaskbarClass(BesideTest(L"no_such_taskbar.dll")));
  DialogRun run(InstallDialog(api, L"C:\\Tessaly", 0, true));
  HWND wizard = run.Window();
  ASSERT_NE(wizard, nullptr);
  ::SendMessageW(wizard, ::RegisterWindowMessageW(L"TaskbarButtonCreated"), 0, 0);
  ASSERT_TRUE(ReachFinishPage(wizard, api));
  ::SendMessageW(wizard, ::RegisterWindowMessageW(L"TaskbarButtonCreated"), 0, 0);  // a shell restarted
  wd::PressKey(wizard, VK_RETURN);
  ASSERT_TRUE(run.WaitForReturn(10000));
  EXPECT_EQ(run.Result(), 0);
  EXPECT_EQ(Log().finishes, 1);
  EXPECT_EQ(Log().lastLaunch, 1);
}

}  // namespace
