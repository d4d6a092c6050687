// Skins held in a module's "ZIPRES" resource: the real package inside dialoglib.dll, the archive
// opened once per process, the resource path rule, and a missing resource taking the failure path.
#include <gtest/gtest.h>

#include "kit/core/ui/resources.h"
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

TEST(SkinResource, PackageBuiltFromTheResourceArchiveOpenedOnce) {
  HMODULE module = LoadPackageModule();
  ASSERT_NE(module, nullptr) << "dialoglib.dll not found beside the tests";
  kit::ControlTree::SetInstance(reinterpret_cast<HINSTANCE>(module));

  // The resource path is still empty in this process: it becomes module folder + skin folder + "\",
  // and later windows leave a set path alone.
  ASSERT_TRUE(kit::ControlTree::ResourcePath().empty());
  wchar_t exe[MAX_PATH];
  std::wstring exePath(exe, ::GetModuleFileNameW(nullptr, exe, MAX_PATH));
  kit::InitResourcePath(::GetModuleHandleW(nullptr), L"skin");
  EXPECT_EQ(kit::ControlTree::ResourcePath(), exePath.substr(0, exePath.find_last_of(L"\\/") + 1) + L"skin\\");
  kit::ControlTree::SetResourcePath(L"C:\\other\\");
  PackageWindow first(102);
  HWND hwnd = OpenPackage(first);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(kit::ControlTree::ResourcePath(), L"C:\\other\\");

  RECT rc;
  ::GetClientRect(hwnd, &rc);
  EXPECT_EQ(rc.right, 582);
  EXPECT_EQ(rc.bottom, 362);
  ASSERT_NE(first.Manager().FindControl(L"btn_install"), nullptr);
  EXPECT_EQ(first.Manager().FindControl(L"btn_install")->Pos(), (kit::Rect{201, 241, 381, 281}));
  const kit::ZipArchive* archive = kit::SharedResources::Get().archive.get();
  ASSERT_NE(archive, nullptr);
  EXPECT_NE(first.Manager().Image(L"LOGO.PNG"), nullptr);  // images from the archive, any letter case

  PackageWindow second(102);
  HWND hwnd2 = OpenPackage(second);
  ASSERT_NE(hwnd2, nullptr);
  EXPECT_EQ(kit::SharedResources::Get().archive.get(), archive);
  EXPECT_NE(second.Manager().FindControl(L"richedit_install_path"), nullptr);
  ::DestroyWindow(hwnd2);
  ::DestroyWindow(hwnd);
  Pump(50);
}

// Run as a child: a module without the resource id shows the error box and exits with 1.
TEST(SkinResource, MissingResourceChild) {
  if (::GetEnvironmentVariableW(L"KIT_MISSING_RESOURCE_CHILD", nullptr, 0) == 0) GTEST_SKIP() << "child only";
  kit::ControlTree::SetInstance(reinterpret_cast<HINSTANCE>(LoadPackageModule()));
  PackageWindow window(999);
  OpenPackage(window);
  ADD_FAILURE() << "the process should have ended";
}

TEST(SkinResource, MissingResourceEndsTheProcessAfterTheBox) {
  // A window that names no caption of its own gives the box its class name.
  ErrorBoxRun run = RunChildExpectingErrorBox(L"SkinResource.MissingResourceChild", L"KIT_MISSING_RESOURCE_CHILD",
                                              L"kit_package_window");
  EXPECT_TRUE(run.boxShown) << "no error box";
  EXPECT_EQ(run.boxText, L"加载资源文件失败");
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 1u);
}
