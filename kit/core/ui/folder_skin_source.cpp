// Documents and images of a skin laid out in a folder.
#include "kit/core/ui/folder_skin_source.h"

#include "kit/core/ui/skin_file_name.h"

namespace kit {

namespace {

#ifdef _WIN32
constexpr wchar_t kSeparator = L'\\';
#else
constexpr wchar_t kSeparator = L'/';
#endif

// Both separators count, so a folder given with '/' on Windows is not given a second separator.
bool EndsInSeparator(const std::wstring& path) {
  return !path.empty() && (path.back() == L'/' || path.back() == L'\\');
}

}  // namespace

FolderSkinSource::FolderSkinSource(std::wstring folder) : folder_(std::move(folder)) {
  if (!EndsInSeparator(folder_)) folder_ += kSeparator;
}

ReadResult FolderSkinSource::Fetch(const std::wstring& name, std::string& out, std::string& error, size_t maxSize) {
  // A rejected name fails before any path is built or opened.
  if (!CheckSkinFileName(name, error)) return ReadResult::kFailed;
  std::wstring relative = name;
#ifndef _WIN32
  // Backslashes in names become '/', so "icons\a.png" opens <folder>/icons/a.png as it would on
  // Windows.
  for (wchar_t& c : relative) {
    if (c == L'\\') c = kSeparator;
  }
#endif
  ReadResult read = ReadFile(folder_ + relative, out, error, maxSize);
  // Only a missing file is looked for again under images/. A file that exists but cannot be read,
  // is empty or is too large reports its error as it is.
  if (read != ReadResult::kMissing) return read;
  return ReadFile(folder_ + L"images" + kSeparator + relative, out, error, maxSize);
}

}  // namespace kit
