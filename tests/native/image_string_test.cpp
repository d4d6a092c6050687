/*
 * Checks that ParseImageString turns a bare file name into an ImageString holding only that name,
 * and a text of key='value' pairs into the matching fields. The tests cover each key with its
 * default and range, then the pair syntax: which blanks are allowed, which keys count, and the
 * cases where reading stops and later pairs are left unapplied. Each parse starts from a fresh
 * string, so the tests share no state.
 */
#include "kit/core/image_string.h"

#include <gtest/gtest.h>

namespace {

using kit::ParseImageString;
using kit::Rect;

TEST(ImageString, PlainFileName) {
  // Even the names holding a blank, an '=', a quote, or nothing at all come back verbatim as the
  // file, so none of them is read as pairs.
  for (const wchar_t* name : {L"logo.png", L"welcome_background.png", L"a b=c.png", L"it's.png", L""}) {
    kit::ImageString image = ParseImageString(name);
    EXPECT_EQ(image.file, name);
    // Rect{} is the empty rect the parser leaves in every rect field for a bare name.
    EXPECT_EQ(image.source, Rect{});
    EXPECT_EQ(image.dest, Rect{});
    EXPECT_EQ(image.corner, Rect{});
  }
}

TEST(ImageString, EveryKey) {
  kit::ImageString image = ParseImageString(
      L"file='close.png' res='12' restype='PNG' source='0,26,29,52' dest='0,5,15,20' corner='5,5,5,5' "
      L"mask='0xFFFF00FF' fade='128' hole='true' xtiled='true' ytiled='true' hsl='true' color='#FF102030'");
  EXPECT_EQ(image.file, L"close.png");
  EXPECT_EQ(image.res, L"12");
  EXPECT_EQ(image.resType, L"PNG");
  EXPECT_EQ(image.source, (Rect{0, 26, 29, 52}));
  EXPECT_EQ(image.dest, (Rect{0, 5, 15, 20}));
  EXPECT_EQ(image.corner, (Rect{5, 5, 5, 5}));
  EXPECT_TRUE(image.hasMask);
  EXPECT_EQ(image.mask, 0xFFFF00FFu);
  EXPECT_EQ(image.fade, 128);
  EXPECT_TRUE(image.hole);
  EXPECT_TRUE(image.xTiled);
  EXPECT_TRUE(image.yTiled);
  EXPECT_TRUE(image.hsl);
  EXPECT_EQ(image.color, 0xFF102030u);

  // Only file is given here, so every other field shows its default: no mask, full fade of 255, no
  // flags and colour 0.
  kit::ImageString defaults = ParseImageString(L"file='a.png'");
  EXPECT_FALSE(defaults.hasMask);
  EXPECT_EQ(defaults.fade, 255);
  EXPECT_FALSE(defaults.hole || defaults.xTiled || defaults.yTiled || defaults.hsl);
  EXPECT_EQ(defaults.color, 0u);

  EXPECT_EQ(ParseImageString(L"file='a.png' scale9='4,14,4,14'").corner, (Rect{4, 14, 4, 14}));
  // fade is clamped to 0..255: 300 becomes 255 and -5 becomes 0.
  EXPECT_EQ(ParseImageString(L"file='a.png' fade='300'").fade, 255);
  EXPECT_EQ(ParseImageString(L"file='a.png' fade='-5'").fade, 0);
  EXPECT_FALSE(ParseImageString(L"file='a.png' hole='TRUE'").hole);  // control booleans are exact
}

TEST(ImageString, PairSyntax) {
  struct Case {
    const wchar_t* text;
    const wchar_t* file;
    Rect source;
  };
  // A later empty file value leaves the earlier name in place.
  const Case cases[] = {
      {L"file = 'scroll.png'   source =\t'0,0,8,8'", L"scroll.png", {0, 0, 8, 8}},  // blanks around "=" and after a pair
      {L"  file='a.png' source='1,2,3,4' ", L"a.png", {1, 2, 3, 4}},
      {L"file='a.png'source='1,2,3,4'", L"a.png", {}},        // no space after the quote: reading stops
      {L"file='a.png'\tsource='1,2,3,4'", L"a.png", {}},      // a tab is not a plain space
      {L"file='a.png' source=1,2,3,4 dest='1,1,1,1'", L"a.png", {}},  // broken pair stops reading
      {L"source='1,2,3,4' file='a.png", L"", {1, 2, 3, 4}},   // unterminated value is not applied
      {L"file='' source='1,2,3,4'", L"", {1, 2, 3, 4}},       // empty values are ignored
      {L"file='a.png' file='' ", L"a.png", {}},
      {L"zoom='2' file='a.png'", L"a.png", {}},               // unknown keys are ignored
      {L"FILE='a.png' source='1,2,3,4'", L"", {1, 2, 3, 4}},  // keys are lower case
      {L"x file='a.png'", L"", {}},                           // a pair, but the first one does not fit
  };
  for (const Case& c : cases) {
    kit::ImageString image = ParseImageString(c.text);
    EXPECT_EQ(image.file, c.file) << c.text;
    EXPECT_EQ(image.source, c.source) << c.text;
  }
}

}  // namespace
