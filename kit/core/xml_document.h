#pragma once
// The XML subset of the layout files: UTF-8 with an optional byte-order mark, declarations and
// comments skipped, double-quoted attribute values, the five entity references, the first 64
// attributes of an element. Text content is read and dropped.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "utf8.h"  // Utf8ToWide, WideToUtf8

namespace kit {

// Where something starts in a document: line and column from 1, columns counting characters
// (a byte-order mark is not one); 0 when unknown.
struct XmlPosition {
  int line = 0;
  int column = 0;
};

struct XmlAttribute {
  std::wstring name;
  std::wstring value;
  XmlPosition at;  // of the name
};

struct XmlElement {
  std::wstring name;
  std::vector<XmlAttribute> attributes;  // in document order, at most 64
  std::vector<XmlElement> children;       // child elements in document order
  XmlPosition at;                          // of the "<" of the start tag

  // Case-sensitive lookup; null when absent.
  const std::wstring* Attribute(std::wstring_view attributeName) const;
};

// Parses a whole document. On failure returns false and sets error to the reason followed by
// up to 49 characters of the text where parsing stopped (e.g. "Expected start tag at: ...").
bool ParseXmlDocument(std::string_view utf8, XmlElement& root, std::string& error);
// The same, also telling where parsing stopped on failure (for tools that point at the place).
bool ParseXmlDocument(std::string_view utf8, XmlElement& root, std::string& error, XmlPosition& errorAt);

// What is wrong with a document that does not parse, for the person who wrote it: one line in
// plain words, at the place where the mistake starts (the quote or the start tag left open)
// rather than where reading stopped, naming tags and attributes instead of quoting the text.
struct XmlMistake {
  std::string message;
  XmlPosition at;
};
// The same again, also describing the mistake on failure.
bool ParseXmlDocument(std::string_view utf8, XmlElement& root, std::string& error, XmlPosition& errorAt,
                      XmlMistake& mistake);

// Where the character at offset of attribute's value (as read, entity references decoded)
// stands in the document it was read from, for tools that point into a value: a default list
// written with "&quot;" for its quotes, say. The attribute's own position when the document does
// not hold it there.
XmlPosition PositionInValue(std::string_view utf8, const XmlAttribute& attribute, size_t offset);

// Deepest element nesting accepted (the root is level 1); deeper documents fail with
// "Elements nested too deeply", so a hostile document cannot exhaust the stack.
constexpr int kMaxXmlDepth = 256;

}  // namespace kit
