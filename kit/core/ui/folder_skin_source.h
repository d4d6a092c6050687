#pragma once
// A skin laid out in a folder rather than packed: its documents and images are files under one
// folder, images also under its "images" subfolder (as in the skin's sources). Only skin
// designer tools and the kit's own resource-path kinds read skins this way; a skin packed into a
// module never looks on disk.
#include <string>

#include "kit/core/ui/document_source.h"

namespace kit {

class FolderSkinSource : public DocumentSource {
 public:
  // A separator is added when folder does not end in one.
  explicit FolderSkinSource(std::wstring folder);
  // Names are checked to stay inside the folder (CheckSkinFileName); a rejected name fails with
  // the reason and nothing is opened.
  ReadResult Fetch(const std::wstring& name, std::string& out, std::string& error, size_t maxSize) override;
  const std::wstring& Folder() const { return folder_; }

 private:
  std::wstring folder_;
};

}  // namespace kit
