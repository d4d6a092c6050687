// Skin resource tables, and one window's fonts, default lists, images and texts.
#include "kit/core/ui/resources.h"

#include <cwctype>

namespace kit {

const FontDesc* FontTable::Find(int id) const {
  auto it = fonts_.find(id);
  return it == fonts_.end() ? nullptr : &it->second;
}

const std::wstring* DefaultListTable::Find(const std::wstring& name) const {
  auto it = lists_.find(name);
  return it == lists_.end() ? nullptr : &it->second;
}

// An empty file gives null. Otherwise each key is fetched (capped at kMaxImageBytes) and decoded
// only once, and a later call returns the cached result, found or not.
const DecodedImage* ImageTable::Find(const ImageKey& key) {
  if (key.file.empty()) return nullptr;
  auto it = images_.find(key);
  if (it != images_.end()) return it->second.get();
  std::string bytes, error;
  // Without a source the read counts as missing, and nothing is decoded.
  ReadResult read = source_ != nullptr ? source_->Fetch(key.file, bytes, error, kMaxImageBytes) : ReadResult::kMissing;
  std::unique_ptr<DecodedImage> image;
  if (read == ReadResult::kRead) {
    image = std::make_unique<DecodedImage>();
    // A failed decode drops the partly filled image, so a null is cached.
    if (!DecodeImage(bytes, *image, error, key.hasMask, key.mask, allocator_)) image.reset();
  }
  const DecodedImage* result = image.get();
  images_[key] = std::move(image);  // a failure is remembered as null
  return result;
}

namespace {

const FontDesc& SystemFont() {
  static const FontDesc font;  // systemDefault: the platform's GUI font
  return font;
}

}  // namespace

void WindowResources::AddFont(int id, const FontDesc& font, bool isDefault, bool shared) {
  // A rejected font leaves its id and the default unchanged; with no check set, every font is
  // accepted.
  if (fontCheck_ && !fontCheck_(font)) return;
  FontTable& table = shared ? sharedFonts_ : fonts_;
  table.Add(id, font);
  if (isDefault) table.SetDefault(font);
}

const FontDesc& WindowResources::DefaultFont() const {
  if (const FontDesc* font = fonts_.Default()) return *font;
  if (const FontDesc* font = sharedFonts_.Default()) return *font;
  return SystemFont();
}

const FontDesc& WindowResources::Font(int id) const {
  if (id >= 0) {
    if (const FontDesc* font = fonts_.Find(id)) return *font;
    if (const FontDesc* font = sharedFonts_.Find(id)) return *font;
  }
  return DefaultFont();
}

void WindowResources::AddDefaultList(const std::wstring& name, const std::wstring& list, bool shared) {
  (shared ? sharedDefaults_ : defaults_).Add(name, list);
}

const std::wstring* WindowResources::DefaultList(const std::wstring& name) const {
  if (const std::wstring* list = defaults_.Find(name)) return list;
  return sharedDefaults_.Find(name);
}

const DecodedImage* WindowResources::Image(const ImageString& image) const {
  // Only the low 24 bits of the mask form the key, so 0xFF00FF00 and 0x0000FF00 share one image;
  // without a mask, the key's mask is 0.
  return images_.Find(ImageKey{image.file, image.hasMask, image.hasMask ? image.mask & 0xFFFFFFu : 0u});
}

std::vector<ImageFileChoice> ImageFilesFor(const std::wstring& file, bool aboveOne, bool dark) {
  std::vector<ImageFileChoice> light;
  if (aboveOne) {
    const size_t dot = file.rfind(L'.');
    const size_t slash = file.find_last_of(L"\\/");
    if (dot != std::wstring::npos && dot > 0 && (slash == std::wstring::npos || dot > slash + 1)) {
      light.push_back({file.substr(0, dot) + L"@2x" + file.substr(dot), 2});
    }
  }
  light.push_back({file, 1});
  if (!dark) return light;
  std::vector<ImageFileChoice> choices;
  // With both flags the order is dark 2x, dark 1x, light 2x, light 1x, each keeping its factor.
  for (const ImageFileChoice& choice : light) choices.push_back({DarkPartnerName(choice.file), choice.factor});
  choices.insert(choices.end(), light.begin(), light.end());
  return choices;
}

const DecodedImage* WindowResources::ScaledImage(const ImageString& image, bool aboveOne, int& factor,
                                                 bool dark) const {
  // factor stays 1 whenever nothing is found.
  factor = 1;
  if (image.file.empty()) return nullptr;
  for (const ImageFileChoice& choice : ImageFilesFor(image.file, aboveOne, dark)) {
    ImageString candidate = image;
    candidate.file = choice.file;
    if (const DecodedImage* found = Image(candidate)) {
      factor = choice.factor;
      return found;
    }
  }
  return nullptr;
}

std::wstring WindowResources::ExpandTexts(const std::wstring& text) const {
  if (text.find(L"%{") == std::wstring::npos) return text;
  const auto& texts = texts_;
  std::wstring out;
  size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 2, L"%{") == 0) {
      size_t j = i + 2;
      while (j < text.size() && text[j] >= L'0' && text[j] <= L'9') ++j;
      // A token needs 1 to 9 digits then "}", which keeps stoi within int. With text 12 registered
      // as "OK", "%{12}" becomes "OK"; "%{}", "%{x}" or an unregistered number is copied
      // unchanged.
      if (j > i + 2 && j < text.size() && text[j] == L'}' && j - i - 2 <= 9) {
        int id = std::stoi(std::wstring(text, i + 2, j - i - 2));
        auto it = texts.find(id);
        if (it != texts.end()) {
          out += it->second;
          i = j + 1;
          continue;
        }
      }
    }
    // A failed match copies just the "%", and scanning continues at the next character.
    out += text[i++];
  }
  return out;
}

}  // namespace kit
