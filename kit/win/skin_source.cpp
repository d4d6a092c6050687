// The sources of a window's skin: "xml" resources, the archive in a module resource or a file, or a folder.
#include "kit/win/skin_source.h"

#include "kit/win/native_window.h"

#include "kit/core/ui/folder_skin_source.h"

namespace kit {

ReadResult XmlResourceSource::Fetch(const std::wstring& name, std::string& out, std::string& error,
                                    size_t maxSize) {
  int id = _wtoi(name.c_str());
  HRSRC info = ::FindResourceW(module_, MAKEINTRESOURCEW(id), L"xml");
  HGLOBAL handle = info != nullptr ? ::LoadResource(module_, info) : nullptr;
  const void* data = handle != nullptr ? ::LockResource(handle) : nullptr;
  if (data == nullptr) {
    error = "Error opening file";
    return ReadResult::kMissing;
  }
  DWORD size = ::SizeofResource(module_, info);
  if (size == 0) {
    error = "File is empty";
    return ReadResult::kFailed;
  }
  if (size > maxSize) {
    error = "File too large";
    return ReadResult::kFailed;
  }
  out.assign(static_cast<const char*>(data), size);
  return ReadResult::kRead;
}

bool SkinSource::Open(const SkinRequest& request) {
  std::string error;
  switch (request.kind) {
    case kResourceZipResource: {
      HRSRC info = ::FindResourceW(request.module, MAKEINTRESOURCEW(request.resourceId), L"ZIPRES");
      HGLOBAL handle = info != nullptr ? ::LoadResource(request.module, info) : nullptr;
      const void* data = handle != nullptr ? ::LockResource(handle) : nullptr;
      DWORD size = info != nullptr ? ::SizeofResource(request.module, info) : 0;
      if (data == nullptr || size == 0) return false;
      // The resource of the module holding this code lives as long as the window and is read in
      // place (a copy would be private memory of the host); another module's could be unloaded
      // first, so it is copied. Each window opens the archive its own request names.
      const auto* bytes = static_cast<const uint8_t*>(data);
      if (request.module != ToolkitModule()) {
        zipBytes_.assign(static_cast<const char*>(data), size);
        bytes = reinterpret_cast<const uint8_t*>(zipBytes_.data());
      }
      zip_ = ZipArchive::Open(bytes, size, error);
      if (!zip_) return false;
      documents_ = std::make_unique<ZipDocumentSource>(zip_.get());
      images_ = documents_.get();
      return true;
    }
    case kResourceZip: {
      if (!ReadFileBytes(request.resourcePath + request.zipFileName, zipBytes_, error, SIZE_MAX)) return false;
      zip_ = ZipArchive::Open(reinterpret_cast<const uint8_t*>(zipBytes_.data()), zipBytes_.size(), error);
      if (!zip_) return false;
      documents_ = std::make_unique<ZipDocumentSource>(zip_.get());
      images_ = documents_.get();
      return true;
    }
    case kResourceXml:
      documents_ = std::make_unique<XmlResourceSource>(request.module);
      images_ = nullptr;
      return true;
    default:
      Open(std::make_unique<FolderSkinSource>(request.resourcePath));
      return true;
  }
}

void SkinSource::Open(std::unique_ptr<DocumentSource> source) {
  documents_ = std::move(source);
  images_ = documents_.get();
}

std::wstring DefaultResourcePath(HMODULE module, const std::wstring& skinFolder) {
  wchar_t buffer[MAX_PATH * 4];
  DWORD length = ::GetModuleFileNameW(module, buffer, static_cast<DWORD>(std::size(buffer)));
  std::wstring path(buffer, length < std::size(buffer) ? length : 0);
  size_t slash = path.find_last_of(L"\\/");
  path = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
  path += skinFolder;
  if (path.empty() || (path.back() != L'\\')) path += L'\\';
  return path;
}

}  // namespace kit
