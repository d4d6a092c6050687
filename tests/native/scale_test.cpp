// The display scale's one rounding rule, and resizing image pixels with a filter.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kit/core/image_resample.h"
#include "kit/core/scale.h"

using kit::Rect;
using kit::Scale;

TEST(Scale, EdgesRoundHalvesUpAtEveryScale) {
  const struct {
    int dpi, value, edge;
  } cases[] = {
      {96, 581, 581},  {120, 1, 1},    {120, 2, 3},    {120, 582, 728}, {120, 362, 453}, {144, 1, 2},
      {144, 581, 872}, {144, 582, 873}, {144, 362, 543}, {192, 362, 724}, {144, -1, -1},  {144, -3, -4},
      {168, 10, 18},   {240, 3, 8},
  };
  for (const auto& c : cases) EXPECT_EQ(Scale(c.dpi).Edge(c.value), c.edge) << c.dpi << " " << c.value;
  EXPECT_EQ(Scale(144).Sizes({582, 462}), (kit::Size{873, 693}));
  EXPECT_TRUE(Scale(96).IsIdentity());
  EXPECT_TRUE(Scale(0).IsIdentity());  // no answer from the system: as before
  // The far ends of the coordinate range stay in int at any DPI.
  EXPECT_EQ(Scale(96 * 16).Edge(kit::kMaxPosition), std::numeric_limits<int>::max());
  EXPECT_EQ(Scale(96 * 16).Edge(-kit::kMaxPosition), std::numeric_limits<int>::min());
}

TEST(Scale, DeviceSizesMapBackToTheDesignTheyCameFrom) {
  for (int dpi : {96, 108, 120, 144, 168, 192, 240, 288}) {
    const Scale s(dpi);
    for (int x = -50; x <= 3000; ++x) {
      ASSERT_EQ(s.ToDesign(s.Edge(x)), x) << dpi;
      // A measured length rounded up in design units holds the measurement when scaled back.
      ASSERT_GE(s.Edge(s.CeilToDesign(x)), x) << dpi;
    }
  }
}

TEST(Scale, InsetsAreTheDistancesBetweenScaledEdges) {
  const Scale s(144);
  const Rect outer{0, 0, 582, 362};
  EXPECT_EQ(s.Insets(outer, Rect{1, 1, 1, 1}), (Rect{2, 2, 1, 1}));
  EXPECT_EQ(s.Insets(outer, Rect{}), Rect{});
  EXPECT_EQ(Scale(96).Insets(outer, Rect{1, 2, 3, 4}), (Rect{1, 2, 3, 4}));
}

namespace {
uint32_t Argb(int a, int r, int g, int b) {
  return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
         static_cast<uint32_t>(b);
}
int Channel(uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }
}  // namespace

TEST(Resample, EnlargingBlendsNeighboursInsteadOfRepeatingThem) {
  // Black and white side by side, twice as wide: the middle pixels are shades between them,
  // where repeating the nearest pixel would give a hard step.
  const uint32_t pixels[] = {Argb(255, 0, 0, 0), Argb(255, 255, 255, 255)};
  const auto out = kit::ResamplePixels(pixels, 2, Rect{0, 0, 2, 1}, 4, 1);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], Argb(255, 0, 0, 0));
  EXPECT_EQ(out[3], Argb(255, 255, 255, 255));
  EXPECT_GT(Channel(out[1], 16), 0);
  EXPECT_LT(Channel(out[1], 16), Channel(out[2], 16));
  EXPECT_LT(Channel(out[2], 16), 255);
}

TEST(Resample, ShrinkingAveragesAndKeepsPremultipliedColourWithinAlpha) {
  // A 4x2 part of a wider image: transparent and half-transparent red, shrunk to 2x1.
  const uint32_t t = Argb(0, 0, 0, 0), red = Argb(128, 128, 0, 0), other = Argb(255, 0, 255, 0);
  const uint32_t pixels[] = {t, red, red, red, other, t, red, red, red, other};
  const auto out = kit::ResamplePixels(pixels, 5, Rect{0, 0, 4, 2}, 2, 1);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(Channel(out[0], 24), 64);   // half of the area at alpha 128
  EXPECT_EQ(Channel(out[0], 16), 64);
  EXPECT_EQ(out[1], red);                // the source column beyond the part is not read
  for (uint32_t p : out) EXPECT_LE(Channel(p, 16), Channel(p, 24));
}

TEST(Resample, AnEvenColourStaysEvenAtAnyScaleAndEmptyInputGivesNothing) {
  std::vector<uint32_t> pixels(7 * 5, Argb(200, 10, 100, 150));
  for (auto size : {kit::Size{14, 10}, kit::Size{9, 6}, kit::Size{3, 2}, kit::Size{7, 5}}) {
    const auto out = kit::ResamplePixels(pixels.data(), 7, Rect{0, 0, 7, 5}, size.cx, size.cy);
    ASSERT_EQ(out.size(), static_cast<size_t>(size.cx * size.cy));
    for (uint32_t p : out) ASSERT_EQ(p, Argb(200, 10, 100, 150));
  }
  EXPECT_TRUE(kit::ResamplePixels(pixels.data(), 7, Rect{}, 3, 3).empty());
  EXPECT_TRUE(kit::ResamplePixels(pixels.data(), 7, Rect{0, 0, 7, 5}, 0, 3).empty());
  EXPECT_TRUE(kit::ResamplePixels(nullptr, 7, Rect{0, 0, 7, 5}, 3, 3).empty());}

// A destination beyond the bound (a skin sizing a control beyond reason) is refused, not
// allocated; one within it is made.
TEST(Resample, ADestinationBeyondTheBoundIsRefused) {
  std::vector<uint32_t> pixels(7 * 5, Argb(200, 10, 100, 150));
  EXPECT_TRUE(kit::ResamplePixels(pixels.data(), 7, Rect{0, 0, 7, 5}, 1 << 20, 1 << 20).empty());
  EXPECT_TRUE(kit::ResamplePixels(pixels.data(), 7, Rect{0, 0, 7, 5}, 1 << 25, 1).empty());
  EXPECT_EQ(kit::ResamplePixels(pixels.data(), 7, Rect{0, 0, 7, 5}, 4096, 1024).size(), 4096u * 1024u);
}
