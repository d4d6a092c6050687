// What the wizard asks of the disk: drives, files, free space, and the folder browser.
#include <shlobj.h>

#include <vector>

#include "dialoglib/core/wizard_texts.h"
#include "installer_window.h"
#include "kit/win/system_library.h"

namespace dialoglib {

DriveKind InstallerWindow::KindOfDrive(wchar_t letter) {
  const wchar_t root[] = {letter, L':', L'\\', 0};
  switch (::GetDriveTypeW(root)) {
    case DRIVE_UNKNOWN:
    case DRIVE_NO_ROOT_DIR:
      return DriveKind::kMissing;
    case DRIVE_CDROM:
      return DriveKind::kCdRom;
    default:
      return DriveKind::kOther;
  }
}

bool InstallerWindow::IsFile(const std::wstring& path) {
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool InstallerWindow::FreeBytes(const std::wstring& drive, uint64_t* freeBytes) {
  ULARGE_INTEGER available{};
  if (!::GetDiskFreeSpaceExW(drive.c_str(), &available, nullptr, nullptr)) return false;
  *freeBytes = available.QuadPart;
  return true;
}

void InstallerWindow::BrowseInstallFolder() {
  std::vector<wchar_t> buffer(4096, L'\0');
  BROWSEINFOW info{};
  info.hwndOwner = nullptr;
  info.pidlRoot = nullptr;
  info.pszDisplayName = buffer.data();
  info.lpszTitle = kBrowseFolderTitle;
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
  auto browse = kit::SystemFunction<decltype(&::SHBrowseForFolderW)>(L"shell32.dll", "SHBrowseForFolderW");
  auto pathOf = kit::SystemFunction<decltype(&::SHGetPathFromIDListW)>(L"shell32.dll", "SHGetPathFromIDListW");
  if (browse == nullptr || pathOf == nullptr) {
    Apply(flow_.FolderChosen(std::wstring()));
    return;
  }
  // The picker has no owner, so the wizard stays enabled under it: nothing in it may act meanwhile.
  tree_.BeginModal();
  PIDLIST_ABSOLUTE item = browse(&info);
  if (StillAlive()) tree_.EndModal();
  if (item && !StillAlive()) {
    ::CoTaskMemFree(item);
    return;
  }
  // An item without a file-system path leaves the path box as it was rather than filling it
  // with a display name that is no path.
  bool hasPath = item && pathOf(item, buffer.data()) != FALSE;
  if (item) ::CoTaskMemFree(item);
  Apply(flow_.FolderChosen(hasPath ? std::wstring(buffer.data()) : std::wstring()));
}

}  // namespace dialoglib
