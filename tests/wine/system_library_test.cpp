// LoadSystemLibrary ignores a same-named DLL planted beside the program. The test copies itself
// and a planted DLL (named like the system's rich-edit and image-blending DLLs) into a fresh
// folder and runs the copy with Wine told to prefer native DLLs of those names for that program
// (Wine's per-program DLL overrides; Windows itself always takes a DLL beside the program first).
#include <gtest/gtest.h>
#include <windows.h>

#include <cwctype>
#include <string>
#include <utility>
#include <vector>

#include "kit/win/rich_edit_backend.h"
#include "kit/win/system_library.h"

namespace kit {
namespace {

constexpr wchar_t kChildMode[] = L"TESSALY_PLANTED_CHILD";
constexpr wchar_t kChildName[] = L"planted_child.exe";
constexpr wchar_t kOverridesKey[] = L"Software\\Wine\\AppDefaults\\planted_child.exe\\DllOverrides";
const wchar_t* const kPlantedNames[] = {L"riched20.dll", L"msimg32.dll"};

std::wstring Lower(std::wstring s) {
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
  return s;
}

std::wstring ModulePath(HMODULE module) {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(module, path, MAX_PATH);
  return path;
}

std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L"\\/")); }

std::wstring SystemFolder() {
  wchar_t path[MAX_PATH] = {};
  GetSystemDirectoryW(path, MAX_PATH);
  return path;
}

std::wstring ChildMode() {
  wchar_t mode[32] = {};
  return GetEnvironmentVariableW(kChildMode, mode, 32) ? mode : L"";
}

bool IsPlanted(HMODULE module) { return GetProcAddress(module, "TessalyPlantedMarker") != nullptr; }

// The loader of Windows 7 without its 2011 update: the system-folder flags are unknown to it.
// Records what it was asked to load, and how.
std::vector<std::pair<std::wstring, DWORD>> g_oldLoaderCalls;
HMODULE WINAPI OldLoader(LPCWSTR name, HANDLE file, DWORD flags) {
  g_oldLoaderCalls.emplace_back(name, flags);
  if (flags & LOAD_LIBRARY_SEARCH_SYSTEM32) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return LoadLibraryExW(name, file, flags);
}

// Every load the old loader was asked for names the system folder, by path or by flag.
void ExpectOnlySystemFolderLoads(const std::wstring& name) {
  const std::wstring full = Lower(SystemFolder() + L"\\" + name);
  for (const auto& call : g_oldLoaderCalls) {
    const bool systemFlag = (call.second & LOAD_LIBRARY_SEARCH_SYSTEM32) != 0;
    EXPECT_TRUE(systemFlag || Lower(call.first) == full) << "a load by bare name: " << call.first;
  }
}

// Runs inside the copy beside the planted DLLs.
TEST(PlantedChild, PlainLoadTakesThePlant) {
  if (ChildMode() != L"control") GTEST_SKIP() << "runs only as the control child";
  // Proves the set-up: without the system-folder rule the planted copy is what loads.
  for (const wchar_t* name : kPlantedNames) {
    HMODULE module = LoadLibraryW(name);
    ASSERT_NE(module, nullptr) << name;
    EXPECT_TRUE(IsPlanted(module)) << "planted " << ModulePath(module);
  }
}

TEST(PlantedChild, SystemLoadIgnoresThePlant) {
  if (ChildMode() != L"system") GTEST_SKIP() << "runs only as the system child";
  const std::wstring system = Lower(SystemFolder()) + L"\\";
  for (const wchar_t* name : kPlantedNames) {
    HMODULE module = LoadSystemLibrary(name);
    ASSERT_NE(module, nullptr) << name;
    EXPECT_FALSE(IsPlanted(module)) << ModulePath(module);
    EXPECT_EQ(Lower(ModulePath(module)).rfind(system, 0), 0u) << ModulePath(module);
  }
  // The rich edit comes up on the real text services (the plant has no CreateTextServices).
  HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 40, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  {
    auto edit = CreateRichEditBackend(window, nullptr);
    ASSERT_NE(edit, nullptr);
    edit->SetText(L"ok");
    EXPECT_EQ(edit->GetText(), L"ok");
  }
  DestroyWindow(window);
}

TEST(PlantedChild, SystemLoadOnAnOldLoaderIgnoresThePlant) {
  if (ChildMode() != L"old-loader") GTEST_SKIP() << "runs only as the old-loader child";
  const std::wstring system = Lower(SystemFolder()) + L"\\";
  for (const wchar_t* name : kPlantedNames) {
    g_oldLoaderCalls.clear();
    HMODULE module = LoadSystemLibrary(name, OldLoader);
    ASSERT_NE(module, nullptr) << name;
    EXPECT_FALSE(IsPlanted(module)) << ModulePath(module);
    EXPECT_EQ(Lower(ModulePath(module)).rfind(system, 0), 0u) << ModulePath(module);
    ExpectOnlySystemFolderLoads(name);
  }
}

class PlantedFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ChildMode().empty()) GTEST_SKIP() << "the child runs only its own tests";
    const std::wstring self = ModulePath(nullptr);
    const std::wstring planted = FolderOf(self) + L"\\planted.dll";
    ASSERT_NE(GetFileAttributesW(planted.c_str()), INVALID_FILE_ATTRIBUTES) << "built beside the test";
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    folder_ = std::wstring(temp) + L"planted_" + std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
    child_ = folder_ + L"\\" + kChildName;
    ASSERT_TRUE(CopyFileW(self.c_str(), child_.c_str(), FALSE));
    for (const wchar_t* name : kPlantedNames) {
      const std::wstring target = folder_ + L"\\" + name;
      ASSERT_TRUE(CopyFileW(planted.c_str(), target.c_str(), FALSE));
    }
  }
  void TearDown() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\planted_child.exe");
    if (folder_.empty()) return;
    DeleteFileW(child_.c_str());
    for (const wchar_t* name : kPlantedNames) DeleteFileW((folder_ + L"\\" + name).c_str());
    RemoveDirectoryW(folder_.c_str());
  }

  // The same as WINEDLLOVERRIDES="riched20,msimg32=n,b", for the child program only.
  void PreferNativeInChild() {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kOverridesKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const wchar_t order[] = L"native,builtin";
    for (const wchar_t* name : {L"riched20", L"msimg32"}) {
      RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(order), sizeof(order));
    }
    RegCloseKey(key);
  }

  // Runs the copy in the given mode with native-first overrides; its exit code, or -1.
  DWORD RunChild(const wchar_t* mode) {
    SetEnvironmentVariableW(kChildMode, mode);
    PreferNativeInChild();
    std::wstring command = L"\"" + child_ + L"\" --gtest_filter=PlantedChild.*";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(child_.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                                        folder_.c_str(), &startup, &process);
    SetEnvironmentVariableW(kChildMode, nullptr);
    if (!started) return static_cast<DWORD>(-1);
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) {
      GetExitCodeProcess(process.hProcess, &code);
    } else {
      TerminateProcess(process.hProcess, 124);
      WaitForSingleObject(process.hProcess, 10000);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
  }

  std::wstring folder_;
  std::wstring child_;
};

TEST_F(PlantedFolder, PlantedDllsLoadOnlyWithoutTheRule) {
  EXPECT_EQ(RunChild(L"control"), 0u) << "a plain load in the child takes the planted DLLs";
  EXPECT_EQ(RunChild(L"system"), 0u) << "LoadSystemLibrary in the child takes the system's";
  EXPECT_EQ(RunChild(L"old-loader"), 0u) << "also where the loader lacks the system-folder flag";
}

TEST(SystemLibraryTest, LoadsFromTheSystemFolderOrNotAtAll) {
  HMODULE module = LoadSystemLibrary(L"riched20.dll");
  ASSERT_NE(module, nullptr);
  EXPECT_NE(GetProcAddress(module, "CreateTextServices"), nullptr);
  FreeLibrary(module);
  EXPECT_EQ(LoadSystemLibrary(L"no_such_library_here.dll"), nullptr);
  EXPECT_EQ(LoadSystemLibrary(L""), nullptr);
  EXPECT_EQ(LoadSystemLibrary(nullptr), nullptr);
}

TEST(SystemLibraryTest, AnOldLoaderGetsTheFullPathInTheSystemFolder) {
  g_oldLoaderCalls.clear();
  HMODULE module = LoadSystemLibrary(L"riched20.dll", OldLoader);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module, GetModuleHandleW((SystemFolder() + L"\\riched20.dll").c_str()));
  ASSERT_EQ(g_oldLoaderCalls.size(), 2u) << "the flag first, then the full path";
  EXPECT_EQ(g_oldLoaderCalls[1].second, static_cast<DWORD>(LOAD_WITH_ALTERED_SEARCH_PATH))
      << "what the DLL imports is looked for beside it, in the system folder";
  ExpectOnlySystemFolderLoads(L"riched20.dll");
  FreeLibrary(module);
  // A DLL the system folder lacks is not looked for anywhere else.
  g_oldLoaderCalls.clear();
  EXPECT_EQ(LoadSystemLibrary(L"no_such_library_here.dll", OldLoader), nullptr);
  ExpectOnlySystemFolderLoads(L"no_such_library_here.dll");
  // Only names: a path is never loaded, by either loader.
  g_oldLoaderCalls.clear();
  EXPECT_EQ(LoadSystemLibrary(L"..\\riched20.dll", OldLoader), nullptr);
  EXPECT_EQ(LoadSystemLibrary(L"C:\\temp\\riched20.dll"), nullptr);
  EXPECT_TRUE(g_oldLoaderCalls.empty());
}

}  // namespace
}  // namespace kit
