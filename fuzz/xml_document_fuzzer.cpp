// Parses the input as a layout document, and checks that UTF-8 decoding is stable: re-encoding
// what was decoded and decoding it again gives the same wide text. A document that fails has a
// description of its mistake: one line, at a place inside the document.
#include <cstdlib>
#include <string>

#include "kit/core/xml_document.h"

namespace {

size_t CountElements(const kit::XmlElement& element, int depth) {
  if (depth > kit::kMaxXmlDepth || element.attributes.size() > 64) abort();
  size_t count = 1;
  for (const kit::XmlElement& child : element.children) count += CountElements(child, depth + 1);
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  kit::XmlElement root;
  std::string error;
  kit::XmlPosition at;
  kit::XmlMistake mistake;
  if (kit::ParseXmlDocument(text, root, error, at, mistake)) {
    CountElements(root, 1);
    if (!error.empty() || !mistake.message.empty()) abort();
  } else if (error.empty() || mistake.message.empty() || mistake.message.find('\n') != std::string::npos ||
             mistake.at.line < 1 || mistake.at.column < 1 || mistake.at.line > at.line ||
             (mistake.at.line == at.line && mistake.at.column > at.column)) {
    abort();
  }
  std::wstring wide = kit::Utf8ToWide(text);
  if (kit::Utf8ToWide(kit::WideToUtf8(wide)) != wide) abort();
  return 0;
}
