// Parses the input as an image string.
#include <cstdlib>

#include "kit/core/image_string.h"
#include "kit/core/xml_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::wstring text = kit::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(data), size));
  kit::ImageString image = kit::ParseImageString(text);
  // Without a quote there is no pair, so the whole text is the file name; with pairs the file
  // name is a quoted value and holds no quote.
  if (text.find(L'\'') == std::wstring::npos) {
    if (image.file != text) abort();
  } else if (image.file != text && image.file.find(L'\'') != std::wstring::npos) {
    abort();
  }
  return 0;
}
