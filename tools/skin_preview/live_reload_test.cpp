// The previewer as a designer uses it: started on a copy of the shipped skin, it rebuilds the
// wizard when a layout file changes (seen here through the accessibility tree, as a screen
// reader would), and a broken edit leaves the last good window as it was, marked out of date
// with the first error until a fix.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "wizard_driver.h"

namespace fs = std::filesystem;
namespace wd = wizard_driver;

namespace {

// {618736E0-3C3D-11CF-810C-00AA00389B71}, spelt out: an import library may carry a stub for it.
const IID kIidAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
constexpr DWORD kStartMs = 30000;
// The previewer looks at the skin four times a second, checks it and shows the rebuilt window:
// a change shows within a second on a quiet machine (the test prints how long it took). The
// bound only keeps a lost reload from hanging the test, so it leaves room for a loaded machine.
constexpr DWORD kReloadMs = 10000;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces each (from, to) in file, written back at once so the previewer sees one edit.
void Replace(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& edits) {
  std::string text = ReadText(file);
  for (const auto& [from, to] : edits) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  }
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

std::wstring Take(BSTR text) {
  std::wstring out = text != nullptr ? std::wstring(text, ::SysStringLen(text)) : std::wstring();
  ::SysFreeString(text);
  return out;
}

// The names of every element under object, depth first.
void CollectNames(IAccessible* object, std::vector<std::wstring>& names, int depth = 0) {
  long count = 0;
  if (depth > 32 || FAILED(object->get_accChildCount(&count)) || count <= 0) return;
  std::vector<VARIANT> children(static_cast<size_t>(count));
  long obtained = 0;
  if (FAILED(::AccessibleChildren(object, 0, count, children.data(), &obtained))) return;
  for (long i = 0; i < obtained; ++i) {
    VARIANT& child = children[static_cast<size_t>(i)];
    if (child.vt == VT_DISPATCH && child.pdispVal != nullptr) {
      IAccessible* element = nullptr;
      if (SUCCEEDED(child.pdispVal->QueryInterface(kIidAccessible, reinterpret_cast<void**>(&element)))) {
        VARIANT self;
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR name = nullptr;
        if (SUCCEEDED(element->get_accName(self, &name))) names.push_back(Take(name));
        CollectNames(element, names, depth + 1);
        element->Release();
      }
    } else if (child.vt == VT_I4) {
      BSTR name = nullptr;
      if (SUCCEEDED(object->get_accName(child, &name))) names.push_back(Take(name));
    }
    ::VariantClear(&child);
  }
}

bool ShowsName(const std::wstring& wanted) {
  HWND wizard = wd::FindWizard();
  if (wizard == nullptr) return false;
  IAccessible* client = nullptr;
  if (FAILED(::AccessibleObjectFromWindow(wizard, OBJID_CLIENT, kIidAccessible, reinterpret_cast<void**>(&client))))
    return false;
  std::vector<std::wstring> names;
  CollectNames(client, names);
  client->Release();
  for (const std::wstring& name : names) {
    if (name == wanted) return true;
  }
  return false;
}

// A visible wizard window other than old, or null.
HWND OtherWizard(HWND old) {
  for (HWND w = ::FindWindowExW(nullptr, nullptr, L"tessaly_installer", nullptr); w != nullptr;
       w = ::FindWindowExW(nullptr, w, L"tessaly_installer", nullptr)) {
    if (w != old && ::IsWindowVisible(w)) return w;
  }
  return nullptr;
}

// The previewer's out-of-date strip, when one is shown.
HWND VisibleBanner() {
  HWND banner = ::FindWindowW(L"skin_preview_stale_banner", nullptr);
  return banner != nullptr && ::IsWindowVisible(banner) ? banner : nullptr;
}

std::wstring WindowText(HWND hwnd) {
  std::vector<wchar_t> text(static_cast<size_t>(::GetWindowTextLengthW(hwnd)) + 1);
  ::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
  return text.data();
}

std::string Utf8Of(const std::wstring& text) {
  std::string out(static_cast<size_t>(::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr)), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), static_cast<int>(out.size()), nullptr, nullptr);
  return out;
}

class Previewer {
 public:
  Previewer(const fs::path& skin, const fs::path& log) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    output_ = ::CreateFileW(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    const fs::path exe = fs::path(self).parent_path() / "skin_preview.exe";
    std::wstring command = L"\"" + exe.wstring() + L"\" \"" + skin.wstring() + L"\" --page config";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output_;
    startup.hStdError = output_;
    started_ = ::CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                &process_) != FALSE;
  }
  ~Previewer() {
    if (started_) {
      ::TerminateProcess(process_.hProcess, 0);
      ::WaitForSingleObject(process_.hProcess, 10000);
      ::CloseHandle(process_.hProcess);
      ::CloseHandle(process_.hThread);
    }
    if (output_ != INVALID_HANDLE_VALUE) ::CloseHandle(output_);
  }
  bool Started() const { return started_; }
  bool Running() const { return ::WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }

 private:
  HANDLE output_ = INVALID_HANDLE_VALUE;
  PROCESS_INFORMATION process_{};
  bool started_ = false;
};

TEST(SkinPreview, RebuildsOnAnEditAndKeepsTheLastGoodPictureOnABrokenOne) {
  ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
  wd::UseDisplayPixels();
  const fs::path skin = fs::temp_directory_path() / "skin_preview_live";
  fs::remove_all(skin);
  fs::create_directories(skin);
  const fs::path res = fs::path(wizard_driver::UnixPathUnderWine(TESSALY_RES_DIR));
  for (const auto& item : fs::directory_iterator(res)) {
    if (item.path().extension() == ".xml" || item.path().filename() == "skin_check.known")
      fs::copy_file(item.path(), skin / item.path().filename());
  }
  fs::copy(res / "images", skin / "images");
  const fs::path log = fs::temp_directory_path() / "skin_preview_live.log";

  {
    Previewer previewer(skin, log);
    ASSERT_TRUE(previewer.Started());
    HWND first = wd::WaitForWizard(kStartMs);
    ASSERT_NE(first, nullptr) << ReadText(log);
    ASSERT_TRUE(wd::WaitUntil([] { return ShowsName(L"《Tessaly服务条款》"); }, kStartMs)) << ReadText(log);

    ASSERT_TRUE(ShowsName(L"立即安装"));
    // An edit: the terms link gets another text, and the image-only install button shows words of
    // its own. The rebuilt window shows up beside the old one (which is destroyed after it, slowly
    // under Wine, while accessibility calls wait), and then names both as they are now seen.
    const DWORD edited = ::GetTickCount();
    Replace(skin / "configpage.xml", {{u8"text=\"《Tessaly服务条款》\"", u8"text=\"《Tessaly用户协议》\""},
                                      {u8"<Button name=\"btn_install\" ", u8"<Button name=\"btn_install\" text=\"马上安装\" "}});
    HWND shown = nullptr;
    ASSERT_TRUE(wd::WaitUntil([&] { return (shown = OtherWizard(first)) != nullptr; }, kReloadMs)) << ReadText(log);
    std::printf("the rebuilt window showed after %lu ms\n", static_cast<unsigned long>(::GetTickCount() - edited));
    ASSERT_TRUE(wd::WaitUntil([] { return ShowsName(L"《Tessaly用户协议》"); }, kStartMs)) << ReadText(log);
    EXPECT_TRUE(ShowsName(L"马上安装")) << "the button is read as it is seen";
    EXPECT_FALSE(ShowsName(L"立即安装"));
    HWND rebuilt = wd::WaitForWizard(kStartMs);
    ASSERT_EQ(rebuilt, shown);
    wd::Pause(300);  // its first paint
    wd::Picture before;
    ASSERT_TRUE(wd::CaptureClient(rebuilt, &before));

    // A broken edit: the findings are printed and the window stays as it was.
    Replace(skin / "configpage.xml", {{"<Control height=\"20\" />", "<Control height=20 />"}});
    ASSERT_TRUE(wd::WaitUntil([&] { return ReadText(log).find("keeping the last good picture") != std::string::npos; },
                              kReloadMs))
        << ReadText(log);
    const std::string output = ReadText(log);
    EXPECT_NE(output.find("configpage.xml:"), std::string::npos) << output;
    EXPECT_NE(output.find("must be in double quotes"), std::string::npos) << output;
    EXPECT_TRUE(previewer.Running());
    EXPECT_EQ(wd::FindWizard(), rebuilt);
    EXPECT_TRUE(ShowsName(L"《Tessaly用户协议》"));
    // The window says it is out of date, with the first error, in a strip over its top; the
    // picture below the strip is the last good one.
    HWND banner = nullptr;
    ASSERT_TRUE(wd::WaitUntil([&] { return (banner = VisibleBanner()) != nullptr; }, kReloadMs)) << ReadText(log);
    const std::wstring said = WindowText(banner);
    EXPECT_NE(said.find(L"Out of date"), std::wstring::npos);
    EXPECT_NE(said.find(L"configpage.xml:"), std::wstring::npos) << Utf8Of(said);
    EXPECT_NE(said.find(L"must be in double quotes"), std::wstring::npos);
    RECT strip = wd::WindowRect(banner);
    POINT top{0, 0};
    ::ClientToScreen(rebuilt, &top);
    EXPECT_EQ(strip.top, top.y);
    wd::Picture after;
    ASSERT_TRUE(wd::CaptureClient(rebuilt, &after));
    EXPECT_EQ(after.width, before.width);
    ASSERT_EQ(after.height, before.height);
    const size_t below = static_cast<size_t>(strip.bottom - top.y) * after.width;
    EXPECT_TRUE(std::equal(after.pixels.begin() + below, after.pixels.end(), before.pixels.begin() + below))
        << "the picture below the strip changed after a broken edit";

    // The fix: the window is rebuilt and the strip goes.
    Replace(skin / "configpage.xml", {{"<Control height=20 />", "<Control height=\"20\" />"}});
    ASSERT_TRUE(wd::WaitUntil([&] { return OtherWizard(rebuilt) != nullptr && VisibleBanner() == nullptr; }, kStartMs))
        << ReadText(log);
  }
  fs::remove_all(skin);
  fs::remove(log);
}

}  // namespace
