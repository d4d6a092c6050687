#pragma once
// A skin as the checker and the previewer read it: a folder laid out like res/ (layout files at
// the top, images at the top or in images/, dark partners in images/dark/ or dark/), a flat folder
// as in the package, or the package's ZIP archive. Entries are the package's names (flat, the
// dark partners "dark/NAME"). A folder is read through the kit's
// FolderSkinSource, which opens no name that leads out of it; this adds the list of entries.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/core/ui/document_source.h"
#include "kit/core/ui/folder_skin_source.h"
#include "kit/core/zip_archive.h"

namespace skin_tools {

class SkinFiles : public kit::DocumentSource {
 public:
  // Opens path (a folder or a .zip file); null with error when it cannot be read at all.
  static std::unique_ptr<SkinFiles> Open(const std::wstring& path, std::string& error);

  // Entry names in package order (archive order, or sorted for a folder).
  const std::vector<std::wstring>& Entries() const { return entries_; }
  bool Has(const std::wstring& entry) const;
  // How a message names an entry: the file under the folder, or "archive(entry)".
  std::string DisplayName(const std::wstring& entry) const;
  bool IsArchive() const { return archive_ != nullptr; }

  kit::ReadResult Fetch(const std::wstring& name, std::string& out, std::string& error, size_t maxSize) override;

 private:
  std::wstring path_;
  std::vector<std::wstring> entries_;
  std::map<std::wstring, std::wstring> files_;  // folder: lower-case entry -> file path
  std::unique_ptr<kit::FolderSkinSource> folder_;
  std::string archiveBytes_;
  std::unique_ptr<kit::ZipArchive> archive_;
  std::unique_ptr<kit::ZipDocumentSource> archiveSource_;
};

// What changes when any file of a skin folder (or the package file) is added, removed or
// rewritten: names, sizes and modification times. Cheap enough to poll a few times a second.
std::string SkinSignature(const std::wstring& path);

// Whether a file name is one a skin packs (layout files and images); other files in a skin
// folder (notes, scripts) are not entries.
bool IsSkinFileName(const std::wstring& name);
std::wstring LowerAscii(std::wstring text);

}  // namespace skin_tools
