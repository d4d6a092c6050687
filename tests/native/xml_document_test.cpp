/*
 * Tests the XML reader behind the layouts. ParseXmlDocument fills an XmlElement tree or returns
 * false with an error text, and its longer forms also give an XmlPosition and a plain-word
 * XmlMistake. Other tests cover the limits on error context, attribute count and nesting, the
 * emptied tree after a failure, UTF-8 conversion, and PositionInValue, which maps an offset in a
 * decoded value back to a source column.
 */
#include "kit/core/xml_document.h"

#include <gtest/gtest.h>

namespace {

using kit::XmlElement;

// Empty on success, so a case compares the error text directly.
std::string ParseError(const std::string& document) {
  XmlElement root;
  std::string error;
  if (kit::ParseXmlDocument(document, root, error)) return "";
  return error;
}

TEST(XmlDocument, ReadsTheLayoutSubset) {
  // Covers a byte-order mark, a declaration, comments, a processing instruction, spaces and a tab
  // around attributes, text content, and junk after the root.
  const std::string document =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
      "<!-- a comment before the root -->\n"
      "<Window size=\"582,362\" caption = \"0,0,0,330\"\tbktrans=\"true\">\n"
      "  <Font id=\"0\" name=\"\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91\" size=\"12\" default=\"true\" />\n"
      "  <!--<Button name=\"btn_min\" normalimage=\"min1.png\"/>-->\n"
      "  <?processing instruction?>\n"
      "  <VerticalLayout>text content is dropped\n"
      "    <Label text=\"&lt;&amp;&gt;&quot;&apos; &copy; &#65; & a\" name=\"a:b_1\"/>\n"
      "  </VerticalLayout  >\n"
      "</Window>\n"
      "anything after the root is ignored <<<";
  XmlElement root;
  std::string error;
  ASSERT_TRUE(kit::ParseXmlDocument(document, root, error)) << error;
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(root.name, L"Window");
  // Three attributes despite the spaces around = and the tab. Font and VerticalLayout are the only
  // children because comments, processing instructions and text are dropped.
  ASSERT_EQ(root.attributes.size(), 3u);
  EXPECT_EQ(root.attributes[1].name, L"caption");
  EXPECT_EQ(root.attributes[1].value, L"0,0,0,330");
  ASSERT_EQ(root.children.size(), 2u);
  EXPECT_EQ(root.children[0].name, L"Font");
  EXPECT_EQ(*root.children[0].Attribute(L"name"), L"微软雅黑");
  const XmlElement& layout = root.children[1];
  EXPECT_EQ(layout.name, L"VerticalLayout");
  ASSERT_EQ(layout.children.size(), 1u);
  const XmlElement& label = layout.children[0];
  // Only the five predefined entities are decoded; &copy;, the numeric &#65; and a bare & stay as
  // written.
  EXPECT_EQ(*label.Attribute(L"text"), L"<&>\"' &copy; &#65; & a");
  EXPECT_EQ(*label.Attribute(L"name"), L"a:b_1");
  // Attribute lookup is case-sensitive.
  EXPECT_EQ(label.Attribute(L"Name"), nullptr);
  EXPECT_EQ(label.Attribute(L"missing"), nullptr);
}

TEST(XmlDocument, ValuesKeepBlanksAndLineBreaks) {
  XmlElement root;
  std::string error;
  // A tab, CR LF and edge spaces inside a value are kept as written.
  ASSERT_TRUE(kit::ParseXmlDocument("<a v=\" x\ty\r\nz \"/>", root, error)) << error;
  EXPECT_EQ(*root.Attribute(L"v"), L" x\ty\r\nz ");
}

TEST(XmlDocument, EachParseErrorNamesItsReasonAndWhereParsingStopped) {
  struct Case {
    const char* document;
    const char* error;
  };
  // The " at: " part carries the rest of the input where parsing stopped and is left out when
  // nothing remains, as with "<Window" or "<a></a".
  const Case cases[] = {
      {"", "Expected start tag"},
      {"   \r\n", "Expected start tag"},
      {"text<a/>", "Expected start tag at: text<a/>"},
      {"<a><b/>stray</a>", "Expected start tag at: stray</a>"},
      // A comment ends at the first "->", even without a second dash.
      {"<!-- one -> two --><a/>", "Expected start tag at: two --><a/>"},
      {"<a><!-- one -> two --></a>", "Expected start tag at: two --></a>"},
      {"<Window", "Error parsing element name"},
      {"<a x=\"1\" y", "Error while parsing attributes"},
      {"<a x=\"1\" y>", "Error while parsing attributes at: >"},
      {"<a x>", "Error while parsing attributes at: >"},
      {"<a x='1'/>", "Expected attribute value at: '1'/>"},
      {"<a x=1/>", "Expected attribute value at: 1/>"},
      {"<a x=\"1/>", "Error while parsing attribute string"},
      {"<a x=\"1\"", "Expected start-tag closing"},
      {"<a x=\"1\" /x>", "Expected start-tag closing at: x>"},
      {"<a>", "Expected end-tag start"},
      {"<a>text only", "Expected end-tag start"},
      {"<a><b/>", "Expected end-tag start"},
      {"<a></b>", "Unmatched closing tag at: b>"},
      {"<ab></a>", "Unmatched closing tag at: a>"},
      {"<a></ab>", "Unmatched closing tag at: b>"},
      {"<a></a", "Unmatched closing tag"},
      {"<a></a x>", "Unmatched closing tag at: x>"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseError(c.document), c.error) << c.document;
}

TEST(XmlDocument, ErrorContextIsCutAtFortyNineCharacters) {
  // 100 x's after "<a x=" leave only the first 49 in the message.
  std::string tail(100, 'x');
  EXPECT_EQ(ParseError("<a x=" + tail), "Expected attribute value at: " + std::string(49, 'x'));
  // Characters, not bytes: each of these is three bytes of UTF-8.
  std::string chinese;
  // 60 three-byte characters: the context keeps 49 whole characters, 147 bytes, so no character is
  // split.
  for (int i = 0; i < 60; ++i) chinese += "\xE5\xAE\x89";
  std::string expected;
  for (int i = 0; i < 49; ++i) expected += "\xE5\xAE\x89";
  EXPECT_EQ(ParseError(chinese), "Expected start tag at: " + expected);
}

TEST(XmlDocument, KeepsTheFirstSixtyFourAttributes) {
  std::string document = "<a";
  // Attributes n1 to n65; the 65th is dropped without an error.
  for (int i = 1; i <= 65; ++i) document += " n" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  document += "/>";
  XmlElement root;
  std::string error;
  ASSERT_TRUE(kit::ParseXmlDocument(document, root, error)) << error;
  ASSERT_EQ(root.attributes.size(), 64u);
  EXPECT_EQ(*root.Attribute(L"n64"), L"64");
  EXPECT_EQ(root.Attribute(L"n65"), nullptr);
}

TEST(XmlDocument, NestingIsCapped) {
  auto nested = [](int depth) {
    std::string d;
    for (int i = 0; i < depth; ++i) d += "<e>";
    for (int i = 0; i < depth; ++i) d += "</e>";
    return d;
  };
  // kMaxXmlDepth nested elements parse; one more fails, and rfind at 0 tests the message as a
  // prefix.
  EXPECT_EQ(ParseError(nested(kit::kMaxXmlDepth)), "");
  EXPECT_EQ(ParseError(nested(kit::kMaxXmlDepth + 1)).rfind("Elements nested too deeply", 0), 0u);
  std::string hostile;
  // 200000 opening tags with no closings fail with the nesting error rather than the end-tag one.
  for (int i = 0; i < 200000; ++i) hostile += "<e>";
  EXPECT_EQ(ParseError(hostile).rfind("Elements nested too deeply", 0), 0u);
}

TEST(XmlDocument, FailedParseLeavesNoPartialTree) {
  XmlElement root;
  root.name = L"old";
  std::string error;
  EXPECT_FALSE(kit::ParseXmlDocument("<a><b x=\"1\"/><c", root, error));
  // root was named old before the call; the failure empties it rather than leaving old or partial
  // content.
  EXPECT_TRUE(root.name.empty());
  EXPECT_TRUE(root.children.empty());
}

TEST(Utf8, DecodesToWideTextAndBack) {
  EXPECT_EQ(kit::Utf8ToWide("a\xC3\xA9\xE5\xAE\x89"), L"a\u00E9\u5B89");
  EXPECT_EQ(kit::WideToUtf8(L"a\u00E9\u5B89"), "a\xC3\xA9\xE5\xAE\x89");
  // Outside the BMP: a surrogate pair where wchar_t has 16 bits, one unit where it has 32.
  std::wstring clef = kit::Utf8ToWide("\xF0\x9D\x84\x9E");
  // The size depends on the platform's wchar_t, but the round trip gives back the same four bytes.
  EXPECT_EQ(clef.size(), sizeof(wchar_t) == 2 ? 2u : 1u);
  EXPECT_EQ(kit::WideToUtf8(clef), "\xF0\x9D\x84\x9E");

  struct Case {
    const char* bytes;
    const wchar_t* wide;
  };
  // Each bad sequence gives U+FFFD per byte it cannot use: overlong and surrogate forms are
  // refused byte by byte. A truncated sequence gives one replacement for its lead and continuation
  // together, and a following ASCII byte survives.
  const Case invalid[] = {
      {"\x80", L"\uFFFD"},                      // stray continuation byte
      {"\xC0\xAF", L"\uFFFD\uFFFD"},            // overlong
      {"\xE0\x80\xAF", L"\uFFFD\uFFFD\uFFFD"},  // overlong, three bytes
      {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},  // surrogate
      {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xE5\xAE", L"\uFFFD"},                  // truncated at the end
      {"\xE5\xAEx", L"\uFFFDx"},                // truncated before an ASCII byte
      {"\xFF", L"\uFFFD"},
  };
  for (const Case& c : invalid) EXPECT_EQ(kit::Utf8ToWide(c.bytes), c.wide) << c.bytes;
}

}  // namespace

TEST(XmlDocument, PositionsOfElementsAttributesAndErrors) {
  // Lines and columns from 1; the byte-order mark is no column, a Chinese character is one.
  const std::string text = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<Window size=\"1,2\">\n\t<Label text=\"\xE5\xAE\x89\" font=\"1\"/>\n</Window>";
  kit::XmlElement root;
  std::string error;
  kit::XmlPosition at;
  ASSERT_TRUE(kit::ParseXmlDocument(text, root, error, at));
  EXPECT_EQ(root.at.line, 2);
  EXPECT_EQ(root.at.column, 1);
  EXPECT_EQ(root.attributes[0].at.column, 9);
  const kit::XmlElement& label = root.children.at(0);
  EXPECT_EQ(label.at.line, 3);
  EXPECT_EQ(label.at.column, 2);
  EXPECT_EQ(label.attributes[1].at.line, 3);
  EXPECT_EQ(label.attributes[1].at.column, 18);

  // In "  <Label text=1/>" the value 1 stands at column 15, which is where the error is placed.
  ASSERT_FALSE(kit::ParseXmlDocument("<Window>\n  <Label text=1/>\n</Window>", root, error, at));
  EXPECT_EQ(error.rfind("Expected attribute value", 0), 0u) << error;
  EXPECT_EQ(at.line, 2);
  EXPECT_EQ(at.column, 15);
}

TEST(XmlDocument, MistakesAreToldInPlainWordsWhereTheyStart) {
  struct Case {
    const char* document;
    int line, column;
    const char* message;
  };
  const Case cases[] = {
      // A value left open swallows markup up to the next quote; the quote is the place to fix.
      {"<a>\n  <b x=\"1 />\n  <c y=\"2\" />\n</a>", 2, 8, "the quote opened at 2:8 for the value of x is never closed"},
      {"<a x=\"1 y=\"2\"/>", 1, 6, "the quote opened at 1:6 for the value of x is never closed"},
      {"<a>\n<b x=\"1/>", 2, 6, "the quote opened at 2:6 for the value of x is never closed"},
      // A missing closing tag: the element left open, wherever reading noticed.
      {"<a>\n  <b>\n    <c/>\n</a>", 2, 3, "the tag b opened at 2:3 is never closed"},
      {"<a>\n  <b>\n  </b>\n", 1, 1, "the tag a opened at 1:1 is never closed"},
      {"<a><b", 1, 4, "the tag b opened at 1:4 is never closed"},
      {"<a x=\"1\"", 1, 1, "the tag a opened at 1:1 is never closed"},
      {"<a>\n</c>", 2, 1, "the closing tag </c> does not match the tag a opened at 1:1"},
      {"<Ab></ab>", 1, 5, "the closing tag </ab> does not match the tag Ab opened at 1:1 (tag names are case-sensitive)"},
      {"<a></a x>", 1, 4, "the closing tag </a must end with \">\""},
      {"<a x=1/>", 1, 6, "the value of x must be in double quotes"},
      {"<a x='1'/>", 1, 6, "the value of x is in single quotes: values take double quotes, with single quotes inside them"},
      {"<a x  />", 1, 4, "the attribute x in the tag a has no \"=\" and value"},
      {"<a ,/>", 1, 4, "unexpected \",/>\" in the tag a: an attribute name or the end of the tag must come here"},
      {"<a>< b/></a>", 1, 4, "\"<\" at 1:4 is followed by no element name"},
      {"<a / >", 1, 4, "\"/\" in the tag a must be followed by \">\""},
      {"<a><b/>stray\ntext</a>", 1, 8, "unexpected text \"stray\": only elements and the closing tag of a may stand here"},
      {"text<a/>", 1, 1, "unexpected text \"text\": an element must start here with \"<\""},
      {"  ", 1, 3, "the document holds no element"},
      {"<a>\n<!-- open\n</a>", 2, 1, "the comment opened at 2:1 is never closed"},
  };
  // Each document is parsed twice: once for the XmlMistake and its place, and once with the
  // three-argument form to check the terse error is the same.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    XmlElement root;
    std::string error;
    kit::XmlPosition at;
    kit::XmlMistake mistake;
    ASSERT_FALSE(kit::ParseXmlDocument(c.document, root, error, at, mistake));
    EXPECT_EQ(mistake.message, c.message);
    EXPECT_EQ(mistake.at.line, c.line);
    EXPECT_EQ(mistake.at.column, c.column);
    // The reader's own reason stays as it was.
    std::string plainError;
    EXPECT_FALSE(kit::ParseXmlDocument(c.document, root, plainError));
    EXPECT_EQ(plainError, error);
  }
}

TEST(XmlDocument, PlacesInsideAValueCountTheEntitiesAsWritten) {
  // A default list: each quote written "&quot;", a Chinese character one column.
  const std::string text =
      "\xEF\xBB\xBF<a>\n\t<Default name=\"x\" value=\"w=&quot;8&quot; t=&quot;\xE5\xAE\x89&quot; z=&quot;1&quot;\" />\n</a>";
  kit::XmlElement root;
  std::string error;
  ASSERT_TRUE(kit::ParseXmlDocument(text, root, error)) << error;
  const kit::XmlAttribute& value = root.children.at(0).attributes.at(1);
  ASSERT_EQ(value.value, L"w=\"8\" t=\"安\" z=\"1\"");
  const struct {
    size_t offset;
    int column;
  } places[] = {{0, 27}, {6, 43}, {12, 59}};  // "w", "t", "z"
  for (const auto& p : places) {
    const kit::XmlPosition at = kit::PositionInValue(text, value, p.offset);
    EXPECT_EQ(at.line, 2) << p.offset;
    EXPECT_EQ(at.column, p.column) << p.offset;
  }
  // A document that does not hold the attribute there: the attribute's own place.
  const kit::XmlPosition elsewhere = kit::PositionInValue("<b/>", value, 6);
  EXPECT_EQ(elsewhere.line, value.at.line);
  EXPECT_EQ(elsewhere.column, value.at.column);
}
