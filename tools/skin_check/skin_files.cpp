// Finding a skin's layout files and images in a folder or package.
#include "skin_files.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <system_error>

#include "kit/core/ui/dark_variant.h"
#include "kit/core/utf8.h"

namespace skin_tools {
namespace fs = std::filesystem;

std::wstring LowerAscii(std::wstring text) {
  for (wchar_t& c : text) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  return text;
}

bool IsSkinFileName(const std::wstring& name) {
  const std::wstring lower = LowerAscii(name);
  for (const wchar_t* ext : {L".xml", L".png", L".jpg", L".jpeg", L".bmp", L".gif"}) {
    const size_t n = std::char_traits<wchar_t>::length(ext);
    if (lower.size() > n && lower.compare(lower.size() - n, n, ext) == 0) return true;
  }
  return false;
}

std::string SkinSignature(const std::wstring& path) {
  std::string signature;
  std::error_code ec;
  // Modification times may count whole seconds (the C runtime's stat on Windows), and an edit
  // may keep a file's size: layout files, which are small, are told apart by their contents too.
  auto add = [&](const fs::path& file) {
    const auto size = fs::file_size(file, ec);
    const auto time = fs::last_write_time(file, ec).time_since_epoch().count();
    signature += file.u8string() + "|" + std::to_string(size) + "|" + std::to_string(time);
    std::string bytes, error;
    if (LowerAscii(file.extension().wstring()) == L".xml" && kit::ReadFileBytes(file.wstring(), bytes, error)) {
      signature += "|" + std::to_string(std::hash<std::string>()(bytes));
    }
    signature += "\n";
  };
  const fs::path root(path);
  if (!fs::is_directory(root, ec)) {
    add(root);
    return signature;
  }
  for (const fs::path& folder : {root, root / "images", root / "dark", root / "images" / "dark"}) {
    std::vector<fs::path> files;
    for (const auto& item : fs::directory_iterator(folder, ec)) {
      if (item.is_regular_file(ec) && IsSkinFileName(item.path().filename().wstring())) files.push_back(item.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) add(file);
  }
  return signature;
}

std::unique_ptr<SkinFiles> SkinFiles::Open(const std::wstring& path, std::string& error) {
  auto skin = std::unique_ptr<SkinFiles>(new SkinFiles);
  skin->path_ = path;
  std::error_code ec;
  const fs::path root(path);
  if (fs::is_directory(root, ec)) {
    // The top first, then images/: a name at the top wins. The dark partners likewise, from
    // dark/ or images/dark/, as the package's "dark/" entries.
    const std::pair<fs::path, std::wstring> folders[] = {
        {root, L""}, {root / "images", L""}, {root / "dark", kit::kDarkImageFolder},
        {root / "images" / "dark", kit::kDarkImageFolder}};
    for (const auto& [folder, prefix] : folders) {
      // A folder the skin does not have is no error (images/dark/ without images/, say, which
      // Windows reports as a path rather than a file not found).
      std::error_code absent;
      if (!fs::is_directory(folder, absent)) continue;
      std::vector<std::wstring> found;
      for (const auto& item : fs::directory_iterator(folder, ec)) {
        if (!item.is_regular_file(ec)) continue;
        const std::wstring name = prefix + item.path().filename().wstring();
        if (!IsSkinFileName(name)) continue;
        if (skin->files_.emplace(LowerAscii(name), item.path().wstring()).second) found.push_back(name);
      }
      std::sort(found.begin(), found.end());
      skin->entries_.insert(skin->entries_.end(), found.begin(), found.end());
    }
    if (ec) {
      error = "cannot list the folder: " + ec.message();
      return nullptr;
    }
    skin->folder_ = std::make_unique<kit::FolderSkinSource>(path);
    return skin;
  }
  if (kit::ReadFile(path, skin->archiveBytes_, error, SIZE_MAX) != kit::ReadResult::kRead) {
    if (error == "Error opening file") error = "no such folder or file";
    return nullptr;
  }
  skin->archive_ = kit::ZipArchive::Open(reinterpret_cast<const uint8_t*>(skin->archiveBytes_.data()),
                                         skin->archiveBytes_.size(), error);
  if (!skin->archive_) return nullptr;
  for (const kit::ZipEntryInfo& entry : skin->archive_->Entries()) skin->entries_.push_back(kit::Utf8ToWide(entry.name));
  skin->archiveSource_ = std::make_unique<kit::ZipDocumentSource>(skin->archive_.get());
  return skin;
}

bool SkinFiles::Has(const std::wstring& entry) const {
  if (archive_) return archive_->Contains(entry);
  return files_.count(LowerAscii(entry)) != 0;
}

std::string SkinFiles::DisplayName(const std::wstring& entry) const {
  if (archive_) return kit::WideToUtf8(path_) + "(" + kit::WideToUtf8(entry) + ")";
  auto it = files_.find(LowerAscii(entry));
  if (it == files_.end()) return kit::WideToUtf8((fs::path(path_) / entry).wstring());
  return kit::WideToUtf8(it->second);
}

kit::ReadResult SkinFiles::Fetch(const std::wstring& name, std::string& out, std::string& error, size_t maxSize) {
  return archiveSource_ ? archiveSource_->Fetch(name, out, error, maxSize) : folder_->Fetch(name, out, error, maxSize);
}

}  // namespace skin_tools
