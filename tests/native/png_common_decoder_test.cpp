// The decoder for the common PNG kinds is held to the general decoder: wherever both decode a
// file they give the same pixels, and what the fast one does not fully understand still decodes
// (or fails) exactly as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "fixtures/reader/png_builder.h"
#include "kit/core/image.h"
#include "kit/core/png_common_decoder.h"

namespace {

using kit_fixtures::Deflate;
using kit_fixtures::PngHeaderChunkData;
using kit_fixtures::PngSignature;
using kit_fixtures::PutPngChunk;

constexpr uint32_t kMask = 0x00FF00FF;

// Decodes both ways and expects the same outcome; returns whether the file decoded.
bool ExpectSameAsGeneral(const std::string& png, const std::string& what, bool hasMask = false) {
  kit::DecodedImage fast, general;
  std::string fastError, generalError;
  const bool fastOk = kit::DecodeImage(png, fast, fastError, hasMask, kMask);
  const bool generalOk = kit::DecodeImageGenerally(png, general, generalError, hasMask, kMask);
  EXPECT_EQ(fastOk, generalOk) << what << ": " << fastError << " / " << generalError;
  EXPECT_EQ(fast.width, general.width) << what;
  EXPECT_EQ(fast.height, general.height) << what;
  EXPECT_EQ(fast.hasAlpha, general.hasAlpha) << what;
  EXPECT_TRUE(fast.pixels == general.pixels) << what;
  return fastOk;
}

// Whether the common decoder itself decodes the file (rather than leaving it to the general one).
bool CommonDecoderTakes(const std::string& png) {
  const auto* data = reinterpret_cast<const unsigned char*>(png.data());
  const kit::PngHeader header = kit::ReadPngHeader(data);
  std::vector<uint32_t> pixels(static_cast<size_t>(header.width) * header.height);
  bool hasAlpha = false;
  return kit::DecodeCommonPng(data, png.size(), pixels.data(), false, 0, hasAlpha);
}

// A PNG of already filtered rows (each starting with its filter byte), the compressed data split
// into image data chunks of chunkSize bytes, with the given chunks before the data.
std::string PngOfRows(uint32_t width, uint32_t height, uint8_t colorType, const std::string& rows, size_t chunkSize,
                      const std::string& before = "", uint8_t bitDepth = 8) {
  std::string png = PngSignature();
  PutPngChunk(png, "IHDR", PngHeaderChunkData(width, height, colorType, bitDepth));
  png += before;
  const std::string packed = Deflate(rows);
  for (size_t at = 0; at < packed.size(); at += chunkSize) PutPngChunk(png, "IDAT", packed.substr(at, chunkSize));
  PutPngChunk(png, "IEND", "");
  return png;
}

// Rows of random bytes under the given filters (one per row, repeating).
std::string RandomRows(uint32_t width, uint32_t height, int channels, const std::vector<int>& filters,
                       std::mt19937& random) {
  std::string rows;
  for (uint32_t y = 0; y < height; ++y) {
    rows += static_cast<char>(filters[y % filters.size()]);
    for (uint32_t i = 0; i < width * static_cast<uint32_t>(channels); ++i) rows += static_cast<char>(random() & 0xFF);
  }
  return rows;
}

TEST(PngCommonDecoder, EveryFilterAndEveryChunkingGivesTheGeneralDecodersPixels) {
  std::mt19937 random(2026);
  const std::vector<std::vector<int>> filterSets = {{0}, {1}, {2}, {3}, {4}, {4, 3, 2, 1, 0}};
  for (uint8_t colorType : {2, 6}) {
    const int channels = colorType == 6 ? 4 : 3;
    for (const auto& filters : filterSets) {
      for (size_t chunkSize : {size_t{1}, size_t{7}, size_t{1} << 20}) {
        const std::string png = PngOfRows(61, 23, colorType, RandomRows(61, 23, channels, filters, random), chunkSize);
        const std::string what = "colour type " + std::to_string(colorType) + ", filter " +
                                 std::to_string(filters[0]) + " of " + std::to_string(filters.size()) +
                                 ", chunks of " + std::to_string(chunkSize);
        EXPECT_TRUE(CommonDecoderTakes(png)) << what;
        EXPECT_TRUE(ExpectSameAsGeneral(png, what)) << what;
        EXPECT_TRUE(ExpectSameAsGeneral(png, what + ", masked", true)) << what;
      }
    }
  }
}

TEST(PngCommonDecoder, TheShippedArtDecodesAsTheGeneralDecoderDecodesIt) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TESSALY_SOURCE_DIR "/res/images")) {
    if (entry.path().extension() != ".png") continue;
    std::ifstream file(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    EXPECT_TRUE(CommonDecoderTakes(bytes.str())) << entry.path();
    EXPECT_TRUE(ExpectSameAsGeneral(bytes.str(), entry.path().filename().string()));
    ++count;
  }
  EXPECT_GE(count, 24);
}

TEST(PngCommonDecoder, WhatItDoesNotFullyUnderstandIsDecidedAsBefore) {
  std::mt19937 random(11);
  const std::string rgb = RandomRows(4, 3, 3, {0, 2, 4}, random);
  const std::string palette = RandomRows(4, 3, 1, {0}, random);
  std::string paletteIndexes;  // indexes within the four colours
  for (char c : palette) paletteIndexes += static_cast<char>(static_cast<unsigned char>(c) & 3);
  std::string plte, trns, unknownCritical;
  PutPngChunk(plte, "PLTE", std::string("\xFF\0\0\0\xFF\0\0\0\xFF\x10\x20\x30", 12));
  PutPngChunk(trns, "tRNS", std::string("\0\x10\0\x20\0\x30", 6));
  PutPngChunk(unknownCritical, "ABCD", "x");
  std::string badFilter = rgb;
  badFilter[0] = 5;
  std::string goodPng = PngOfRows(4, 3, 2, rgb, 1 << 20);
  std::string badChecksum = goodPng;
  badChecksum[badChecksum.size() - 12 - 12 - 1] ^= 0x40;  // the data's last byte: its checksum

  struct Case {
    const char* what;
    std::string png;
    bool commonDecoderTakes;
    bool decodes;
  };
  const Case cases[] = {
      {"palette", PngOfRows(4, 3, 3, paletteIndexes, 1 << 20, plte), false, true},
      {"16-bit", PngOfRows(2, 3, 6, RandomRows(2, 3, 8, {1}, random), 1 << 20, "", 16), false, true},
      {"grey", PngOfRows(5, 2, 0, RandomRows(5, 2, 1, {4}, random), 1 << 20), false, true},
      {"colour key", PngOfRows(4, 3, 2, rgb, 1 << 20, trns), false, true},
      {"suggested palette in a true-colour file", PngOfRows(4, 3, 2, rgb, 1 << 20, plte), false, true},
      {"unknown critical chunk", PngOfRows(4, 3, 2, rgb, 1 << 20, unknownCritical), false, false},
      {"filter 5", PngOfRows(4, 3, 2, badFilter, 1 << 20), false, false},
      {"a row short", PngOfRows(4, 3, 2, rgb.substr(0, rgb.size() - 13), 1 << 20), false, false},
      {"data beyond the last row", PngOfRows(4, 3, 2, rgb + std::string(40, '\x01'), 1 << 20), true, true},
      {"wrong checksum", badChecksum, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CommonDecoderTakes(c.png), c.commonDecoderTakes) << c.what;
    EXPECT_EQ(ExpectSameAsGeneral(c.png, c.what), c.decodes) << c.what;
  }
}

TEST(PngCommonDecoder, PixelsAreWrittenWhereThePlatformAsks) {
  const std::string png = kit_fixtures::EncodePng(2, 1, {0xFF112233u, 0x80FF0000u});
  auto memory = std::make_shared<std::vector<uint32_t>>();
  const kit::PixelAllocator allocator = [&memory](kit::DecodedImage& image) {
    memory->assign(static_cast<size_t>(image.width) * image.height, 0xDEADBEEFu);
    image.platformImage = memory;
    return memory->data();
  };
  kit::DecodedImage image;
  std::string error;
  ASSERT_TRUE(kit::DecodeImage(png, image, error, false, 0, allocator)) << error;
  EXPECT_TRUE(image.pixels.empty());
  EXPECT_EQ(*memory, (std::vector<uint32_t>{0xFF112233u, 0x80800000u}));
  EXPECT_TRUE(image.hasAlpha);

  // A file that fails after its memory was handed out keeps none of it.
  std::string broken = png;
  broken[8 + 25 + 8 + 3] ^= 0x7F;  // inside the compressed data
  EXPECT_FALSE(kit::DecodeImage(broken, image, error, false, 0, allocator));
  EXPECT_EQ(image.platformImage, nullptr);
  EXPECT_EQ(image.width, 0);
}

}  // namespace
