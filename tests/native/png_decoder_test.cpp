/*
 * Checks kit::DecodeImage on PNGs built by the fixture helpers. It returns premultiplied
 * 0xAARRGGBB pixels, reports whether the image has alpha, and can turn a mask colour transparent.
 * It rejects malformed, oversized or unboundedly inflating input with an error text and an empty
 * image. Byte offsets below rely on the fixture layout: an 8-byte signature followed by a 25-byte
 * IHDR chunk (4 length, 4 type, 13 data, 4 checksum bytes).
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "fixtures/reader/png_builder.h"
#include "kit/core/image.h"

namespace {

using kit_fixtures::EncodePng;

TEST(PngDecoder, DecodesToPremultipliedPixels) {
  // Straight 0xAARRGGBB: opaque, transparent, half-transparent, and a rounding probe.
  const std::vector<uint32_t> straight = {0xFF336699u, 0x00FFFFFFu, 0x80FF8000u, 0x01FFFFFFu, 0xC0102030u, 0xFF000000u};
  std::string png = EncodePng(3, 2, straight);
  kit::DecodedImage image;
  std::string error;
  ASSERT_TRUE(kit::DecodeImage(png, image, error)) << error;
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  EXPECT_TRUE(image.hasAlpha);
  // Each colour channel becomes round(c * a / 255).
  const std::vector<uint32_t> expected = {0xFF336699u, 0x00000000u, 0x80804000u, 0x01010101u, 0xC00C1824u, 0xFF000000u};
  // Take 0xC0102030 with a = 192: red 16 * 192 / 255 = 12.05 → 0x0C, green 32 → 24.09 → 0x18, blue
  // 48 → 36.14 → 0x24. With a = 1, 255 * 1 / 255 gives 0x01 in every channel.
  EXPECT_EQ(image.pixels, expected);
}

TEST(PngDecoder, OpaqueImagesHaveNoAlpha) {
  // Without an alpha channel, hasAlpha is false and the opaque pixels come back unchanged.
  std::string png = EncodePng(2, 1, {0xFF102030u, 0xFFFFFFFFu}, /*withAlpha=*/false);
  kit::DecodedImage image;
  std::string error;
  ASSERT_TRUE(kit::DecodeImage(png, image, error)) << error;
  EXPECT_FALSE(image.hasAlpha);
  EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0xFF102030u, 0xFFFFFFFFu}));
}

TEST(PngDecoder, MaskColourBecomesTransparent) {
  std::string png = EncodePng(3, 1, {0xFFFF00FFu, 0xFFFF00FEu, 0x80FF00FFu}, true);
  kit::DecodedImage image;
  std::string error;
  // The mask compares the straight colour only; its alpha byte does not matter.
  ASSERT_TRUE(kit::DecodeImage(png, image, error, true, 0x00FF00FFu)) << error;
  EXPECT_TRUE(image.hasAlpha);
  // 0xFFFF00FE misses the mask by one blue step and stays. The half-transparent 0x80FF00FF still
  // matches, because only the colour is compared.
  EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0u, 0xFFFF00FEu, 0u}));
  // With hasMask false, the mask value is ignored and the magenta pixel stays opaque.
  ASSERT_TRUE(kit::DecodeImage(png, image, error, false, 0x00FF00FFu)) << error;
  EXPECT_EQ(image.pixels[0], 0xFFFF00FFu);
}

// A PNG whose header claims width by height, followed by a small valid-looking IDAT.
std::string PngClaiming(uint32_t width, uint32_t height) {
  std::string png = kit_fixtures::PngSignature();
  kit_fixtures::PutPngChunk(png, "IHDR", kit_fixtures::PngHeaderChunkData(width, height, 6));
  // The same short data chunk follows every header, so cases built with this helper differ only in
  // the claimed width and height.
  kit_fixtures::PutPngChunk(png, "IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8));
  kit_fixtures::PutPngChunk(png, "IEND", "");
  return png;
}

TEST(PngDecoder, RejectsBadInputBeforeReservingMemory) {
  std::string valid = EncodePng(2, 2, std::vector<uint32_t>(4, 0xFF000000u));
  // After the signature and IHDR, PutBigEndian32 appends a chunk length of 0x7FFFFFF0, about 2
  // GiB, but only 64 bytes follow.
  std::string hugeChunk = valid.substr(0, 33);  // signature and IHDR
  kit_fixtures::PutBigEndian32(hugeChunk, 0x7FFFFFF0u);
  hugeChunk += "IDAT" + std::string(64, '\0');

  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"not a PNG", "GIF89a...."},
      {"signature only", kit_fixtures::PngSignature()},
      {"wider than the limit", PngClaiming(kit::kMaxImageSide + 1, 1)},
      {"taller than the limit", PngClaiming(1, kit::kMaxImageSide + 1)},
      {"more pixels than the limit", PngClaiming(4097, 4096)},
      {"zero width", PngClaiming(0, 1)},
      {"width past 2^31", PngClaiming(0x80000001u, 1)},
      {"chunk claiming 2 GiB", hugeChunk},
      {"truncated", valid.substr(0, valid.size() - 20)},
      // A zlib stream with a bad header bit, for which the general decoder gives no reason.
      {"image data the general decoder fails without a reason",
       std::string(
                   "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x04\x00\x00\x00\x03"
                   "\x08\x02\x00\x00\x00\x3b\x96\x39\x91\x00\x00\x00\x19\x49\x44\x41\x54\x78\xda\x67\xf8\xcf\xf0\x1f"
                   "\x8e\x18\xfe\x6b\xfc\x87\x23\x86\xff\x01\xff\xe1\x08\x00\xe6\xb2\x19\xc9\xe3\x33\x8a\xc6\x00\x00"
                   "\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82\x00",
           83)},
      {"corrupt image data", [&valid] {
         std::string b = valid;
         // Byte 45 lies past the 33 header bytes and the IDAT chunk's 8-byte length and type (41),
         // inside the compressed data.
         b[45] ^= 0x55;
         return b;
       }()},
  };
  for (const auto& c : cases) {
    kit::DecodedImage image;
    std::string error;
    // Every failure must leave an error text, no pixels and a zero width, so a caller never sees a
    // half-filled image.
    EXPECT_FALSE(kit::DecodeImage(c.second, image, error)) << c.first;
    EXPECT_FALSE(error.empty()) << c.first;
    EXPECT_TRUE(image.pixels.empty()) << c.first;
    EXPECT_EQ(image.width, 0) << c.first;
  }
}

TEST(PngDecoder, EmptyImageDataChunksAreSkipped) {
  std::string png = EncodePng(2, 1, {0xFF112233u, 0x00000000u});
  const size_t firstData = 8 + 25;  // signature and IHDR chunk
  std::string empty;
  kit_fixtures::PutPngChunk(empty, "IDAT", "");
  png.insert(firstData, empty);
  // IEND is the last 12 bytes: length, type and checksum with no data.
  png.insert(png.size() - 12, empty);  // and one between the data and IEND
  kit::DecodedImage image;
  std::string error;
  ASSERT_TRUE(kit::DecodeImage(png, image, error)) << error;
  EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0xFF112233u, 0u}));
}

TEST(PngDecoder, ImagesAtTheLimitStillDecode) {
  std::string png = EncodePng(kit::kMaxImageSide, 1, std::vector<uint32_t>(kit::kMaxImageSide, 0x80FFFFFFu));
  kit::DecodedImage image;
  std::string error;
  ASSERT_TRUE(kit::DecodeImage(png, image, error)) << error;
  EXPECT_EQ(image.width, kit::kMaxImageSide);
  // Premultiplying 0x80FFFFFF gives 255 * 128 / 255 = 128 in each channel, hence 0x80808080.
  EXPECT_EQ(image.pixels.back(), 0x80808080u);
}

TEST(PngDecoder, ImageDataThatInflatesWithoutBoundFails) {
  // A 1 by 1 image whose compressed data inflates to 512 MiB: the decoder must give up instead of
  // growing its buffer to hold it all.
  z_stream stream{};
  // Level 1 deflate of 512 rounds of 1 MiB of zeros packs 512 MiB. Each round drains output in 64
  // KiB pieces until deflate leaves room, and only the last round finishes the stream. A 1 by 1
  // RGBA image needs just a filter byte and 4 pixel bytes.
  ASSERT_EQ(deflateInit(&stream, 1), Z_OK);
  std::string zeros(1 << 20, '\0'), packed;
  std::vector<unsigned char> out(1 << 16);
  for (int i = 0; i < 512; ++i) {
    stream.next_in = reinterpret_cast<Bytef*>(&zeros[0]);
    stream.avail_in = static_cast<uInt>(zeros.size());
    int flush = i == 511 ? Z_FINISH : Z_NO_FLUSH;
    do {
      stream.next_out = out.data();
      stream.avail_out = static_cast<uInt>(out.size());
      deflate(&stream, flush);
      packed.append(reinterpret_cast<char*>(out.data()), out.size() - stream.avail_out);
    } while (stream.avail_out == 0);
  }
  deflateEnd(&stream);
  std::string png = kit_fixtures::PngSignature();
  kit_fixtures::PutPngChunk(png, "IHDR", kit_fixtures::PngHeaderChunkData(1, 1, 6));
  kit_fixtures::PutPngChunk(png, "IDAT", packed);
  kit_fixtures::PutPngChunk(png, "IEND", "");

  kit::DecodedImage image;
  std::string error;
  EXPECT_FALSE(kit::DecodeImage(png, image, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
