// Reads the input with every value syntax: attribute lists, integers, colours, rectangles, pairs.
#include <cstdlib>

#include "kit/core/values.h"
#include "kit/core/xml_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::wstring text = kit::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto& pair : kit::ParseAttributeList(text)) {
    // A name never holds "=" and a value never holds the quote that ends it.
    if (pair.first.find(L'=') != std::wstring::npos || pair.second.find(L'"') != std::wstring::npos) abort();
  }
  kit::ParseInt(text);
  kit::ParseColor(text);
  kit::ParseColor(text, true);
  kit::ParseRect(text);
  kit::ParseSize(text);
  kit::ParseBoolIgnoreCase(text);
  return 0;
}
