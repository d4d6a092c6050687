#pragma once
// Decoded images: 32-bit pixels with premultiplied alpha, row by row from the top, each pixel
// 0xAARRGGBB in a uint32_t (so the bytes in memory are B, G, R, A, as a 32-bit DIB wants them).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit {

struct DecodedImage {
  int width = 0;
  int height = 0;
  bool hasAlpha = false;  // some pixel is not fully opaque
  std::vector<uint32_t> pixels;
  // Set when the platform has moved the pixels into an image of its own (a DIB section on
  // Windows); pixels is then empty, so a decoded image is held once, not twice.
  std::shared_ptr<void> platformImage;
};

// Largest image accepted, checked on the PNG header before any pixel memory is reserved.
constexpr int kMaxImageSide = 8192;
constexpr long long kMaxImagePixels = 16LL * 1024 * 1024;

// Memory for a decoded image's pixels that the platform holds (a DIB section on Windows), so a
// decoder writes each pixel once, where it is drawn from. Called with the image's width and
// height set; returns width x height pixels and sets platformImage, or null to keep the pixels in
// the image's own vector.
using PixelAllocator = std::function<uint32_t*(DecodedImage& image)>;

// Decodes PNG bytes. When hasMask is set, pixels of exactly maskColor (0xRRGGBB compared on the
// straight colour) become fully transparent. Returns false, with a reason, on any bad input.
bool DecodeImage(const std::string& bytes, DecodedImage& out, std::string& error, bool hasMask = false,
                 uint32_t maskColor = 0, const PixelAllocator& allocator = nullptr);
// The same through the general decoder alone, never the faster one for common kinds: the
// reference that decoder is held to.
bool DecodeImageGenerally(const std::string& bytes, DecodedImage& out, std::string& error, bool hasMask = false,
                          uint32_t maskColor = 0);

}  // namespace kit
