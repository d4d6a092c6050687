#pragma once
// Skin resources as data: fonts by id, default attribute lists by element name, decoded images
// by file name, texts by number; and the process-wide share of them.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kit/core/appearance.h"
#include "kit/core/font_desc.h"
#include "kit/core/image.h"
#include "kit/core/zip_archive.h"
#include "kit/core/ui/document_source.h"

namespace kit {

// Face names longer than this are cut.
constexpr size_t kMaxFontFace = 31;

class FontTable {
 public:
  // A later font with the same id replaces the earlier one.
  void Add(int id, const FontDesc& font) { fonts_[id] = font; }
  const FontDesc* Find(int id) const;
  void SetDefault(const FontDesc& font) { default_ = font; hasDefault_ = true; }
  const FontDesc* Default() const { return hasDefault_ ? &default_ : nullptr; }
  void Clear() { fonts_.clear(); hasDefault_ = false; }

 private:
  std::map<int, FontDesc> fonts_;
  FontDesc default_;
  bool hasDefault_ = false;
};

class DefaultListTable {
 public:
  void Add(const std::wstring& name, const std::wstring& list) { lists_[name] = list; }
  const std::wstring* Find(const std::wstring& name) const;
  void Clear() { lists_.clear(); }

 private:
  std::map<std::wstring, std::wstring> lists_;
};

// Which decoded image: the file, and the mask colour applied while decoding it, if any. One file
// drawn with and without a mask (or with two masks) is two images.
struct ImageKey {
  std::wstring file;
  bool hasMask = false;
  uint32_t mask = 0;
  bool operator<(const ImageKey& o) const {
    if (file != o.file) return file < o.file;
    if (hasMask != o.hasMask) return hasMask < o.hasMask;
    return hasMask && mask < o.mask;
  }
};

// Largest image file read.
constexpr size_t kMaxImageBytes = 64u * 1024u * 1024u;

// Images decoded once per window; a key that failed stays failed.
class ImageTable {
 public:
  // source may be null: then no image is found.
  void SetSource(DocumentSource* source) { source_ = source; }
  // Where decoded pixels are written: memory the platform draws from, when it offers some.
  void SetPixelAllocator(PixelAllocator allocator) { allocator_ = std::move(allocator); }
  // The file is looked up in the source and nowhere else: a skin packed into a module never
  // opens files, and a folder skin only those under its folder. A failure draws nothing.
  const DecodedImage* Find(const ImageKey& key);
  void Clear() { images_.clear(); }

 private:
  DocumentSource* source_ = nullptr;
  PixelAllocator allocator_;
  std::map<ImageKey, std::unique_ptr<DecodedImage>> images_;
};

// State kept for the whole process: the resource folder, the skin archive in memory with the
// buffer it lives in, shared fonts and default lists, the texts of MultiLanguage elements, and
// the appearance a test forces on windows in place of the system's.
struct SharedResources {
  std::wstring resourcePath;
  std::string archiveBuffer;  // empty when the archive is read in place from its module
  std::unique_ptr<ZipArchive> archive;
  FontTable fonts;
  DefaultListTable defaults;
  std::map<int, std::wstring> texts;
  void* instance = nullptr;  // the module that holds the skin resources (HINSTANCE on Windows)
  std::optional<Appearance> forcedAppearance;

  static SharedResources& Get();
};

// Replaces every %{N} whose number has a registered text.
std::wstring ExpandTexts(const std::wstring& text);

}  // namespace kit
