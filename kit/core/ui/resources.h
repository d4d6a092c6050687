#pragma once
// Skin resources as data: fonts by id, default attribute lists by element name, decoded images
// by file name, texts by number; and the resources of one window made of them.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/core/font_desc.h"
#include "kit/core/image.h"
#include "kit/core/image_string.h"
#include "kit/core/ui/dark_variant.h"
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

// One file to try for an image, and the image pixels per design unit it holds (1 or 2).
struct ImageFileChoice {
  std::wstring file;
  int factor = 1;
};
// The files that may show an image file, best first: above scale 1 its 2x file before it; in
// dark mode its dark partners before the light files, the dark 1x before the light 2x (the right
// colours, enlarged, rather than the wrong ones sharp). The first the skin holds is drawn. Every
// loader (painting, and any decoding ahead of it) picks through this one list.
std::vector<ImageFileChoice> ImageFilesFor(const std::wstring& file, bool aboveOne, bool dark);

// What one window's skin registered: fonts and default lists (its own, and those the skin marks
// shared, which its own of the same name or id win over), images decoded once, and the texts of
// MultiLanguage elements.
class WindowResources {
 public:
  // A font the platform cannot create is not registered (see SetFontCheck).
  void SetFontCheck(std::function<bool(const FontDesc&)> check) { fontCheck_ = std::move(check); }
  // Where images are looked up (the skin archive, or the resource folder), and where decoded
  // pixels are written.
  void SetImageSource(DocumentSource* source) { images_.SetSource(source); }
  void SetPixelAllocator(PixelAllocator allocator) { images_.SetPixelAllocator(std::move(allocator)); }

  // A font that cannot be created is not registered: its id, and the default, stay as they were.
  void AddFont(int id, const FontDesc& font, bool isDefault, bool shared);
  const FontDesc& Font(int id) const;  // -1 and unknown ids: the default font
  const FontDesc& DefaultFont() const;
  void AddDefaultList(const std::wstring& name, const std::wstring& list, bool shared);
  const std::wstring* DefaultList(const std::wstring& name) const;
  // The decoded image an image string names, with its mask colour applied (the colour alone:
  // masks that differ only in alpha are one image). Decoded on first use, hence mutable.
  const DecodedImage* Image(const ImageString& image) const;
  const DecodedImage* Image(const std::wstring& file) const { return images_.Find(ImageKey{file}); }
  // The image to draw: the first of ImageFilesFor that the skin has (above scale 1 the 2x file,
  // "name@2x.png" beside "name.png"; in dark mode the dark partners first), so only the set in use
  // is decoded. factor receives the image pixels per design unit of the image returned (1 or 2).
  const DecodedImage* ScaledImage(const ImageString& image, bool aboveOne, int& factor, bool dark = false) const;
  // dark.xml's colours (empty for a skin without one).
  void SetDarkColors(DarkColors colors) { darkColors_ = std::move(colors); }
  const DarkColors& Dark() const { return darkColors_; }
  void SetText(int id, const std::wstring& text) { texts_[id] = text; }
  // Replaces every %{N} whose number has a registered text.
  std::wstring ExpandTexts(const std::wstring& text) const;

 private:
  std::function<bool(const FontDesc&)> fontCheck_;
  FontTable fonts_, sharedFonts_;
  DefaultListTable defaults_, sharedDefaults_;
  mutable ImageTable images_;
  std::map<int, std::wstring> texts_;
  DarkColors darkColors_;
};

}  // namespace kit
