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

const DecodedImage* ImageTable::Find(const ImageKey& key) {
  if (key.file.empty()) return nullptr;
  auto it = images_.find(key);
  if (it != images_.end()) return it->second.get();
  std::string bytes, error;
  ReadResult read = source_ != nullptr ? source_->Fetch(key.file, bytes, error, kMaxImageBytes) : ReadResult::kMissing;
  std::unique_ptr<DecodedImage> image;
  if (read == ReadResult::kRead) {
    image = std::make_unique<DecodedImage>();
    if (!DecodeImage(bytes, *image, error, key.hasMask, key.mask, allocator_)) image.reset();
  }
  const DecodedImage* result = image.get();
  images_[key] = std::move(image);  // a failure is remembered as null
  return result;
}

SharedResources& SharedResources::Get() {
  static SharedResources shared;
  return shared;
}

std::wstring ExpandTexts(const std::wstring& text) {
  if (text.find(L"%{") == std::wstring::npos) return text;
  const auto& texts = SharedResources::Get().texts;
  std::wstring out;
  size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 2, L"%{") == 0) {
      size_t j = i + 2;
      while (j < text.size() && text[j] >= L'0' && text[j] <= L'9') ++j;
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
    out += text[i++];
  }
  return out;
}

}  // namespace kit
