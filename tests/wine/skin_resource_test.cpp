// Skins held in a module's "ZIPRES" resource: the real package inside dialoglib.dll, each window
// reading the archive its own request names, the resource path rule, and a missing resource
// taking the failure path.
#include <gtest/gtest.h>

#include "child_error_box.h"
#include "kit_window_fixture.h"

using namespace kitwine;

namespace {

class PackageWindow : public kit::SkinWindow {
 public:
  explicit PackageWindow(int id) : id_(id) {}
  const wchar_t* WindowClassName() const override { return L"kit_package_window"; }
  std::wstring SkinFile() const override { return L"install.xml"; }
  std::wstring SkinFolder() const override { return L"res"; }
  int ResourceKind() const override { return kit::kResourceZipResource; }
  int ResourceId() const override { return id_; }
  kit::ControlTree& Manager() { return tree_; }

 private:
  int id_;
};

// dialoglib.dll of the same build, loaded for its resources only.
HMODULE LoadPackageModule() {
  wchar_t exe[MAX_PATH];
  DWORD n = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring path(exe, n);
  for (int i = 0; i < 3; ++i) path = path.substr(0, path.find_last_of(L"\\/"));  // up from tests/wine/x.exe
  path += L"\\dialoglib\\dialoglib.dll";
  return ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
}

HWND OpenPackage(PackageWindow& window) {
  return window.Create(nullptr, L"package", WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 0, 0, 0);
}

}  // namespace

TEST(SkinResource, PackageBuiltFromTheResourceArchiveOfEachWindow) {
  HMODULE module = LoadPackageModule();
  ASSERT_NE(module, nullptr) << "dialoglib.dll not found beside the tests";

  // A window's resource path is its resource module's folder + its skin folder + "\", unless set.
  PackageWindow first(102);
  first.SetResourceModule(module);
  wchar_t dll[MAX_PATH];
  std::wstring dllPath(dll, ::GetModuleFileNameW(module, dll, MAX_PATH));
  EXPECT_EQ(first.ResourcePath(), dllPath.substr(0, dllPath.find_last_of(L"\\/") + 1) + L"res\\");
  PackageWindow second(102);
  second.SetResourceModule(module);
  second.SetResourcePath(L"C:\\other\\");
  EXPECT_EQ(second.ResourcePath(), L"C:\\other\\");
  EXPECT_NE(first.ResourcePath(), second.ResourcePath()) << "one window's path is not another's";

  HWND hwnd = OpenPackage(first);
  ASSERT_NE(hwnd, nullptr);
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  EXPECT_EQ(rc.right, 582);
  EXPECT_EQ(rc.bottom, 362);
  ASSERT_NE(first.Manager().FindControl(L"btn_install"), nullptr);
  EXPECT_EQ(first.Manager().FindControl(L"btn_install")->Pos(), (kit::Rect{201, 241, 381, 281}));
  EXPECT_NE(first.Manager().Resources().Image(L"LOGO.PNG"), nullptr);  // images from the archive, any letter case

  // A second window builds from the archive it names, while the first one stays open.
  HWND hwnd2 = OpenPackage(second);
  ASSERT_NE(hwnd2, nullptr);
  EXPECT_NE(second.Manager().FindControl(L"richedit_install_path"), nullptr);
  EXPECT_NE(second.Manager().Resources().Image(L"logo.png"), nullptr);
  ::DestroyWindow(hwnd2);
  Pump(50);
  // The first window's images still decode from its own archive after the second has gone.
  EXPECT_NE(first.Manager().Resources().Image(L"ARROW_UP.PNG"), nullptr);
  ::DestroyWindow(hwnd);
  Pump(50);
}

// Run as a child: a module without the resource id shows the error box and exits with 1.
TEST(SkinResource, MissingResourceChild) {
  if (::GetEnvironmentVariableW(L"KIT_MISSING_RESOURCE_CHILD", nullptr, 0) == 0) GTEST_SKIP() << "child only";
  PackageWindow window(999);
  window.SetResourceModule(LoadPackageModule());
  OpenPackage(window);
  ADD_FAILURE() << "the process should have ended";
}

TEST(SkinResource, MissingResourceEndsTheProcessAfterTheBox) {
  // A window that names no caption or text of its own gives the box its class name and the
  // kit's plain text.
  ErrorBoxRun run = RunChildExpectingErrorBox(L"SkinResource.MissingResourceChild", L"KIT_MISSING_RESOURCE_CHILD",
                                              L"kit_package_window");
  EXPECT_TRUE(run.boxShown) << "no error box";
  EXPECT_EQ(run.boxText, L"The window's skin could not be loaded.");
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 1u);
}
