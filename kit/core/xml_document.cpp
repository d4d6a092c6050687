// The XML reader of layout files.
#include "kit/core/xml_document.h"

#include <algorithm>

#include "kit/core/values.h"  // EqualsIgnoreCase

namespace kit {
namespace {

constexpr size_t kMaxAttributes = 64;
constexpr size_t kErrorContextChars = 49;

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

bool IsNameChar(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' ||
         c == L':';
}

// The length of the entity reference at text[i] (one of the five predefined), with its
// character; 0 when there is none.
size_t EntityAt(std::wstring_view text, size_t i, wchar_t& character) {
  static const struct {
    std::wstring_view reference;
    wchar_t character;
  } kEntities[] = {{L"&amp;", L'&'}, {L"&lt;", L'<'}, {L"&gt;", L'>'}, {L"&quot;", L'"'}, {L"&apos;", L'\''}};
  if (text[i] != L'&') return 0;
  for (const auto& entity : kEntities) {
    if (text.compare(i, entity.reference.size(), entity.reference) == 0) {
      character = entity.character;
      return entity.reference.size();
    }
  }
  return 0;
}

// Replaces the five predefined entity references; any other ampersand stays as written.
std::wstring DecodeEntities(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    wchar_t character = 0;
    if (const size_t length = EntityAt(text, i, character)) {
      out.push_back(character);
      i += length - 1;
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

// Whether c counts as a column: the second half of a surrogate pair is the same character.
bool IsColumn(wchar_t c) { return !(sizeof(wchar_t) == 2 && c >= 0xDC00 && c <= 0xDFFF); }

// Why reading stopped, for the plain description of the mistake.
enum class Stop {
  kNone,
  kStartTag,         // something other than "<" where an element must start
  kNameCut,          // the document ends inside an element's name
  kStartTagClosing,  // a start tag ends in neither ">" nor "/>"
  kEndTagStart,      // the document ends inside an element's content
  kClosingTag,       // a closing tag that does not close the element open
  kNoEquals,         // no "=" after an attribute name
  kNoQuote,          // a value that does not start with a double quote
  kValueCut,         // the document ends inside a value
  kTooDeep,
};

class Parser {
 public:
  explicit Parser(std::wstring_view text) : text_(text) {}

  bool ParseDocument(XmlElement& root) {
    if (!SkipMarkup()) return false;
    if (AtEnd() || text_[pos_] != L'<') return Fail(Stop::kStartTag, "Expected start tag");
    // Whatever follows the root element is ignored.
    return ParseElement(root, 1);
  }

  const std::string& Error() const { return error_; }
  XmlPosition ErrorPosition() { return PositionOf(errorPos_); }
  XmlMistake Mistake();

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  bool LookingAt(std::wstring_view s) const { return text_.compare(pos_, s.size(), s) == 0; }

  void SkipBlanks() {
    while (!AtEnd() && IsBlank(text_[pos_])) ++pos_;
  }

  bool Fail(Stop stop, const char* reason) {
    stop_ = stop;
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
        if (end == std::wstring_view::npos) unclosedMarkup_ = pos_;
        pos_ = end == std::wstring_view::npos ? text_.size() : end + 2;
      } else if (LookingAt(L"<!")) {
        size_t end = text_.find(L"->", pos_ + 2);
        if (end == std::wstring_view::npos) unclosedMarkup_ = pos_;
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
    if (depth > kMaxXmlDepth) return Fail(Stop::kTooDeep, "Elements nested too deeply");
    element.at = PositionOf(pos_);
    open_.push_back(OpenTag{pos_, {}});
    ++pos_;
    std::wstring_view name = ReadName();
    open_.back().name = name;
    if (AtEnd()) return Fail(Stop::kNameCut, "Error parsing element name");
    element.name.assign(name);
    SkipBlanks();
    if (!ParseAttributes(element)) return false;
    if (AtEnd()) return Fail(Stop::kStartTagClosing, "Expected start-tag closing");
    if (text_[pos_] == L'/') {
      ++pos_;
      if (AtEnd() || text_[pos_] != L'>') return Fail(Stop::kStartTagClosing, "Expected start-tag closing");
      ++pos_;
      open_.pop_back();
      return true;
    }
    if (text_[pos_] != L'>') return Fail(Stop::kStartTagClosing, "Expected start-tag closing");
    ++pos_;

    // Character content directly after the start tag is read and dropped.
    size_t textEnd = text_.find(L'<', pos_);
    if (textEnd == std::wstring_view::npos) {
      pos_ = text_.size();
      return Fail(Stop::kEndTagStart, "Expected end-tag start");
    }
    pos_ = textEnd;

    for (;;) {
      if (!SkipMarkup()) return false;
      if (AtEnd()) return Fail(Stop::kEndTagStart, "Expected end-tag start");
      if (text_[pos_] != L'<') return Fail(Stop::kStartTag, "Expected start tag");
      if (LookingAt(L"</")) return ParseClosingTag(name);
      element.children.emplace_back();
      if (!ParseElement(element.children.back(), depth + 1)) return false;
    }
  }

  // At "</": the closing name must match the opening name over the opening name's length, then
  // optional blanks and ">".
  bool ParseClosingTag(std::wstring_view openingName) {
    closingTag_ = pos_;
    pos_ += 2;
    if (text_.compare(pos_, openingName.size(), openingName) != 0) return Fail(Stop::kClosingTag, "Unmatched closing tag");
    pos_ += openingName.size();
    SkipBlanks();
    if (AtEnd() || text_[pos_] != L'>') return Fail(Stop::kClosingTag, "Unmatched closing tag");
    ++pos_;
    open_.pop_back();
    return true;
  }

  bool ParseAttributes(XmlElement& element) {
    values_.clear();
    while (!AtEnd() && text_[pos_] != L'>' && text_[pos_] != L'/') {
      const size_t nameStart = pos_;
      std::wstring_view name = ReadName();
      attributeName_ = name;
      attributeStart_ = nameStart;
      SkipBlanks();
      if (AtEnd() || text_[pos_] != L'=') return Fail(Stop::kNoEquals, "Error while parsing attributes");
      ++pos_;
      SkipBlanks();
      if (AtEnd() || text_[pos_] != L'"') return Fail(Stop::kNoQuote, "Expected attribute value");
      values_.push_back(Value{name, pos_, text_.size()});
      ++pos_;
      size_t end = text_.find(L'"', pos_);
      if (end == std::wstring_view::npos) {
        pos_ = text_.size();
        return Fail(Stop::kValueCut, "Error while parsing attribute string");
      }
      values_.back().end = end;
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
      } else if (IsColumn(c)) {
        ++counter_.column;
      }
    }
    return counter_;
  }

  // What the plain description of a mistake draws on.
  struct OpenTag {
    size_t at;  // the "<"
    std::wstring_view name;
  };
  struct Value {
    std::wstring_view name;
    size_t quote;  // the opening quote
    size_t end;    // the closing quote (the text's end while none is found)
  };
  std::string Where(size_t at) {
    const XmlPosition p = PositionOf(at);
    return std::to_string(p.line) + ":" + std::to_string(p.column);
  }
  std::string TagLeftOpen(const OpenTag& tag) {
    return "the tag " + WideToUtf8(tag.name) + " opened at " + Where(tag.at) + " is never closed";
  }
  const Value* SwallowingValue() const;
  std::string Snippet(size_t at) const;

  std::wstring_view text_;
  size_t pos_ = 0;
  std::string error_;
  size_t errorPos_ = 0;
  Stop stop_ = Stop::kNone;
  std::vector<OpenTag> open_;      // the elements whose start tag is read and that are not closed
  std::vector<Value> values_;      // the values of the start tag being read
  std::wstring_view attributeName_;  // the attribute name read last
  size_t attributeStart_ = 0;
  size_t closingTag_ = 0;          // the "</" read last
  size_t unclosedMarkup_ = std::wstring_view::npos;  // a comment or declaration that runs to the end
  size_t counted_ = 0;
  XmlPosition counter_{1, 1};
};

// A value of the tag being read that swallowed the markup after it, because its closing quote
// is missing: it then ends at the next attribute's opening quote ("... name=") or holds a line
// break or a "<". Null when none looks like that.
const Parser::Value* Parser::SwallowingValue() const {
  for (const Value& value : values_) {
    std::wstring_view raw = text_.substr(value.quote + 1, value.end - value.quote - 1);
    if (raw.find_first_of(L"\n<") != std::wstring_view::npos) return &value;
    while (!raw.empty() && IsBlank(raw.back())) raw.remove_suffix(1);
    if (!raw.empty() && raw.back() == L'=') return &value;
  }
  return nullptr;
}

// A few characters of the text at a place, on one line, in quotes.
std::string Parser::Snippet(size_t at) const {
  constexpr size_t kSnippetChars = 16;
  size_t end = at;
  while (end < text_.size() && end - at < kSnippetChars && text_[end] != L'\n' && text_[end] != L'\r' &&
         !(end > at && text_[end] == L'<')) {
    ++end;
  }
  if (sizeof(wchar_t) == 2 && end > at && text_[end - 1] >= 0xD800 && text_[end - 1] <= 0xDBFF) --end;
  std::string snippet = "\"" + WideToUtf8(text_.substr(at, end - at));
  return snippet + (end < text_.size() && text_[end] != L'\n' && text_[end] != L'\r' && text_[end] != L'<' ? "…\"" : "\"");
}

XmlMistake Parser::Mistake() {
  XmlMistake mistake;
  auto say = [&](size_t at, std::string message) {
    mistake.at = PositionOf(at);
    mistake.message = std::move(message);
    return mistake;
  };
  if (stop_ == Stop::kNone) return mistake;
  if (unclosedMarkup_ != std::wstring_view::npos && (stop_ == Stop::kStartTag || stop_ == Stop::kEndTagStart)) {
    return say(unclosedMarkup_, std::string(text_.compare(unclosedMarkup_, 2, L"<?") == 0 ? "the declaration" : "the comment") +
                                    " opened at " + Where(unclosedMarkup_) + " is never closed");
  }
  // A missing closing quote shows up later in the same tag; the place to fix is the quote.
  if (stop_ == Stop::kNoEquals || stop_ == Stop::kNoQuote || stop_ == Stop::kStartTagClosing ||
      stop_ == Stop::kValueCut) {
    const Value* value = stop_ == Stop::kValueCut ? &values_.back() : SwallowingValue();
    if (value != nullptr) {
      return say(value->quote, "the quote opened at " + Where(value->quote) + " for the value of " +
                                   WideToUtf8(value->name) + " is never closed");
    }
  }
  const std::string tag = open_.empty() ? std::string() : WideToUtf8(open_.back().name);
  if (!open_.empty() && tag.empty()) {
    return say(open_.back().at, "\"<\" at " + Where(open_.back().at) + " is followed by no element name");
  }
  switch (stop_) {
    case Stop::kStartTag:
      if (AtEnd()) return say(pos_, "the document holds no element");
      return say(pos_, "unexpected text " + Snippet(pos_) +
                           (open_.empty() ? std::string(": an element must start here with \"<\"")
                                          : ": only elements and the closing tag of " + tag + " may stand here"));
    case Stop::kNameCut:
    case Stop::kEndTagStart:
      return say(open_.back().at, TagLeftOpen(open_.back()));
    case Stop::kStartTagClosing:
      if (AtEnd()) return say(open_.back().at, TagLeftOpen(open_.back()));
      return say(pos_ - 1, "\"/\" in the tag " + tag + " must be followed by \">\"");
    case Stop::kClosingTag: {
      size_t end = closingTag_ + 2;
      while (end < text_.size() && IsNameChar(text_[end])) ++end;
      const std::wstring_view closing = text_.substr(closingTag_ + 2, end - closingTag_ - 2);
      if (closing == open_.back().name) {
        return say(closingTag_, "the closing tag </" + tag + " must end with \">\"");
      }
      // Closing an element further out: the one open inside it lost its closing tag.
      for (size_t i = open_.size() - 1; i-- > 0;) {
        if (closing == open_[i].name) return say(open_.back().at, TagLeftOpen(open_.back()));
      }
      std::string message = "the closing tag </" + WideToUtf8(closing) + "> does not match the tag " + tag +
                            " opened at " + Where(open_.back().at);
      if (EqualsIgnoreCase(closing, open_.back().name)) message += " (tag names are case-sensitive)";
      return say(closingTag_, message);
    }
    case Stop::kNoEquals:
      if (attributeName_.empty()) {
        return say(pos_, "unexpected " + Snippet(pos_) + " in the tag " + tag +
                             ": an attribute name or the end of the tag must come here");
      }
      return say(attributeStart_, "the attribute " + WideToUtf8(attributeName_) + " in the tag " + tag +
                                                   " has no \"=\" and value");
    case Stop::kNoQuote:
      return say(pos_, "the value of " + WideToUtf8(attributeName_) +
                           (text_[pos_] == L'\''
                                ? " is in single quotes: values take double quotes, with single quotes inside them"
                                : " must be in double quotes"));
    case Stop::kTooDeep:
      return say(pos_, "elements are nested more than " + std::to_string(kMaxXmlDepth) + " levels deep");
    default:
      return say(pos_, error_);
  }
}

}  // namespace

const std::wstring* XmlElement::Attribute(std::wstring_view attributeName) const {
  for (const XmlAttribute& attribute : attributes) {
    if (attribute.name == attributeName) return &attribute.value;
  }
  return nullptr;
}

bool ParseXmlDocument(std::string_view utf8, XmlElement& root, std::string& error, XmlPosition& errorAt,
                      XmlMistake& mistake) {
  if (utf8.size() >= 3 && utf8.compare(0, 3, "\xEF\xBB\xBF") == 0) utf8.remove_prefix(3);
  std::wstring text = Utf8ToWide(utf8);
  root = XmlElement();
  Parser parser(text);
  if (!parser.ParseDocument(root)) {
    error = parser.Error();
    errorAt = parser.ErrorPosition();
    mistake = parser.Mistake();
    root = XmlElement();
    return false;
  }
  error.clear();
  errorAt = XmlPosition();
  mistake = XmlMistake();
  return true;
}

bool ParseXmlDocument(std::string_view utf8, XmlElement& root, std::string& error, XmlPosition& errorAt) {
  XmlMistake unused;
  return ParseXmlDocument(utf8, root, error, errorAt, unused);
}

bool ParseXmlDocument(std::string_view utf8, XmlElement& root, std::string& error) {
  XmlPosition unused;
  return ParseXmlDocument(utf8, root, error, unused);
}

XmlPosition PositionInValue(std::string_view utf8, const XmlAttribute& attribute, size_t offset) {
  if (utf8.size() >= 3 && utf8.compare(0, 3, "\xEF\xBB\xBF") == 0) utf8.remove_prefix(3);
  const std::wstring text = Utf8ToWide(utf8);
  XmlPosition at{1, 1};
  size_t i = 0;
  auto step = [&] {
    if (text[i] == L'\n') {
      ++at.line;
      at.column = 1;
    } else if (IsColumn(text[i])) {
      ++at.column;
    }
    ++i;
  };
  while (i < text.size() && (at.line < attribute.at.line || (at.line == attribute.at.line && at.column < attribute.at.column))) {
    step();
  }
  // The name, "=" with blanks around it, the opening quote.
  if (text.compare(i, attribute.name.size(), attribute.name) != 0) return attribute.at;
  for (size_t n = 0; n < attribute.name.size(); ++n) step();
  while (i < text.size() && IsBlank(text[i])) step();
  if (i >= text.size() || text[i] != L'=') return attribute.at;
  step();
  while (i < text.size() && IsBlank(text[i])) step();
  if (i >= text.size() || text[i] != L'"') return attribute.at;
  step();
  for (size_t decoded = 0; decoded < offset && i < text.size() && text[i] != L'"'; ++decoded) {
    wchar_t character = 0;
    const size_t length = std::max<size_t>(1, EntityAt(text, i, character));
    for (size_t n = 0; n < length; ++n) step();
  }
  return at;
}

}  // namespace kit
