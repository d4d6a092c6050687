// The whole uninstall chain: remover, beside two version folders, starts the newer one's
// setup.exe with --uninstall; that setup (a test host) loads dialoglib.dll and shows the
// uninstall dialog, which this test finds by its window class in the other process, reads
// through the accessibility tree and answers with keys, as a user with a screen reader would.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "wizard_driver.h"

namespace fs = std::filesystem;
namespace wd = wizard_driver;

namespace {

// {618736E0-3C3D-11CF-810C-00AA00389B71}, spelt out: an import library may carry a stub for it.
const IID kIidAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// The focused element's name and description, read from the window's client object.
struct Heard {
  std::wstring name;
  std::wstring description;
};

std::wstring Take(BSTR text) {
  std::wstring out = text != nullptr ? std::wstring(text, ::SysStringLen(text)) : std::wstring();
  ::SysFreeString(text);
  return out;
}

Heard FocusOf(HWND window) {
  Heard heard;
  IAccessible* client = nullptr;
  if (FAILED(::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), kIidAccessible,
                                          reinterpret_cast<void**>(&client)))) {
    return heard;
  }
  VARIANT focus;
  ::VariantInit(&focus);
  if (SUCCEEDED(client->get_accFocus(&focus))) {
    IAccessible* object = client;
    VARIANT child;
    ::VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = CHILDID_SELF;
    if (focus.vt == VT_DISPATCH) {
      focus.pdispVal->QueryInterface(kIidAccessible, reinterpret_cast<void**>(&object));
    } else if (focus.vt == VT_I4) {
      object->AddRef();
      child.lVal = focus.lVal;
    } else {
      object = nullptr;
    }
    if (object != nullptr) {
      BSTR text = nullptr;
      if (SUCCEEDED(object->get_accName(child, &text))) heard.name = Take(text);
      text = nullptr;
      if (SUCCEEDED(object->get_accDescription(child, &text))) heard.description = Take(text);
      object->Release();
    }
  }
  ::VariantClear(&focus);
  client->Release();
  return heard;
}

std::wstring ReadUtf16(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
}

HWND DialogWindow() {
  HWND window = ::FindWindowW(L"tessaly_installer", nullptr);
  return window != nullptr && ::IsWindowVisible(window) ? window : nullptr;
}

class UninstallChain : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    root_ = fs::path(temp) / (L"uninstall-chain-" + std::to_wstring(::GetCurrentProcessId()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    // A dialog left by a failed step is closed, so its setup ends and the folder can go.
    if (HWND window = DialogWindow()) ::PostMessageW(window, WM_CLOSE, 0, 0);
    wd::WaitUntil([] { return DialogWindow() == nullptr; }, 5000);
    wd::Pause(500);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
    ::CoUninitialize();
  }

  // A version folder whose Installer\setup.exe is the test host, dialoglib.dll beside it.
  fs::path PlaceVersion(const std::wstring& version) {
    const fs::path installer = root_ / version / L"Installer";
    fs::create_directories(installer);
    fs::copy_file(UNINSTALL_SETUP_EXE, installer / L"setup.exe");
    fs::copy_file(DIALOGLIB_DLL, installer / L"dialoglib.dll");
    return installer;
  }

  fs::path root_;
};

TEST_F(UninstallChain, RemoverStartsTheNewestSetupWhichShowsTheUninstallDialog) {
  const fs::path older = PlaceVersion(L"9.0.0.0");
  const fs::path newer = PlaceVersion(L"10.0.0.0");
  fs::copy_file(REMOVER_EXE, root_ / L"remover.exe");

  std::wstring commandLine = L"\"" + (root_ / L"remover.exe").wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(::CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, root_.c_str(), &startup,
                               &process));
  ASSERT_EQ(::WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0);
  DWORD exitCode = 1;
  ::GetExitCodeProcess(process.hProcess, &exitCode);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  EXPECT_EQ(exitCode, 0u);

  // The dialog, in the setup's process, opens with the question read with its focused button.
  HWND window = nullptr;
  ASSERT_TRUE(wd::WaitUntil([&] { return (window = DialogWindow()) != nullptr; }, 30000)) << "no uninstall dialog";
  ASSERT_TRUE(wd::WaitUntil([&] { return FocusOf(window).name == L"卸载"; }, 10000));
  EXPECT_EQ(FocusOf(window).description, L"确定要卸载Tessaly吗？");
  EXPECT_EQ(wd::ClientSize(window).cx, wd::Scaled(312, wd::WizardDpi(window)));

  // Enter on "卸载" starts; the host reports 100 and the done page takes the focus; Enter ends.
  wd::PressKey(window, VK_RETURN);
  ASSERT_TRUE(wd::WaitUntil([&] { return FocusOf(window).name == L"完成"; }, 10000));
  EXPECT_EQ(FocusOf(window).description, L"卸载完成");
  wd::PressKey(window, VK_RETURN);

  ASSERT_TRUE(wd::WaitUntil([&] { return fs::exists(newer / L"uninstalled.txt"); }, 15000));
  EXPECT_EQ(ReadUtf16(newer / L"uninstalled.txt"), L"uninstall(0) finish(0) result=0");
  EXPECT_FALSE(fs::exists(older / L"uninstalled.txt")) << "the older version was started";
}

}  // namespace
