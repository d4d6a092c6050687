// GdiCanvas drawing into a real window's back buffer, checked pixel by pixel.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

#include "kit/win/dib.h"
#include "kit/win/gdi_canvas.h"

namespace kit {
namespace {

// Colours here are 0xRRGGBB, matching At, which drops the alpha byte.
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF,
                   kYellow = 0xFFFF00, kGrey = 0x808080;

// Compares only the three 8-bit colour channels; the loop stops before the alpha byte. For
// example, 0x7F7F80 is near 0x7F7F7F at tolerance 2.
bool Near(uint32_t actual, uint32_t expected, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
    if (std::abs(a - e) > tolerance) return false;
  }
  return true;
}

// Counts as dark only when every channel is below 0x80, so anti-aliased light edges of text are
// not counted as ink.
bool IsDark(uint32_t rgb) { return ((rgb >> 16) & 0xFF) < 0x80 && ((rgb >> 8) & 0xFF) < 0x80 && (rgb & 0xFF) < 0x80; }

// An image whose pixels are given row by row as 0xAARRGGBB, premultiplied.
DecodedImage MakeImage(int width, int height, std::initializer_list<uint32_t> pixels) {
  DecodedImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(pixels.begin(), pixels.end());
  // A single pixel whose alpha is not 0xFF marks the whole image as having alpha.
  for (uint32_t p : image.pixels) image.hasAlpha |= (p >> 24) != 0xFF;
  return image;
}

// A width x height image painted by a function of the pixel position.
template <typename F>
DecodedImage PaintImage(int width, int height, F colorAt) {
  DecodedImage image;
  image.width = width;
  image.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.pixels.push_back(colorAt(x, y));
  // The same alpha rule as in MakeImage applies to painted images.
  for (uint32_t p : image.pixels) image.hasAlpha |= (p >> 24) != 0xFF;
  return image;
}

class GdiCanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A real 200x120 popup window sets the client size that the back buffer copies, and gives
    // PresentCopiesTheAreaToTheWindow a window DC to read.
    window_ = CreateWindowExW(0, L"STATIC", L"canvas", WS_POPUP, 0, 0, 200, 120, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window_, nullptr);
    RECT client{};
    GetClientRect(window_, &client);
    ASSERT_TRUE(buffer_.Resize(client.right, client.bottom));
    // Every test starts from opaque white.
    Clear(0xFFFFFFFF);
  }
  void TearDown() override { DestroyWindow(window_); }

  void Clear(uint32_t argb) {
    // A short-lived canvas is made per clear. It shares the fixture's font cache, so no font is
    // made twice.
    GdiCanvas canvas(buffer_.DC(), fonts_);
    canvas.FillRect(Rect{0, 0, buffer_.Width(), buffer_.Height()}, argb);
  }
  // The buffer's alpha byte is dropped, so results compare as plain RGB whatever alpha the drawing
  // left.
  uint32_t At(int x, int y) const { return buffer_.Pixel(x, y) & 0xFFFFFF; }
  // Number of dark pixels inside r and outside it.
  int DarkIn(const Rect& r) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += IsDark(At(x, y));
    return n;
  }
  // This is the whole buffer minus r, so r is expected to lie inside the buffer.
  int DarkOutside(const Rect& r) const { return DarkIn(Rect{0, 0, buffer_.Width(), buffer_.Height()}) - DarkIn(r); }

  HWND window_ = nullptr;
  BackBuffer buffer_;
  FontCache fonts_;
  ImageDibCache images_;
};

// Worked blends: 0x80 black over white gives 255·(1 − 128/255) = 127, which is 0x7F7F7F. Quarter
// red over blue gives red 0x40 and blue 255·191/255 = 0xBF, which is 0x4000BF.
TEST_F(GdiCanvasTest, FillFollowsTheColourRules) {
  struct Case {
    uint32_t background, fill, expected;
    int tolerance;
  } cases[] = {
      {0xFFFFFFFF, 0x00FFFFFF, kWhite, 0},       // alpha 0 draws nothing
      {0xFFFFFFFF, 0x00000000, kWhite, 0},       // nor does 0, "no colour"
      {0xFF000000, 0x00123456, kBlack, 0},
      {0xFFFFFFFF, 0xFF336699, 0x336699, 0},     // opaque
      {0xFFFFFFFF, 0x80000000, kGrey - 0x010101, 2},  // half black over white
      {0xFF000000, 0x80FF0000, 0x800000, 2},     // half red over black
      {0xFF0000FF, 0x40FF0000, 0x4000BF, 2},     // a quarter red over blue
  };
  for (const Case& c : cases) {
    Clear(c.background);
    GdiCanvas canvas(buffer_.DC(), fonts_);
    canvas.FillRect(Rect{10, 10, 30, 30}, c.fill);
    EXPECT_TRUE(Near(At(10, 10), c.expected, c.tolerance)) << std::hex << c.fill << " gave " << At(10, 10);
    EXPECT_TRUE(Near(At(29, 29), c.expected, c.tolerance)) << std::hex << c.fill;
    // The rectangle {10, 10, 30, 30} covers pixels 10 to 29 on each axis.
    EXPECT_EQ(At(30, 30), c.background & 0xFFFFFF) << "right and bottom edges are exclusive";
    EXPECT_EQ(At(9, 9), c.background & 0xFFFFFF);
  }
}

TEST_F(GdiCanvasTest, BlendingIgnoresTheBufferAlpha) {
  // Text drawing leaves alpha 0 in the DIB; a half-transparent fill must blend all the same.
  Clear(0xFFFFFFFF);
  uint32_t* bits = buffer_.Bits();
  // Clearing every pixel's alpha byte imitates what text drawing leaves behind.
  for (int i = 0; i < buffer_.Width() * buffer_.Height(); ++i) bits[i] &= 0x00FFFFFF;
  GdiCanvas canvas(buffer_.DC(), fonts_);
  canvas.FillRect(Rect{0, 0, 20, 20}, 0x80000000);
  // Half black over white must still land near 0x7F even though the destination alpha is 0.
  EXPECT_TRUE(Near(At(5, 5), 0x7F7F7F, 2)) << std::hex << At(5, 5);
}

TEST_F(GdiCanvasTest, ImageIsStretchedOverTheDestination) {
  // The 2x2 image is stretched to 40x20, so each source pixel fills a 20x10 block. Red covers x
  // 10..29 and y 10..19, and yellow ends at (49, 29).
  const DecodedImage image = MakeImage(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00});
  GdiCanvas canvas(buffer_.DC(), fonts_, &images_);
  // An all-zero source means the whole image, and an all-zero last rectangle means no nine-grid.
  canvas.DrawImage(image, Rect{}, Rect{10, 10, 50, 30}, Rect{});
  EXPECT_EQ(At(10, 10), kRed);
  EXPECT_EQ(At(29, 19), kRed);
  EXPECT_EQ(At(30, 10), kGreen);
  EXPECT_EQ(At(49, 19), kGreen);
  EXPECT_EQ(At(10, 20), kBlue);
  EXPECT_EQ(At(49, 29), kYellow);
  // x 50 and y 30 lie just past the destination.
  EXPECT_EQ(At(50, 29), kWhite);
  EXPECT_EQ(At(49, 30), kWhite);
}

TEST_F(GdiCanvasTest, AtADisplayScaleOpaqueImagesAreFilteredStraightIntoTheBufferInsideTheClip) {
  // Black and white side by side drawn four times as wide: the filter gives shades between them
  // where a stretching blit repeats the nearest pixel. Only what the clip leaves is written.
  const DecodedImage image = MakeImage(2, 1, {0xFF000000, 0xFFFFFFFF});
  // The resampling cache, together with direct access to the buffer's pixels, lets the canvas
  // filter into the buffer instead of stretching with GDI.
  ResampledDibCache resampled;
  // A red background shows every pixel the draws left untouched.
  Clear(0xFFFF0000);
  {
    GdiCanvas canvas(buffer_.DC(), fonts_, &images_, &resampled, buffer_.Pixels());
    // The clip ends at x 14, and the image covers x 10..17 and y 10..11, so x 14..17 must stay
    // red.
    canvas.PushClip(Rect{0, 0, 14, 120});
    canvas.DrawImage(image, Rect{}, Rect{10, 10, 18, 12}, Rect{});
    canvas.PopClip();
    // A clip of another shape than a rectangle is left to GDI, which keeps the corners.
    canvas.PushRoundClip(Rect{40, 40, 80, 80}, 30, 30);
    // With a round clip of radius 30, the corner pixels (40, 40) and (79, 79) stay red and only
    // the middle is drawn.
    canvas.DrawImage(image, Rect{}, Rect{40, 40, 80, 80}, Rect{});
    canvas.PopClip();
  }
  EXPECT_EQ(At(10, 10), kBlack);
  for (int x : {12, 13}) {
    const uint32_t p = At(x, 11);
    // A filtered shade between black and white is grey, so its red and blue channels are equal,
    // and it is neither pure black nor pure white.
    EXPECT_TRUE(p != kBlack && p != kWhite && (p & 0xFF) == (p >> 16)) << std::hex << x << ": " << p;
  }
  // The shades must brighten from left to right, from the black pixel toward the white one.
  EXPECT_LT(At(12, 10) & 0xFF, At(13, 10) & 0xFF);
  // Pixel 9 lies left of the destination, and 14 and 17 were cut off by the clip.
  for (int x : {9, 14, 17}) EXPECT_EQ(At(x, 10), kRed) << x;
  // Row 12 lies below the two destination rows.
  EXPECT_EQ(At(10, 12), kRed);
  EXPECT_EQ(At(40, 40), kRed);
  EXPECT_EQ(At(79, 79), kRed);
  EXPECT_NE(At(60, 60), kRed);
}

TEST_F(GdiCanvasTest, ImageMovedIntoADibDrawsTheSameWithoutItsPixels) {
  DecodedImage image = MakeImage(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00});
  // After the move the pixel data lives only in the DIB, so drawing must rely on AdoptedDib.
  MoveIntoDib(image);
  ASSERT_NE(AdoptedDib(image), nullptr);
  EXPECT_TRUE(image.pixels.empty()) << "the pixels are held once, in the DIB";
  GdiCanvas canvas(buffer_.DC(), fonts_);  // no cache: the adopted DIB is used directly
  canvas.DrawImage(image, Rect{}, Rect{10, 10, 50, 30}, Rect{});
  EXPECT_EQ(At(10, 10), kRed);
  EXPECT_EQ(At(30, 10), kGreen);
  EXPECT_EQ(At(10, 20), kBlue);
  EXPECT_EQ(At(49, 29), kYellow);
}

TEST_F(GdiCanvasTest, SourcePartIsCutToTheImage) {
  // Quadrants of 2x2 pixels: red, green / blue, yellow.
  const DecodedImage image = PaintImage(4, 4, [](int x, int y) {
    const uint32_t colors[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    // Quadrant index: (y / 2) · 2 + x / 2. For example, pixel (3, 1) gives 0 · 2 + 1, which is
    // green.
    return colors[(y / 2) * 2 + x / 2];
  });
  struct Case {
    Rect source;
    uint32_t topLeft, bottomRight;
  } cases[] = {
      {Rect{}, kRed, kYellow},              // all zero: the whole image
      {Rect{2, 2, 4, 4}, kYellow, kYellow},  // one quadrant
      {Rect{2, 0, 40, 40}, kGreen, kYellow},  // right and bottom cut to the image
      {Rect{0, 0, 2, 4}, kRed, kBlue},
  };
  for (const Case& c : cases) {
    Clear(0xFFFFFFFF);
    GdiCanvas canvas(buffer_.DC(), fonts_, &images_);
    // Each case stretches its source part over 40x40. {2, 0, 40, 40} is cut to {2, 0, 4, 4}, the
    // right half, so the top-left is green and the bottom-right is yellow.
    canvas.DrawImage(image, c.source, Rect{0, 0, 40, 40}, Rect{});
    EXPECT_EQ(At(0, 0), c.topLeft) << c.source.left << "," << c.source.top << "," << c.source.right;
    EXPECT_EQ(At(39, 39), c.bottomRight) << c.source.left << "," << c.source.top << "," << c.source.right;
  }
  Clear(0xFFFFFFFF);
  GdiCanvas canvas(buffer_.DC(), fonts_, &images_);
  // This source lies wholly past the 4x4 image.
  canvas.DrawImage(image, Rect{4, 4, 8, 8}, Rect{0, 0, 40, 40}, Rect{});
  EXPECT_EQ(DarkIn(Rect{0, 0, 40, 40}), 0);
  EXPECT_EQ(At(0, 0), kWhite) << "a source part outside the image draws nothing";
}

TEST_F(GdiCanvasTest, NineGridKeepsCornersUnscaled) {
  // 6x6 image: 2-pixel corners in four colours, black edges, grey centre.
  const DecodedImage image = PaintImage(6, 6, [](int x, int y) -> uint32_t {
    const bool left = x < 2, right = x >= 4, top = y < 2, bottom = y >= 4;
    if (top && left) return 0xFFFF0000;
    if (top && right) return 0xFF00FF00;
    if (bottom && left) return 0xFF0000FF;
    if (bottom && right) return 0xFFFFFF00;
    if (left || right || top || bottom) return 0xFF000000;
    return 0xFF808080;
  });
  GdiCanvas canvas(buffer_.DC(), fonts_, &images_);
  // Margins of 2 on each side keep the corners at 2x2 while the 60x40 destination stretches the
  // rest. The red corner covers x 10..11, grey starts at 12, and the right corner covers x 68..69.
  canvas.DrawImage(image, Rect{}, Rect{10, 10, 70, 50}, Rect{2, 2, 2, 2});
  // Corners stay 2x2.
  EXPECT_EQ(At(10, 10), kRed);
  EXPECT_EQ(At(11, 11), kRed);
  EXPECT_EQ(At(12, 12), kGrey);
  EXPECT_EQ(At(69, 10), kGreen);
  EXPECT_EQ(At(68, 11), kGreen);
  EXPECT_EQ(At(10, 49), kBlue);
  EXPECT_EQ(At(69, 49), kYellow);
  EXPECT_EQ(At(67, 47), kGrey);
  // Edges stretched along their length only, 2 pixels thick.
  EXPECT_EQ(At(40, 10), kBlack);
  EXPECT_EQ(At(40, 11), kBlack);
  EXPECT_EQ(At(40, 12), kGrey);
  EXPECT_EQ(At(11, 30), kBlack);
  EXPECT_EQ(At(12, 30), kGrey);
  EXPECT_EQ(At(68, 30), kBlack);
  EXPECT_EQ(At(40, 48), kBlack);
  // Centre stretched both ways, nothing outside.
  EXPECT_EQ(At(40, 30), kGrey);
  EXPECT_EQ(At(70, 30), kWhite);
  EXPECT_EQ(At(40, 50), kWhite);

  // A destination smaller than the corners keeps to itself.
  canvas.DrawImage(image, Rect{}, Rect{100, 10, 103, 13}, Rect{2, 2, 2, 2});
  // A 3x3 destination is smaller than the two 2-pixel corners together, yet the drawing stays
  // inside x 100..102 and y 10..12, still red at the top-left and yellow at the bottom-right.
  EXPECT_EQ(At(100, 10), kRed);
  EXPECT_EQ(At(102, 12), kYellow);
  EXPECT_EQ(At(103, 12), kWhite);
  EXPECT_EQ(At(102, 13), kWhite);
}

TEST_F(GdiCanvasTest, TransparencyAndFadeBlend) {
  // Premultiplied half-transparent black, and opaque red faded to half.
  const DecodedImage halfBlack = MakeImage(1, 1, {0x80000000});
  const DecodedImage red = MakeImage(1, 1, {0xFFFF0000});
  const DecodedImage clear = MakeImage(1, 1, {0x00000000});
  GdiCanvas canvas(buffer_.DC(), fonts_, &images_);
  canvas.DrawImage(halfBlack, Rect{}, Rect{0, 0, 10, 10}, Rect{});
  // The last argument fades opaque red to half. Over white this gives R 255 and G and B about 127,
  // which is 0xFF7F7F.
  canvas.DrawImage(red, Rect{}, Rect{10, 0, 20, 10}, Rect{}, 128);
  canvas.DrawImage(clear, Rect{}, Rect{20, 0, 30, 10}, Rect{});
  // A fade of 0 draws nothing, as a fully transparent pixel does.
  canvas.DrawImage(red, Rect{}, Rect{30, 0, 40, 10}, Rect{}, 0);
  EXPECT_TRUE(Near(At(5, 5), 0x7F7F7F, 2)) << std::hex << At(5, 5);
  EXPECT_TRUE(Near(At(15, 5), 0xFF7F7F, 2)) << std::hex << At(15, 5);
  EXPECT_EQ(At(25, 5), kWhite);
  EXPECT_EQ(At(35, 5), kWhite);
}

TEST_F(GdiCanvasTest, ImagesDrawTheSameWithoutACache) {
  const DecodedImage image = MakeImage(2, 1, {0xFF0000FF, 0xFF00FF00});
  // With no cache passed, the canvas converts the image itself.
  GdiCanvas canvas(buffer_.DC(), fonts_);
  canvas.DrawImage(image, Rect{}, Rect{0, 0, 20, 10}, Rect{});
  EXPECT_EQ(At(0, 0), kBlue);
  EXPECT_EQ(At(19, 9), kGreen);
}

TEST_F(GdiCanvasTest, CacheFollowsAnImageWhosePixelsWereReplaced) {
  DecodedImage image = MakeImage(1, 1, {0xFF0000FF});
  {
    GdiCanvas canvas(buffer_.DC(), fonts_, &images_);
    canvas.DrawImage(image, Rect{}, Rect{0, 0, 10, 10}, Rect{});
  }
  // The same DecodedImage object gets new pixels and a new size. A cache entry still holding the
  // old blue pixel would leave (9, 9) blue.
  image = MakeImage(2, 1, {0xFFFF0000, 0xFFFF0000});
  GdiCanvas canvas(buffer_.DC(), fonts_, &images_);
  canvas.DrawImage(image, Rect{}, Rect{0, 0, 10, 10}, Rect{});
  EXPECT_EQ(At(9, 9), kRed);
}

TEST_F(GdiCanvasTest, ClipsNestAndPop) {
  GdiCanvas canvas(buffer_.DC(), fonts_);
  canvas.PushClip(Rect{10, 10, 60, 60});
  // Only the intersection, x and y 40..59, can be drawn into.
  canvas.PushClip(Rect{40, 40, 100, 100});  // intersects with the outer clip
  canvas.FillRect(Rect{0, 0, 200, 120}, 0xFF000000);
  EXPECT_EQ(At(40, 40), kBlack);
  EXPECT_EQ(At(59, 59), kBlack);
  EXPECT_EQ(At(60, 60), kWhite);
  EXPECT_EQ(At(39, 50), kWhite);
  EXPECT_EQ(At(20, 20), kWhite);
  canvas.PopClip();
  // After one pop the outer clip, 10..59, applies again.
  canvas.FillRect(Rect{0, 0, 200, 120}, 0xFFFF0000);
  EXPECT_EQ(At(10, 10), kRed);
  EXPECT_EQ(At(9, 9), kWhite);
  EXPECT_EQ(At(60, 60), kWhite);
  canvas.PopClip();
  canvas.PopClip();  // one pop too many is harmless
  // With every clip popped, the fill reaches the corner pixel (0, 0).
  canvas.FillRect(Rect{0, 0, 200, 120}, 0xFF0000FF);
  EXPECT_EQ(At(0, 0), kBlue);
}

TEST_F(GdiCanvasTest, CanvasLeavesTheDcUnclipped) {
  {
    // This canvas ends with two clips still pushed. The next canvas over the same DC must be able
    // to fill everywhere.
    GdiCanvas canvas(buffer_.DC(), fonts_);
    canvas.PushClip(Rect{0, 0, 5, 5});
    canvas.PushRoundClip(Rect{0, 0, 5, 5}, 2, 2);
  }
  GdiCanvas canvas(buffer_.DC(), fonts_);
  canvas.FillRect(Rect{0, 0, 200, 120}, 0xFF000000);
  EXPECT_EQ(At(150, 100), kBlack);
}

TEST_F(GdiCanvasTest, RoundClipCutsTheCorners) {
  GdiCanvas canvas(buffer_.DC(), fonts_);
  // Ellipses of 16x16 round the corners, while the edges run straight between them.
  canvas.PushRoundClip(Rect{20, 20, 80, 60}, 16, 16);
  canvas.FillRect(Rect{0, 0, 200, 120}, 0xFF000000);
  EXPECT_EQ(At(20, 20), kWhite) << "corner pixel lies outside the ellipse";
  EXPECT_EQ(At(79, 59), kWhite);
  EXPECT_EQ(At(79, 20), kWhite);
  EXPECT_EQ(At(50, 40), kBlack);
  // The straight edges reach the rectangle's own edges, as a plain clip does.
  EXPECT_EQ(At(20, 40), kBlack);
  EXPECT_EQ(At(79, 40), kBlack);
  EXPECT_EQ(At(50, 20), kBlack);
  EXPECT_EQ(At(50, 59), kBlack);
  EXPECT_EQ(At(80, 40), kWhite);
  EXPECT_EQ(At(50, 60), kWhite);
}

TEST_F(GdiCanvasTest, BorderWidthsPerSide) {
  GdiCanvas canvas(buffer_.DC(), fonts_);
  // The widths are left 1, top 2, right 3 and bottom 4, so the border covers column 10, rows
  // 10..11, columns 57..59 and rows 56..59.
  canvas.DrawBorder(Rect{10, 10, 60, 60}, Rect{1, 2, 3, 4}, 0x00000000);  // alpha is ignored
  const int y = 35, x = 35;
  EXPECT_EQ(At(10, y), kBlack);
  EXPECT_EQ(At(11, y), kWhite);
  EXPECT_EQ(At(x, 11), kBlack);
  EXPECT_EQ(At(x, 12), kWhite);
  EXPECT_EQ(At(57, y), kBlack);
  EXPECT_EQ(At(56, y), kWhite);
  EXPECT_EQ(At(x, 56), kBlack);
  EXPECT_EQ(At(x, 55), kWhite);
  EXPECT_EQ(At(60, y), kWhite);
  EXPECT_EQ(At(x, 60), kWhite);
  EXPECT_EQ(At(9, y), kWhite);
}

TEST_F(GdiCanvasTest, RoundedBorderStaysInsideWithRoundCorners) {
  GdiCanvas canvas(buffer_.DC(), fonts_);
  // A 2-pixel outline with 20x20 corner ellipses lies wholly inside the rectangle.
  canvas.DrawBorder(Rect{10, 10, 70, 50}, Rect{2, 2, 2, 2}, 0xFF000000, 20, 20);
  EXPECT_EQ(At(10, 10), kWhite) << "the corner is rounded off";
  EXPECT_EQ(At(40, 10), kBlack);
  EXPECT_EQ(At(40, 11), kBlack);
  EXPECT_EQ(At(40, 12), kWhite);
  EXPECT_EQ(At(10, 30), kBlack);
  EXPECT_EQ(At(69, 30), kBlack);
  EXPECT_EQ(At(40, 49), kBlack);
  EXPECT_EQ(At(40, 30), kWhite) << "an outline, not a fill";
  EXPECT_EQ(At(70, 30), kWhite);
  EXPECT_EQ(At(40, 50), kWhite);
}

TEST_F(GdiCanvasTest, TextIsDrawnInsideItsRectAndClipped) {
  const FontDesc font{false, L"Tahoma", 16};
  const Rect box{20, 20, 120, 60};
  {
    GdiCanvas canvas(buffer_.DC(), fonts_);
    canvas.DrawText(box, L"Tessaly", font, 0xFF000000, kTextCenter | kTextVCenter | kTextSingleLine);
  }
  // The text leaves some ink inside its box and none outside it.
  EXPECT_GT(DarkIn(box), 10);
  EXPECT_EQ(DarkOutside(box), 0);

  // Text far wider and taller than a small box is cut at its edges.
  Clear(0xFFFFFFFF);
  const Rect small{30, 30, 50, 38};
  {
    GdiCanvas canvas(buffer_.DC(), fonts_);
    // Text 24 high in a box 8 high and 20 wide must be cut on every side.
    canvas.DrawText(small, L"WWWWWWWWWWWWWWWWWWWW", FontDesc{false, L"Tahoma", 24}, 0xFF000000,
                    kTextLeft | kTextVCenter | kTextSingleLine);
  }
  EXPECT_GT(DarkIn(small), 0);
  EXPECT_EQ(DarkOutside(small), 0);
}

TEST_F(GdiCanvasTest, AmpersandIsAnOrdinaryCharacter) {
  // As a shortcut prefix "&&" would draw one "&" and "&A" an underlined "A".
  const FontDesc font{false, L"Tahoma", 24};
  const unsigned style = kTextLeft | kTextTop | kTextSingleLine;
  const Rect one{10, 10, 100, 50}, two{10, 60, 100, 100};
  {
    GdiCanvas canvas(buffer_.DC(), fonts_);
    canvas.DrawText(one, L"&", font, 0xFF000000, style);
    canvas.DrawText(two, L"&&", font, 0xFF000000, style);
  }
  const int single = DarkIn(one);
  EXPECT_GT(single, 5);
  // "&&" must give clearly more ink than "&". If it were read as a shortcut prefix, it would draw
  // a single "&".
  EXPECT_GT(DarkIn(two), single * 3 / 2);
}

TEST_F(GdiCanvasTest, TextUsesOnlyTheRgbOfItsColour) {
  const Rect box{10, 10, 190, 60};
  {
    GdiCanvas canvas(buffer_.DC(), fonts_);
    // The full-block characters give solid areas of exact colour. The colour's alpha of 0 must not
    // stop the text from drawing.
    canvas.DrawText(box, L"\x2588\x2588\x2588 MMM", FontDesc{false, L"Tahoma", 28}, 0x000000FF,
                    kTextLeft | kTextVCenter | kTextSingleLine);
  }
  int blue = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) blue += At(x, y) == kBlue;
  EXPECT_GT(blue, 10) << "alpha 0 in a text colour still draws";
}

TEST_F(GdiCanvasTest, NativeHandleIsTheDc) {
  GdiCanvas canvas(buffer_.DC(), fonts_);
  EXPECT_EQ(canvas.NativeHandle(), buffer_.DC());
}

TEST_F(GdiCanvasTest, PresentCopiesTheAreaToTheWindow) {
  // The window is shown so that its DC has pixels on screen to read back.
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  UpdateWindow(window_);
  {
    GdiCanvas canvas(buffer_.DC(), fonts_);
    canvas.FillRect(Rect{0, 0, 200, 120}, 0xFF00FF00);
  }
  HDC windowDc = GetDC(window_);
  // Only x and y 10..29 are copied, so (40, 40) keeps the window's own paint.
  buffer_.Present(windowDc, Rect{10, 10, 30, 30});
  // Batched GDI calls are flushed before GetPixel reads the window.
  GdiFlush();
  const COLORREF inside = GetPixel(windowDc, 20, 20);
  const COLORREF outside = GetPixel(windowDc, 40, 40);
  ReleaseDC(window_, windowDc);
  EXPECT_EQ(inside, RGB(0, 255, 0));
  EXPECT_NE(outside, RGB(0, 255, 0));
}

TEST(BackBufferTest, KeepsItsBitmapWhileTheSizeStays) {
  BackBuffer buffer;
  EXPECT_EQ(buffer.Bits(), nullptr);
  // A zero width is refused, and no bitmap is made.
  EXPECT_FALSE(buffer.Resize(0, 10));
  ASSERT_TRUE(buffer.Resize(30, 20));
  uint32_t* bits = buffer.Bits();
  ASSERT_NE(bits, nullptr);
  bits[0] = 0x12345678;
  // Resizing to the same size keeps the bitmap, so the pixel written above survives.
  ASSERT_TRUE(buffer.Resize(30, 20));
  EXPECT_EQ(buffer.Bits()[0], 0x12345678u);
  ASSERT_TRUE(buffer.Resize(40, 25));
  EXPECT_EQ(buffer.Width(), 40);
  EXPECT_EQ(buffer.Height(), 25);
  // x 40 is one past the last column of a 40-wide buffer, and reads as 0.
  EXPECT_EQ(buffer.Pixel(40, 0), 0u);
  EXPECT_EQ(GetDeviceCaps(buffer.DC(), BITSPIXEL), 32);
}

}  // namespace
}  // namespace kit
