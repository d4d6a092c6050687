// The launcher run as a program under Wine, on folder trees built here. The launcher runs in a
// job object whose messages name every process it starts, so the count is exact; the fake setup
// program records its command line and current folder beside itself.
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

constexpr DWORD kRunLimitMs = 20000;

enum class SetupKind { None, Program, TextFile, Folder };

std::wstring FullPath(const fs::path& path) {
  wchar_t buffer[4096];
  const DWORD length = GetFullPathNameW(path.c_str(), 4096, buffer, nullptr);
  return std::wstring(buffer, length);
}

std::wstring ScratchFolder() {
  wchar_t temp[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, temp);
  return FullPath(fs::path(temp) / (L"remover-" + std::to_wstring(GetCurrentProcessId())));
}

std::wstring ExpectedCommandLine(const std::wstring& launcherDir, const std::wstring& version) {
  return L"\"" + launcherDir + L"\\" + version + L"\\Installer\\setup.exe\" --uninstall --system-level";
}

// Sub-folder names in the order FindFirstFileW/FindNextFileW deliver them, without "." and "..".
std::vector<std::wstring> ListingOrder(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW entry{};
  const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) {
    return names;
  }
  do {
    const std::wstring name = entry.cFileName;
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"." && name != L"..") {
      names.push_back(name);
    }
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  return names;
}

void PlaceSetup(const fs::path& versionFolder, SetupKind kind) {
  const fs::path installer = versionFolder / L"Installer";
  fs::create_directories(installer);
  switch (kind) {
    case SetupKind::None:
      break;
    case SetupKind::Program:
      fs::copy_file(FAKE_SETUP_EXE, installer / L"setup.exe");
      break;
    case SetupKind::TextFile:
      std::ofstream(installer / L"setup.exe") << "not a program\r\n";
      break;
    case SetupKind::Folder:
      fs::create_directory(installer / L"setup.exe");
      break;
  }
}

// Three version folders, 1.0.0.1 to 1.0.0.3: the two older ones get a setup program and the
// newest gets newestKind.
void PlaceThreeVersions(const std::wstring& folder, SetupKind newestKind) {
  PlaceSetup(fs::path(folder) / L"1.0.0.1", SetupKind::Program);
  PlaceSetup(fs::path(folder) / L"1.0.0.2", SetupKind::Program);
  PlaceSetup(fs::path(folder) / L"1.0.0.3", newestKind);
}

// Deletes a folder and all below it; the "\\?\" form of the path reaches past MAX_PATH.
void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW entry{};
  const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..") {
        continue;
      }
      const std::wstring path = folder + L"\\" + name;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path);
      } else {
        DeleteFileW(path.c_str());
      }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
  }
  RemoveDirectoryW(folder.c_str());
}

struct Record {
  bool present = false;
  std::wstring commandLine;
  std::wstring currentFolder;
};

Record ReadRecord(const fs::path& folder) {
  Record record;
  std::ifstream in(folder / L"started.txt", std::ios::binary);
  if (!in) {
    return record;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
  std::copy(bytes.begin(), bytes.begin() + text.size() * sizeof(wchar_t), reinterpret_cast<char*>(&text[0]));
  record.present = true;
  const size_t first = text.find(L'\n');
  record.commandLine = text.substr(0, first);
  if (first != std::wstring::npos) {
    record.currentFolder = text.substr(first + 1, text.find(L'\n', first + 1) - first - 1);
  }
  return record;
}

struct RunResult {
  bool finished = false;
  DWORD exitCode = 0xFFFFFFFF;
  DWORD processesStarted = 0;  // programs outside the Windows folder, the launcher itself not counted
};

// The image of a running process; empty while it has none to tell (or is gone).
std::wstring ImageOf(DWORD pid) {
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!process) return std::wstring();
  wchar_t name[MAX_PATH] = {};
  DWORD length = MAX_PATH;
  const bool named = QueryFullProcessImageNameW(process, 0, name, &length);
  CloseHandle(process);
  return named ? std::wstring(name, length) : std::wstring();
}

// Wine starts programs of its own in the job while it brings up a desktop for the launcher (its
// desktop, explorer.exe, and short-lived helpers that never show an image name): they lie in the
// Windows folder, or have no image at all. What the launcher starts is a program the tests placed.
bool IsPlacedProgram(const std::wstring& image) {
  static const std::wstring windows = [] {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemWindowsDirectoryW(folder, MAX_PATH);
    return std::wstring(folder, length) + L"\\";
  }();
  return !image.empty() && _wcsnicmp(image.c_str(), windows.c_str(), windows.size()) != 0;
}

// Runs the launcher in a job and follows the job's process messages, bounded, until the launcher
// and every process it started have ended.
RunResult RunRemover(const std::wstring& exe, const std::wstring& arguments, const std::wstring& workingFolder) {
  RunResult result;
  const HANDLE job = CreateJobObjectW(nullptr, nullptr);
  const HANDLE port = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1);
  JOBOBJECT_ASSOCIATE_COMPLETION_PORT association{job, port};
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!job || !port ||
      !SetInformationJobObject(job, JobObjectAssociateCompletionPortInformation, &association, sizeof(association)) ||
      !SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits))) {
    ADD_FAILURE() << "cannot set up the job: " << GetLastError();
    if (job) CloseHandle(job);
    if (port) CloseHandle(port);
    return result;
  }

  std::wstring commandLine = L"\"" + exe + L"\"" + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                      workingFolder.c_str(), &startup, &process)) {
    ADD_FAILURE() << "cannot start the launcher: " << GetLastError();
    CloseHandle(job);
    CloseHandle(port);
    return result;
  }
  EXPECT_TRUE(AssignProcessToJobObject(job, process.hProcess));
  ResumeThread(process.hThread);

  std::set<DWORD> running = {process.dwProcessId};
  // Started, but without an image name yet: looked at again while they run.
  std::set<DWORD> unnamed;
  const auto classify = [&](DWORD pid) {
    const std::wstring image = ImageOf(pid);
    if (image.empty()) return false;
    if (IsPlacedProgram(image)) ++result.processesStarted;
    return true;
  };
  const ULONGLONG deadline = GetTickCount64() + kRunLimitMs;
  while (!running.empty()) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) break;
    DWORD message = 0;
    ULONG_PTR key = 0;
    LPOVERLAPPED detail = nullptr;
    const DWORD wait = unnamed.empty() ? static_cast<DWORD>(deadline - now) : 20;
    if (!GetQueuedCompletionStatus(port, &message, &key, &detail, wait)) {
      for (auto it = unnamed.begin(); it != unnamed.end();) it = classify(*it) ? unnamed.erase(it) : std::next(it);
      continue;
    }
    const DWORD pid = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(detail));
    if (message == JOB_OBJECT_MSG_NEW_PROCESS && pid != process.dwProcessId) {
      running.insert(pid);
      if (!classify(pid)) unnamed.insert(pid);
    } else if (message == JOB_OBJECT_MSG_EXIT_PROCESS || message == JOB_OBJECT_MSG_ABNORMAL_EXIT_PROCESS) {
      running.erase(pid);
      unnamed.erase(pid);
    }
  }
  result.finished = running.empty();
  if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process.hProcess, &result.exitCode);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  CloseHandle(job);  // ends whatever is left
  CloseHandle(port);
  EXPECT_TRUE(result.finished) << "the launcher or what it started did not end in time";
  return result;
}

class LauncherRun : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = ScratchFolder();
    RemoveScratch();
    fs::create_directories(scratch_);
  }
  void TearDown() override { RemoveScratch(); }

  void RemoveScratch() { RemoveTree(L"\\\\?\\" + scratch_); }

  // A launcher folder below the scratch folder, with the launcher copied into it.
  std::wstring MakeLauncherFolder(const std::wstring& relative) {
    const std::wstring folder = FullPath(fs::path(scratch_) / relative);
    fs::create_directories(folder);
    fs::copy_file(REMOVER_EXE, fs::path(folder) / L"remover.exe");
    return folder;
  }

  RunResult Run(const std::wstring& launcherDir, const std::wstring& arguments = L"") {
    return RunRemover(launcherDir + L"\\remover.exe", arguments, scratch_);
  }

  std::wstring scratch_;
};

std::wstring Join(const std::vector<std::wstring>& names) {
  std::wstring text;
  for (const auto& n : names) {
    text += (text.empty() ? L"" : L", ") + n;
  }
  return text;
}

// The version folders below `dir` whose setup program was started, in the order given.
std::vector<std::wstring> StartedVersions(const std::wstring& dir, const std::vector<std::wstring>& versions) {
  std::vector<std::wstring> started;
  for (const std::wstring& version : versions) {
    if (ReadRecord(fs::path(dir) / version / L"Installer").present) {
      started.push_back(version);
    }
  }
  return started;
}

TEST_F(LauncherRun, StartsTheNewestVersionWhateverTheListingOrder) {
  const std::wstring dir = MakeLauncherFolder(L"Browser");
  const std::vector<std::wstring> versions = {L"10.0.0.1", L"9.0.0.1", L"30.1.1.1", L"1.2.3.4", L"2.0.0.0", L"9.10.0.2"};
  for (const std::wstring& version : versions) {
    PlaceSetup(fs::path(dir) / version, SetupKind::Program);
  }
  // Informational: whether this file system happens to list in name order.
  const std::vector<std::wstring> listed = ListingOrder(dir);
  std::vector<std::wstring> sorted = listed;
  std::sort(sorted.begin(), sorted.end());
  std::wcout << L"listing order: " << Join(listed) << (sorted == listed ? L" (sorted)" : L" (unsorted)")
             << std::endl;

  // Arguments given to the launcher change nothing.
  for (const std::wstring arguments : {L"", L" --foo \"bar baz\" /S 1.2.3.4"}) {
    SCOPED_TRACE(std::string(arguments.begin(), arguments.end()));
    const RunResult run = Run(dir, arguments);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.processesStarted, 1u);
    ASSERT_EQ(StartedVersions(dir, versions), std::vector<std::wstring>{L"30.1.1.1"});
    const fs::path installer = fs::path(dir) / L"30.1.1.1" / L"Installer";
    const Record record = ReadRecord(installer);
    EXPECT_EQ(record.commandLine, ExpectedCommandLine(dir, L"30.1.1.1"));
    EXPECT_EQ(record.currentFolder, scratch_);  // the launcher's own current folder
    fs::remove(installer / L"started.txt");
  }
}

TEST_F(LauncherRun, BrokenNewestFallsBackToTheNextNewestOnly) {
  const std::pair<const wchar_t*, SetupKind> cases[] = {
      {L"NoSetup", SetupKind::None}, {L"TextFile", SetupKind::TextFile}, {L"Folder", SetupKind::Folder}};
  for (const auto& [name, broken] : cases) {
    SCOPED_TRACE(fs::path(name).string());
    const std::wstring dir = MakeLauncherFolder(name);
    PlaceThreeVersions(dir, broken);

    const RunResult run = Run(dir);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.processesStarted, 1u);
    ASSERT_EQ(StartedVersions(dir, {L"1.0.0.1", L"1.0.0.2", L"1.0.0.3"}), std::vector<std::wstring>{L"1.0.0.2"});
    EXPECT_EQ(ReadRecord(fs::path(dir) / L"1.0.0.2" / L"Installer").commandLine, ExpectedCommandLine(dir, L"1.0.0.2"));
  }
}

TEST_F(LauncherRun, TenBeatsNineAndAnUnstartableNewestIsPassedOver) {
  const std::wstring dir = MakeLauncherFolder(L"Browser");
  PlaceSetup(fs::path(dir) / L"9.0.0.0", SetupKind::Program);
  PlaceSetup(fs::path(dir) / L"10.0.0.0", SetupKind::Program);
  const std::vector<std::wstring> versions = {L"9.0.0.0", L"10.0.0.0"};

  RunResult run = Run(dir);
  EXPECT_EQ(run.processesStarted, 1u);
  ASSERT_EQ(StartedVersions(dir, versions), std::vector<std::wstring>{L"10.0.0.0"});
  fs::remove(fs::path(dir) / L"10.0.0.0" / L"Installer" / L"started.txt");

  // 11.0.0.0 in a 242-character name: its setup program is there, but its path is longer than a
  // program can be started from.
  const std::wstring longest = L"11.0.0." + std::wstring(235, L'0');
  ASSERT_EQ(longest.size(), 242u);
  const std::wstring installer = L"\\\\?\\" + dir + L"\\" + longest + L"\\Installer";
  ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + dir + L"\\" + longest).c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(installer.c_str(), nullptr));
  ASSERT_TRUE(CopyFileW(FAKE_SETUP_EXE, (installer + L"\\setup.exe").c_str(), TRUE));

  run = Run(dir);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_EQ(run.processesStarted, 1u);
  EXPECT_EQ(StartedVersions(dir, versions), std::vector<std::wstring>{L"10.0.0.0"});
  EXPECT_EQ(GetFileAttributesW((installer + L"\\started.txt").c_str()), INVALID_FILE_ATTRIBUTES);
}

// An elevated launcher must not load a DLL planted beside it. Wine loads shcore.dll when a program
// imports the shell's path helpers, and a planted one before its own when told to prefer native
// copies: the control run shows the plant is taken where the program gives it the chance.
TEST_F(LauncherRun, ShcorePlantedBesideItIsNotLoaded) {
  const std::wstring dir = MakeLauncherFolder(L"Planted");
  PlaceSetup(fs::path(dir) / L"1.2.3.4", SetupKind::Program);
  fs::copy_file(PLANTED_SHCORE_DLL, fs::path(dir) / L"shcore.dll");
  fs::copy_file(SHELL_PATH_USER_EXE, fs::path(dir) / L"shell_path_user.exe");
  const fs::path marker = fs::path(dir) / L"shcore_loaded.txt";
  ASSERT_TRUE(SetEnvironmentVariableW(L"WINEDLLOVERRIDES", L"shcore=n,b"));

  RunRemover(dir + L"\\shell_path_user.exe", L"", scratch_);
  const bool controlLoadedIt = fs::exists(marker);
  fs::remove(marker);
  const RunResult run = Run(dir);
  SetEnvironmentVariableW(L"WINEDLLOVERRIDES", nullptr);

  ASSERT_TRUE(controlLoadedIt) << "the planted DLL is not loaded even by a program that imports shlwapi";
  EXPECT_EQ(run.processesStarted, 1u);
  EXPECT_TRUE(ReadRecord(fs::path(dir) / L"1.2.3.4" / L"Installer").present);
  EXPECT_FALSE(fs::exists(marker)) << "the launcher loaded the shcore.dll planted beside it";
}

TEST_F(LauncherRun, PathWithSpacesIsQuotedSoNoPrefixProgramRuns) {
  // Unquoted and without an application name, "<scratch>\Browser App\..." would first be
  // tried as "<scratch>\Browser.exe".
  const std::wstring dir = MakeLauncherFolder(L"Browser App\\Program Files");
  fs::copy_file(FAKE_SETUP_EXE, fs::path(scratch_) / L"Browser.exe");
  PlaceSetup(fs::path(dir) / L"1.2.3.4", SetupKind::Program);

  const RunResult run = Run(dir);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_EQ(run.processesStarted, 1u);
  const Record started = ReadRecord(fs::path(dir) / L"1.2.3.4" / L"Installer");
  ASSERT_TRUE(started.present);
  EXPECT_EQ(started.commandLine, ExpectedCommandLine(dir, L"1.2.3.4"));
  EXPECT_FALSE(ReadRecord(scratch_).present);
}

TEST_F(LauncherRun, NothingQualifyingStartsNothing) {
  const std::wstring empty = MakeLauncherFolder(L"Empty");
  const std::wstring lookalikes = MakeLauncherFolder(L"Lookalikes");
  for (const wchar_t* name : {L"1.2.3", L"10.0.1", L"ver1.2.3.4", L"1.2.3.4 old", L"1..2.3.4"}) {
    PlaceSetup(fs::path(lookalikes) / name, SetupKind::Program);
  }
  std::ofstream(fs::path(lookalikes) / L"9.9.9.9") << "a file named like a version";
  // Would be reached if "." passed the rule.
  PlaceSetup(lookalikes, SetupKind::Program);

  for (const std::wstring& dir : {empty, lookalikes}) {
    SCOPED_TRACE(fs::path(dir).string());
    const RunResult run = Run(dir);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.processesStarted, 0u);
  }
}

// Run by with_spare_drive.sh, which maps a free drive letter to an empty folder and names it in
// REMOVER_TEST_DRIVE.
TEST(LauncherInDriveRoot, RootOfDriveGivesADoubledBackslash) {
  wchar_t drive[8] = {};
  ASSERT_EQ(GetEnvironmentVariableW(L"REMOVER_TEST_DRIVE", drive, 8), 2u) << "no spare drive mapped";
  const std::wstring root = std::wstring(drive) + L"\\";
  fs::copy_file(REMOVER_EXE, root + L"remover.exe");
  PlaceSetup(root + L"1.2.3.4", SetupKind::Program);

  const RunResult run = RunRemover(root + L"remover.exe", L"", root);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_EQ(run.processesStarted, 1u);
  const Record started = ReadRecord(root + L"1.2.3.4\\Installer");
  ASSERT_TRUE(started.present);
  EXPECT_EQ(started.commandLine, L"\"" + std::wstring(drive) + L"\\\\1.2.3.4\\Installer\\setup.exe\" --uninstall --system-level");
}

}  // namespace
