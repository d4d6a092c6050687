#pragma once
// The XML subset of the layout files: UTF-8 with an optional byte-order mark, declarations and
// comments skipped, double-quoted attribute values, the five entity references, the first 64
// attributes of an element. Text content is read and dropped.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

struct XmlAttribute {
  std::wstring name;
  std::wstring value;
};

struct XmlElement {
  std::wstring name;
  std::vector<XmlAttribute> attributes;  // in document order, at most 64
  std::vector<XmlElement> children;       // child elements in document order

  // Case-sensitive lookup; null when absent.
  const std::wstring* Attribute(std::wstring_view attributeName) const;
};

// Parses a whole document. On failure returns false and sets error to the reason followed by
// up to 49 characters of the text where parsing stopped (e.g. "Expected start tag at: ...").
bool ParseXmlDocument(std::string_view utf8, XmlElement& root, std::string& error);

// UTF-8 to UTF-16 (on Windows) / UTF-32 (natively) wide text; invalid sequences become U+FFFD.
std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);

}  // namespace kit
