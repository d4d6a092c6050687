// The XML reader of layout files.
#include "kit/core/xml_document.h"

#include <algorithm>

namespace kit {
namespace {

constexpr size_t kMaxAttributes = 64;
constexpr size_t kErrorContextChars = 49;

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

bool IsNameChar(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' ||
         c == L':';
}

// Replaces the five predefined entity references; any other ampersand stays as written.
std::wstring DecodeEntities(std::wstring_view text) {
  static const struct {
    std::wstring_view reference;
    wchar_t character;
  } kEntities[] = {{L"&amp;", L'&'}, {L"&lt;", L'<'}, {L"&gt;", L'>'}, {L"&quot;", L'"'}, {L"&apos;", L'\''}};
  std::wstring out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&') {
      bool replaced = false;
      for (const auto& entity : kEntities) {
        if (text.compare(i, entity.reference.size(), entity.reference) == 0) {
          out.push_back(entity.character);
          i += entity.reference.size() - 1;
          replaced = true;
          break;
        }
      }
      if (replaced) continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

class Parser {
 public:
  explicit Parser(std::wstring_view text) : text_(text) {}

  bool ParseDocument(XmlElement& root) {
    if (!SkipMarkup()) return false;
    if (AtEnd() || text_[pos_] != L'<') return Fail("Expected start tag");
    // Whatever follows the root element is ignored.
    return ParseElement(root, 1);
  }

  const std::string& Error() const { return error_; }
  XmlPosition ErrorPosition() { return PositionOf(errorPos_); }

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  bool LookingAt(std::wstring_view s) const { return text_.compare(pos_, s.size(), s) == 0; }

  void SkipBlanks() {
    while (!AtEnd() && IsBlank(text_[pos_])) ++pos_;
  }

  bool Fail(const char* reason) {
    error_ = reason;
    errorPos_ = pos_;
    size_t count = std::min(kErrorContextChars, text_.size() - pos_);
    // Never cut a UTF-16 surrogate pair in half.
    if (sizeof(wchar_t) == 2 && count > 0 && count < text_.size() - pos_) {
      wchar_t last = text_[pos_ + count - 1];
      if (last >= 0xD800 && last <= 0xDBFF) --count;
    }
    if (count > 0) error_ += " at: " + WideToUtf8(text_.substr(pos_, count));
    return false;
  }

  // Skips blanks, declarations "<?...?>" and comments "<!...->" wherever an element could start.
  // A comment ends at the first "->", even without a second dash before it. An unterminated one
  // runs to the end of the document.
  bool SkipMarkup() {
    for (;;) {
      SkipBlanks();
      if (LookingAt(L"<?")) {
        size_t end = text_.find(L"?>", pos_ + 2);
        pos_ = end == std::wstring_view::npos ? text_.size() : end + 2;
      } else if (LookingAt(L"<!")) {
        size_t end = text_.find(L"->", pos_ + 2);
        pos_ = end == std::wstring_view::npos ? text_.size() : end + 2;
      } else {
        return true;
      }
    }
  }

  std::wstring_view ReadName() {
    size_t start = pos_;
    while (!AtEnd() && IsNameChar(text_[pos_])) ++pos_;
    return text_.substr(start, pos_ - start);
  }

  // At "<" of a start tag.
  bool ParseElement(XmlElement& element, int depth) {
    if (depth > kMaxXmlDepth) return Fail("Elements nested too deeply");
    element.at = PositionOf(pos_);
    ++pos_;
    std::wstring_view name = ReadName();
    if (AtEnd()) return Fail("Error parsing element name");
    element.name.assign(name);
    SkipBlanks();
    if (!ParseAttributes(element)) return false;
    if (AtEnd()) return Fail("Expected start-tag closing");
    if (text_[pos_] == L'/') {
      ++pos_;
      if (AtEnd() || text_[pos_] != L'>') return Fail("Expected start-tag closing");
      ++pos_;
      return true;
    }
    if (text_[pos_] != L'>') return Fail("Expected start-tag closing");
    ++pos_;

    // Character content directly after the start tag is read and dropped.
    size_t textEnd = text_.find(L'<', pos_);
    if (textEnd == std::wstring_view::npos) {
      pos_ = text_.size();
      return Fail("Expected end-tag start");
    }
    pos_ = textEnd;

    for (;;) {
      if (!SkipMarkup()) return false;
      if (AtEnd()) return Fail("Expected end-tag start");
      if (text_[pos_] != L'<') return Fail("Expected start tag");
      if (LookingAt(L"</")) return ParseClosingTag(name);
      element.children.emplace_back();
      if (!ParseElement(element.children.back(), depth + 1)) return false;
    }
  }

  // At "</": the closing name must match the opening name over the opening name's length, then
  // optional blanks and ">".
  bool ParseClosingTag(std::wstring_view openingName) {
    pos_ += 2;
    if (text_.compare(pos_, openingName.size(), openingName) != 0) return Fail("Unmatched closing tag");
    pos_ += openingName.size();
    SkipBlanks();
    if (AtEnd() || text_[pos_] != L'>') return Fail("Unmatched closing tag");
    ++pos_;
    return true;
  }

  bool ParseAttributes(XmlElement& element) {
    while (!AtEnd() && text_[pos_] != L'>' && text_[pos_] != L'/') {
      const size_t nameStart = pos_;
      std::wstring_view name = ReadName();
      SkipBlanks();
      if (AtEnd() || text_[pos_] != L'=') return Fail("Error while parsing attributes");
      ++pos_;
      SkipBlanks();
      if (AtEnd() || text_[pos_] != L'"') return Fail("Expected attribute value");
      ++pos_;
      size_t end = text_.find(L'"', pos_);
      if (end == std::wstring_view::npos) {
        pos_ = text_.size();
        return Fail("Error while parsing attribute string");
      }
      if (element.attributes.size() < kMaxAttributes) {
        element.attributes.push_back(
            XmlAttribute{std::wstring(name), DecodeEntities(text_.substr(pos_, end - pos_)), PositionOf(nameStart)});
      }
      pos_ = end + 1;
      SkipBlanks();
    }
    return true;
  }

  // Line and column of a place in the text. Places are asked for in document order, so the
  // count goes on from the last place asked for instead of starting over.
  XmlPosition PositionOf(size_t at) {
    if (at < counted_) {
      counted_ = 0;
      counter_ = XmlPosition{1, 1};
    }
    for (; counted_ < at && counted_ < text_.size(); ++counted_) {
      wchar_t c = text_[counted_];
      if (c == L'\n') {
        ++counter_.line;
        counter_.column = 1;
      } else if (!(sizeof(wchar_t) == 2 && c >= 0xDC00 && c <= 0xDFFF)) {
        ++counter_.column;  // the second half of a surrogate pair is the same character
      }
    }
    return counter_;
  }

  std::wstring_view text_;
  size_t pos_ = 0;
  std::string error_;
  size_t errorPos_ = 0;
  size_t counted_ = 0;
  XmlPosition counter_{1, 1};
};

}  // namespace

const std::wstring* XmlElement::Attribute(std::wstring_view attributeName) const {
  for (const XmlAttribute& attribute : attributes) {
    if (attribute.name == attributeName) return &attribute.value;
  }
  return nullptr;
}

bool ParseXmlDocument(std::string_view utf8, XmlElement& root, std::string& error, XmlPosition& errorAt) {
  if (utf8.size() >= 3 && utf8.compare(0, 3, "\xEF\xBB\xBF") == 0) utf8.remove_prefix(3);
  std::wstring text = Utf8ToWide(utf8);
  root = XmlElement();
  Parser parser(text);
  if (!parser.ParseDocument(root)) {
    error = parser.Error();
    errorAt = parser.ErrorPosition();
    root = XmlElement();
    return false;
  }
  error.clear();
  errorAt = XmlPosition();
  return true;
}

bool ParseXmlDocument(std::string_view utf8, XmlElement& root, std::string& error) {
  XmlPosition unused;
  return ParseXmlDocument(utf8, root, error, unused);
}

}  // namespace kit
