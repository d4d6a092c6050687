// The SSE2 filter against the plain one: the same pixels, bit for bit, over shrinking,
// enlarging and mixed sizes, odd widths, parts of a larger image and regions of the result.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "kit/core/image_resample.h"

namespace {

// Premultiplied pixels of every kind: opaque, transparent and partly so, colour at or below alpha.
std::vector<uint32_t> NoisyPixels(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (uint32_t& p : pixels) {
    const uint32_t kind = random() % 4;
    const uint32_t a = kind == 0 ? 255 : kind == 1 ? 0 : random() % 256;
    const uint32_t r = a ? random() % (a + 1) : 0, g = a ? random() % (a + 1) : 0, b = a ? random() % (a + 1) : 0;
    p = a << 24 | r << 16 | g << 8 | b;
  }
  return pixels;
}

struct Case {
  const char* what;
  int imageWidth, imageHeight;
  kit::Rect part;
  int width, height;
  kit::Rect region;  // of the result; empty: all of it
};

TEST(ResampleKernel, Sse2GivesThePlainFiltersPixels) {
  if (!kit::HasResampleKernel(kit::ResampleKernel::kSse2)) GTEST_SKIP() << "no SSE2 in this build";
  const Case cases[] = {
      {"background @2x to the 200 % window (wider, shorter)", 984, 750, {0, 0, 984, 750}, 1164, 724, {}},
      {"background to the 150 % window", 492, 375, {0, 0, 492, 375}, 873, 543, {}},
      {"halved", 64, 48, {0, 0, 64, 48}, 32, 24, {}},
      {"shrunk by an odd ratio to an odd width", 101, 37, {0, 0, 101, 37}, 29, 11, {}},
      {"doubled, odd source width", 33, 7, {0, 0, 33, 7}, 66, 14, {}},
      {"one column and one row", 1, 1, {0, 0, 1, 1}, 5, 3, {}},
      {"to one pixel", 17, 9, {0, 0, 17, 9}, 1, 1, {}},
      {"a part inside a larger image", 80, 60, {7, 5, 46, 38}, 61, 20, {}},
      {"only a region of the result", 120, 90, {0, 0, 120, 90}, 250, 170, {13, 21, 199, 160}},
      {"a region reaching past the result", 30, 30, {0, 0, 30, 30}, 45, 45, {40, 40, 60, 60}},
  };
  unsigned seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint32_t> source = NoisyPixels(c.imageWidth, c.imageHeight, seed++);
    const kit::Rect region = c.region.IsEmpty() ? kit::Rect{0, 0, c.width, c.height} : c.region;
    const kit::Rect area = region.Intersect(kit::Rect{0, 0, c.width, c.height});
    const int stride = area.Width() + 3;  // a picture wider than the region, as a back buffer is
    std::vector<uint32_t> plain(static_cast<size_t>(stride) * area.Height(), 0xDEADBEEF), sse2 = plain;
    ASSERT_TRUE(kit::ResampleRegionIntoWith(kit::ResampleKernel::kPlain, source.data(), c.imageWidth, c.part, c.width,
                                            c.height, region, plain.data(), stride));
    ASSERT_TRUE(kit::ResampleRegionIntoWith(kit::ResampleKernel::kSse2, source.data(), c.imageWidth, c.part, c.width,
                                            c.height, region, sse2.data(), stride));
    for (int y = 0; y < area.Height(); ++y) {
      for (int x = 0; x < stride; ++x) {
        const size_t i = static_cast<size_t>(y) * stride + x;
        ASSERT_EQ(plain[i], sse2[i]) << "at " << x << "," << y;
      }
    }
  }
}

}  // namespace
