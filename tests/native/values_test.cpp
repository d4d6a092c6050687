/*
 * Tests for the lenient readers that turn skin attribute text into integers, booleans, colours,
 * rectangles, sizes, decimals and attribute lists, and for the strict checks that report what that
 * lenient reading would quietly drop or change. Each reader is driven by a table of input text and
 * the value it must yield, including empty, malformed and overflowing text.
 */
#include "kit/core/values.h"

#include <gtest/gtest.h>

#include "kit/core/image_string.h"
#include "kit/core/xml_document.h"

namespace {

// Blanks and a sign before the digits are read, reading stops at the first non-digit ("42px" gives
// 42), no digit gives 0, and out-of-range magnitudes clamp to the int limits.
TEST(Values, Integers) {
  const std::pair<const wchar_t*, int> cases[] = {
      {L"12", 12},   {L"  -7", -7}, {L"+3", 3},  {L"42px", 42}, {L"", 0},
      {L"x1", 0},    {L"- 1", 0},   {L"0", 0},   {L"99999999999", 2147483647},
      {L"-99999999999", -2147483647 - 1},
  };
  for (const auto& c : cases) EXPECT_EQ(kit::ParseInt(c.first), c.second) << c.first;
}

// The control reader takes only the exact lower-case "true"; the other reader ignores letter case
// but still refuses blanks, extra letters and "1".
TEST(Values, Booleans) {
  EXPECT_TRUE(kit::ParseControlBool(L"true"));
  for (const wchar_t* no : {L"True", L"TRUE", L"1", L"true ", L" true", L"", L"yes"})
    EXPECT_FALSE(kit::ParseControlBool(no)) << no;
  for (const wchar_t* yes : {L"true", L"True", L"TRUE", L"tRuE"}) EXPECT_TRUE(kit::ParseBoolIgnoreCase(yes)) << yes;
  for (const wchar_t* no : {L"false", L"1", L"truee", L" true", L""}) EXPECT_FALSE(kit::ParseBoolIgnoreCase(no)) << no;
}

// A "#", a "0x" or "0X", both together, or neither may lead the hex digits.
TEST(Values, ColorsInEverySpelling) {
  for (const wchar_t* spelling : {L"#FF333333", L"0xFF333333", L"FF333333", L"#0xff333333", L"0XFF333333"})
    EXPECT_EQ(kit::ParseColor(spelling), 0xFF333333u) << spelling;
  // Six digits leave alpha at zero ("#FFFFFF" gives 0x00FFFFFF), reading stops at a non-hex
  // character ("#FFz" gives 0xFF), more than eight digits saturate to 0xFFFFFFFF, and a leading
  // blank gives 0 unless blanks are allowed.
  const std::pair<const wchar_t*, uint32_t> cases[] = {
      {L"0xFF2786e4", 0xFF2786E4u}, {L"#00FFFFFF", 0x00FFFFFFu}, {L"0", 0u},      {L"", 0u},
      {L"#", 0u},                   {L"#FFFFFF", 0x00FFFFFFu},   {L"#FFz", 0xFFu}, {L"0x", 0u},
      {L"123456789", 0xFFFFFFFFu},  {L" #FF000000", 0u},
  };
  for (const auto& c : cases) EXPECT_EQ(kit::ParseColor(c.first), c.second) << c.first;
  // Background colours also allow blanks before the "#".
  EXPECT_EQ(kit::ParseColor(L"  #FFD8D8D8", true), 0xFFD8D8D8u);
  EXPECT_EQ(kit::ParseColor(L"\t0xFFD8D8D8", true), 0xFFD8D8D8u);
}

TEST(Values, RectanglesAndPairs) {
  struct Case {
    const wchar_t* text;
    kit::Rect rect;
  };
  const Case cases[] = {
      {L"0,0,582,32", {0, 0, 582, 32}},
      {L"10, 20, 30, 40", {10, 20, 30, 40}},  // strtol-like numbers skip blanks
      {L"1;2 3x4", {1, 2, 3, 4}},              // any single separator
      {L"5,5", {5, 5, 0, 0}},                  // missing numbers read 0
      {L"", {0, 0, 0, 0}},
      {L"1,,3,4", {1, 0, 3, 4}},
      {L"-1,-2,-3,-4", {-1, -2, -3, -4}},
      {L"1,2,3,4,5", {1, 2, 3, 4}},
      // geometry is cut to the coordinate range, so that layout sums cannot overflow
      {L"2147483647,-2147483648,99999999,-16777217", {kit::kMaxCoordinate, -kit::kMaxCoordinate, kit::kMaxCoordinate,
                                                      -kit::kMaxCoordinate}},
  };
  // Every value beyond kMaxCoordinate in either direction is clamped, and anything after the
  // fourth number is ignored.
  for (const Case& c : cases) EXPECT_EQ(kit::ParseRect(c.text), c.rect) << c.text;
  // A size is two numbers, with a missing second one reading 0.
  EXPECT_EQ(kit::ParseSize(L"582,362"), (kit::Size{582, 362}));
  EXPECT_EQ(kit::ParseSize(L"330"), (kit::Size{330, 0}));
  EXPECT_EQ(kit::ParseSize(L"0,0"), (kit::Size{0, 0}));
}

TEST(Values, DecimalFractions) {
  struct Case {
    const wchar_t* text;
    double numbers[4];
  };
  const Case cases[] = {
      {L"0.5,.25,-1,2", {0.5, 0.25, -1, 2}},
      {L" 0.5, 1.75", {0.5, 1.75, 0, 0}},
      {L"1.,,0.5", {1, 0, 0.5, 0}},
      {L"", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // The 9s prove that the reader writes every one of the four slots, with 0 for numbers the text
    // leaves out.
    double out[4] = {9, 9, 9, 9};
    kit::ParseDecimals(c.text, out, 4);
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(out[i], c.numbers[i]) << c.text << " #" << i;
  }
}

TEST(Values, DefaultAttributeListAsWrittenInTheScrollBarDefaults) {
  // The list arrives through the XML reader, its double quotes written as &quot;.
  const std::string document =
      "<ScrollbarConfig><Default name=\"VScrollBar\" value=\"width=&quot;8&quot; showbutton1=&quot;true&quot; "
      "thumbnormalimage=&quot;file='scroll.png' source='0,8,8,25' corner='5,5,5,5' &quot; "
      "bknormalimage=&quot;file='scroll1.png' source='0,0,8,33' corner='4,14,4,14'&quot;\"/></ScrollbarConfig>";
  kit::XmlElement root;
  std::string error;
  // The XML reader decodes &quot; into double quotes, so the attribute list parser sees ordinary
  // quoted values whose single quotes and trailing blank are kept as written.
  ASSERT_TRUE(kit::ParseXmlDocument(document, root, error)) << error;
  auto pairs = kit::ParseAttributeList(*root.children.at(0).Attribute(L"value"));
  ASSERT_EQ(pairs.size(), 4u);
  EXPECT_EQ(pairs[0], (std::pair<std::wstring, std::wstring>{L"width", L"8"}));
  EXPECT_EQ(pairs[1], (std::pair<std::wstring, std::wstring>{L"showbutton1", L"true"}));
  EXPECT_EQ(pairs[2].first, L"thumbnormalimage");
  EXPECT_EQ(pairs[2].second, L"file='scroll.png' source='0,8,8,25' corner='5,5,5,5' ");
  EXPECT_EQ(pairs[3].second, L"file='scroll1.png' source='0,0,8,33' corner='4,14,4,14'");
}

// Parsing stops at the first pair that does not fit the name="value" form and returns the pairs
// read before it.
TEST(Values, AttributeListStopsAtTheFirstMisfit) {
  using Pairs = std::vector<std::pair<std::wstring, std::wstring>>;
  const std::pair<const wchar_t*, Pairs> cases[] = {
      {L"", {}},
      {L"a=\"1\"", {{L"a", L"1"}}},
      {L"a=\"\" b=\"2\"", {{L"a", L""}, {L"b", L"2"}}},
      {L"a=\"1\"b=\"2\"", {{L"a", L"1"}}},               // no blank between pairs
      {L"a=\"1\"  b=\"2\"", {{L"a", L"1"}, {L" b", L"2"}}},  // a second blank is part of the next name
      {L"a=1 b=\"2\"", {}},                             // "=" not followed by a quote
      {L"a = \"1\"", {}},
      {L"a=\"1\" b=\"2", {{L"a", L"1"}}},              // unterminated value
      {L"a=\"1\" b", {{L"a", L"1"}}},                  // name without "="
      {L"a=\"1\" ", {{L"a", L"1"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(kit::ParseAttributeList(c.first), c.second) << c.first;
  // Where reading stopped, for a checker to name what is dropped.
  size_t stoppedAt = 0;
  // The offset is where reading stopped: after a="1" and its blank, index 6 is the name b that has
  // no "=".
  kit::ParseAttributeList(L"a=\"1\" b", stoppedAt);
  EXPECT_EQ(stoppedAt, 6u);
  // Here reading stops at index 5, the character straight after the closing quote, because a blank
  // must come before the next pair.
  kit::ParseAttributeList(L"a=\"1\"b=\"2\"", stoppedAt);
  EXPECT_EQ(stoppedAt, 5u);
  // A trailing blank is consumed, so reading ends at 6, the length of the text.
  kit::ParseAttributeList(L"a=\"1\" ", stoppedAt);
  EXPECT_EQ(stoppedAt, 6u);
}

TEST(Values, NamesCompareIgnoringAsciiCase) {
  EXPECT_TRUE(kit::EqualsIgnoreCase(L"VScrollBar", L"vscrollbar"));
  EXPECT_TRUE(kit::EqualsIgnoreCase(L"", L""));
  EXPECT_FALSE(kit::EqualsIgnoreCase(L"Window", L"Windows"));
  EXPECT_FALSE(kit::EqualsIgnoreCase(L"a", L"b"));
  EXPECT_FALSE(kit::EqualsIgnoreCase(L"\u00C9", L"\u00E9"));  // ASCII only
  // "@" and "`" differ by the same bit as "A" and "a", so only letters may be folded.
  EXPECT_FALSE(kit::EqualsIgnoreCase(L"@", L"`"));
}

}  // namespace

// Each check returns an empty string for acceptable text and otherwise a message naming the first
// problem.
TEST(Values, StrictChecksSayWhatTheLenientReadingWouldHide) {
  EXPECT_EQ(kit::CheckNumbers(L"0, 6,13,-19", 4), "");
  EXPECT_EQ(kit::CheckNumbers(L"10px", 1), "unexpected \"px\" after a number");
  EXPECT_EQ(kit::CheckNumbers(L"1,2,3", 4), "3 numbers where 4 expected");
  EXPECT_EQ(kit::CheckNumbers(L"1;2", 2), "unexpected \";2\" after a number");
  EXPECT_EQ(kit::CheckNumbers(L"", 1), "no number where 1 expected");
  EXPECT_EQ(kit::CheckNumbers(L"1,,2", 3), "no number at \",2\"");
  EXPECT_EQ(kit::CheckDecimals(L"0.5,0,.25,1", 4), "");
  EXPECT_EQ(kit::CheckColor(L"#FF2786e4"), "");
  // Unlike the lenient colour reader without its second argument, the check accepts a leading
  // blank.
  EXPECT_EQ(kit::CheckColor(L" 0xFFFFFFFF"), "");
  EXPECT_NE(kit::CheckColor(L"white"), "");
  EXPECT_EQ(kit::CheckColor(L"#E05500"), "");
  // A digit too few or too many shifts every channel: only RRGGBB and AARRGGBB are colours.
  EXPECT_EQ(kit::CheckColor(L"#FF12345"), "7 hex digits: a colour has 6 (#RRGGBB) or 8 (#AARRGGBB)");
  EXPECT_NE(kit::CheckColor(L"0xFFF"), "");
  EXPECT_NE(kit::CheckColor(L"#1FFFFFFFF"), "");
  // Lenient reading would take "True" as false, so the check says so.
  EXPECT_EQ(kit::CheckControlBool(L"True"), "neither \"true\" nor \"false\" (read as false)");
  EXPECT_EQ(kit::CheckImageString(L"file='a.png' source='0,0,8,8' corner='5,5,5,5' "), "");
  EXPECT_EQ(kit::CheckImageString(L"logo.png"), "");
  // Only known keys are accepted in an image string, and a bare file name counts as valid.
  EXPECT_EQ(kit::CheckImageString(L"file='a.png' sorce='0,0,8,8'"), "unknown key \"sorce\"");
  EXPECT_EQ(kit::CheckImageString(L"file='a.png',source='0,0,8,8'"),
            "reading stops at \",source='0,0,8,8'\" (pairs are separated by a space)");
  // Numeric keys are checked too, and the message names the key before the number problem.
  EXPECT_EQ(kit::CheckImageString(L"file='a.png' fade='x'"), "fade: no number at \"x\"");
}
