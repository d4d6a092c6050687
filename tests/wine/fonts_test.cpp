// Fonts made from skin descriptions, and text measured with them.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "kit/win/font_cache.h"
#include "kit/win/text_metrics_gdi.h"

namespace kit {
namespace {

// Reads the stock GUI font's description. The return of GetObjectW is not checked, so if the call
// fails the tests compare against a zeroed LOGFONTW.
LOGFONTW GuiFont() {
  LOGFONTW lf{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  return lf;
}

// Reads back what a created font really describes. Because the expectation demands a full
// LOGFONTW, a null or non-font handle fails the test instead of comparing zeros.
LOGFONTW Actual(HFONT font) {
  LOGFONTW lf{};
  EXPECT_EQ(GetObjectW(font, sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
  return lf;
}

TEST(FontCacheTest, DescriptionsBecomeFontsOnTheGuiFont) {
  const LOGFONTW gui = GuiFont();
  // The expected bold weight is the GUI font's weight plus 700, capped at 1000. For example, a GUI
  // weight of 400 gives min(1100, 1000) = 1000, and a weight of 0 gives 700.
  const LONG boldWeight = std::min<LONG>(gui.lfWeight + 700, 1000);
  struct Case {
    FontDesc desc;
    LONG height, weight;
    BYTE underline, italic;
  } cases[] = {
      {FontDesc{false, L"微软雅黑", 12}, -12, gui.lfWeight, 0, 0},
      {FontDesc{false, L"微软雅黑", 14, true}, -14, boldWeight, 0, 0},
      {FontDesc{false, L"宋体", 20, false, true, true}, -20, gui.lfWeight, 1, 1},
  };
  FontCache cache;
  for (const Case& c : cases) {
    const LOGFONTW lf = Actual(cache.Get(c.desc));
    EXPECT_STREQ(lf.lfFaceName, c.desc.face.c_str());
    // A negative height asks GDI for the character height without internal leading, so size 12 is
    // expected to come back as -12.
    EXPECT_EQ(lf.lfHeight, c.height);
    EXPECT_EQ(lf.lfWeight, c.weight);
    EXPECT_EQ(lf.lfUnderline, c.underline);
    EXPECT_EQ(lf.lfItalic, c.italic);
    EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
    // The rest of the description comes from the GUI font.
    EXPECT_EQ(lf.lfQuality, gui.lfQuality);
    EXPECT_EQ(lf.lfPitchAndFamily, gui.lfPitchAndFamily);
  }
}

TEST(FontCacheTest, FaceIsCutTo31Characters) {
  const std::wstring face(40, L'x');
  // Forty characters go in, and only the first 31 survive, because lfFaceName holds 32 wide
  // characters including its terminator.
  const LOGFONTW lf = FontCache::Describe(FontDesc{false, face, 12});
  EXPECT_EQ(std::wstring(lf.lfFaceName), face.substr(0, 31));
  FontCache cache;
  EXPECT_EQ(std::wstring(Actual(cache.Get(FontDesc{false, face, 12})).lfFaceName), face.substr(0, 31));
}

TEST(FontCacheTest, SystemDefaultIsTheGuiFontItself) {
  FontCache cache;
  // A default FontDesc is the system default. The face and size set below must be ignored, and the
  // stock handle itself comes back.
  FontDesc desc;  // systemDefault
  desc.face = L"Ignored";
  desc.size = 30;
  EXPECT_EQ(cache.Get(desc), GetStockObject(DEFAULT_GUI_FONT));
  const LOGFONTW described = FontCache::Describe(desc), gui = GuiFont();
  EXPECT_EQ(described.lfHeight, gui.lfHeight);
  EXPECT_STREQ(described.lfFaceName, gui.lfFaceName);
}

// The cache gives one handle per whole description: the same description repeats the handle, while
// a change of size, weight or face makes another.
TEST(FontCacheTest, OneFontPerDescriptionFreedWithTheCache) {
  HFONT first;
  {
    FontCache cache;
    first = cache.Get(FontDesc{false, L"Tahoma", 12});
    EXPECT_EQ(cache.Get(FontDesc{false, L"Tahoma", 12}), first);
    EXPECT_NE(cache.Get(FontDesc{false, L"Tahoma", 13}), first);
    EXPECT_NE(cache.Get(FontDesc{false, L"Tahoma", 12, true}), first);
    EXPECT_NE(cache.Get(FontDesc{false, L"宋体", 12}), first);
    EXPECT_EQ(GetObjectType(first), static_cast<DWORD>(OBJ_FONT));
  }
  // GetObjectType answers 0 for a handle that has been deleted, so this shows the cache's
  // destructor freed the font.
  EXPECT_EQ(GetObjectType(first), 0u) << "the cache deletes its fonts";
  // The stock font survives any cache.
  EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_GUI_FONT)), static_cast<DWORD>(OBJ_FONT));
}

TEST(GdiTextMetricsTest, LineHeightIsTheFontCellHeight) {
  FontCache cache;
  GdiTextMetrics metrics(cache);
  for (int size : {12, 14, 24}) {
    const FontDesc font{false, L"微软雅黑", size};
    // A memory DC reads the cached font's real metrics. The old object is selected back before
    // DeleteDC, so the font is never left selected in a deleted DC.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, cache.Get(font));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    const int height = metrics.LineHeight(font);
    EXPECT_EQ(height, tm.tmHeight) << size;
    // tmHeight adds the internal leading to the requested character height, so the line can never
    // be shorter than the size.
    EXPECT_GE(height, size) << "-size excludes the internal leading";
    EXPECT_LE(height, size * 2) << size;
  }
  EXPECT_GT(metrics.LineHeight(FontDesc{false, L"微软雅黑", 24}), metrics.LineHeight(FontDesc{false, L"微软雅黑", 12}));
  // A default description still measures, with the GUI font.
  EXPECT_GT(metrics.LineHeight(FontDesc{}), 0);
}

TEST(GdiTextMetricsTest, TextWidthGrowsWithTextAndSize) {
  FontCache cache;
  GdiTextMetrics metrics(cache);
  const FontDesc font{false, L"微软雅黑", 12};
  EXPECT_EQ(metrics.TextWidth(font, L""), 0);
  const int one = metrics.TextWidth(font, L"浏览");
  EXPECT_GT(one, 12);
  // Width must exactly double for repeated text, so no spacing may be added between the two runs.
  EXPECT_EQ(metrics.TextWidth(font, L"浏览浏览"), 2 * one);
  EXPECT_GT(metrics.TextWidth(FontDesc{false, L"微软雅黑", 24}, L"浏览"), one);
  EXPECT_GT(metrics.TextWidth(font, L"WWW"), metrics.TextWidth(font, L"iii"));
  EXPECT_GT(metrics.TextWidth(font, L"&"), 0) << "measured as an ordinary character";
}

}  // namespace
}  // namespace kit
