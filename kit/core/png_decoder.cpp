// PNG decoding on stb_image. stb_image trusts the sizes a file declares, so the header and every
// chunk's length are checked here first, and stb's allocations are capped: a hostile file can
// neither make it reserve memory for data that is not there nor inflate its image data without
// bound.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "kit/core/image.h"
#include "kit/core/png_common_decoder.h"

namespace {

// The largest single allocation a valid image within the limits needs is its inflated data:
// 16-bit RGBA, 8 bytes a pixel plus one filter byte a row, about 128 MiB.
constexpr size_t kMaxDecoderAllocation = 160u * 1024 * 1024;

void* CappedMalloc(size_t size) { return size > kMaxDecoderAllocation ? nullptr : std::malloc(size); }
void* CappedRealloc(void* p, size_t size) { return size > kMaxDecoderAllocation ? nullptr : std::realloc(p, size); }

}  // namespace

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MALLOC(size) CappedMalloc(size)
#define STBI_REALLOC(p, size) CappedRealloc(p, size)
#define STBI_FREE(p) std::free(p)
#define STBI_MAX_DIMENSIONS kit::kMaxImageSide
#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image.h>
#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace kit {
namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Checks the signature, the IHDR dimensions against the limits, and that every chunk up to IEND
// lies inside the bytes. Notes whether some IDAT chunk is empty: stb_image copies such a chunk
// through a null buffer before it has reserved one.
bool CheckPngStructure(const unsigned char* data, size_t size, bool& hasEmptyImageData, std::string& error) {
  hasEmptyImageData = false;
  if (size < sizeof kPngSignature || std::memcmp(data, kPngSignature, sizeof kPngSignature) != 0) {
    error = "Not a PNG image";
    return false;
  }
  size_t pos = sizeof kPngSignature;
  bool first = true;
  while (pos < size) {
    if (size - pos < 12) {
      error = "Truncated PNG chunk";
      return false;
    }
    uint32_t length = ReadPngNumber(data + pos);
    const unsigned char* type = data + pos + 4;
    if (length > size - pos - 12) {
      error = "PNG chunk longer than the image data";
      return false;
    }
    if (first) {
      if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) {
        error = "PNG image without header";
        return false;
      }
      uint32_t width = ReadPngNumber(data + pos + 8);
      uint32_t height = ReadPngNumber(data + pos + 12);
      if (width == 0 || height == 0 || width > static_cast<uint32_t>(kMaxImageSide) ||
          height > static_cast<uint32_t>(kMaxImageSide) ||
          static_cast<long long>(width) * height > kMaxImagePixels) {
        error = "Image too large";
        return false;
      }
      first = false;
    }
    if (length == 0 && std::memcmp(type, "IDAT", 4) == 0) hasEmptyImageData = true;
    pos += 12 + static_cast<size_t>(length);
    if (std::memcmp(type, "IEND", 4) == 0) break;
  }
  if (first) {
    error = "PNG image without header";
    return false;
  }
  return true;
}

// The same PNG without its empty IDAT chunks, which carry nothing.
std::string WithoutEmptyImageData(const unsigned char* data, size_t size) {
  std::string out(reinterpret_cast<const char*>(data), sizeof kPngSignature);
  size_t pos = sizeof kPngSignature;
  while (pos + 12 <= size) {
    size_t chunkSize = 12 + static_cast<size_t>(ReadPngNumber(data + pos));
    bool empty = chunkSize == 12 && std::memcmp(data + pos + 4, "IDAT", 4) == 0;
    if (!empty) out.append(reinterpret_cast<const char*>(data + pos), chunkSize);
    if (std::memcmp(data + pos + 4, "IEND", 4) == 0) break;
    pos += chunkSize;
  }
  return out;
}

// Where the pixels of an image of the given size go: the platform's memory, or the image's vector.
uint32_t* ReservePixels(DecodedImage& out, int width, int height, const PixelAllocator& allocator) {
  out.width = width;
  out.height = height;
  if (allocator) {
    if (uint32_t* pixels = allocator(out)) return pixels;
  }
  out.platformImage.reset();
  out.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  return out.pixels.data();
}

// The general decoder, for every kind the common decoder leaves: stb_image's RGBA rows converted.
bool DecodeAnyPng(const unsigned char* data, int length, uint32_t* pixels, const DecodedImage& out, bool hasMask,
                  uint32_t maskColor, bool& hasAlpha, std::string& error) {
  int width = 0, height = 0, channels = 0;
  unsigned char* rgba = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
  if (rgba == nullptr) {
    // stb_image gives no reason for some failures (a broken IDAT stream, say): null, not a text.
    const char* reason = stbi_failure_reason();
    error = std::string("Could not decode image: ") + (reason != nullptr ? reason : "the image data is damaged");
    return false;
  }
  const bool sameSize = width == out.width && height == out.height;
  hasAlpha = false;
  for (int y = 0; sameSize && y < height; ++y) {
    const size_t offset = static_cast<size_t>(y) * static_cast<size_t>(width);
    if (ConvertRow(rgba + offset * 4, 4, width, pixels + offset, hasMask, maskColor)) hasAlpha = true;
  }
  stbi_image_free(rgba);
  if (!sameSize) error = "Could not decode image: size differs from the header";
  return sameSize;
}

bool Decode(const std::string& bytes, DecodedImage& out, std::string& error, bool hasMask, uint32_t maskColor,
            const PixelAllocator& allocator, bool commonKindsFirst) {
  out = DecodedImage();
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    error = "Image too large";
    return false;
  }
  bool hasEmptyImageData = false;
  if (!CheckPngStructure(data, bytes.size(), hasEmptyImageData, error)) return false;
  const PngHeader header = ReadPngHeader(data);
  uint32_t* pixels = ReservePixels(out, static_cast<int>(header.width), static_cast<int>(header.height), allocator);
  bool hasAlpha = false;
  if (!commonKindsFirst || !DecodeCommonPng(data, bytes.size(), pixels, hasMask, maskColor, hasAlpha)) {
    std::string filtered;
    size_t size = bytes.size();
    if (hasEmptyImageData) {
      filtered = WithoutEmptyImageData(data, bytes.size());
      data = reinterpret_cast<const unsigned char*>(filtered.data());
      size = filtered.size();
    }
    if (!DecodeAnyPng(data, static_cast<int>(size), pixels, out, hasMask, maskColor, hasAlpha, error)) {
      out = DecodedImage();
      return false;
    }
  }
  out.hasAlpha = hasAlpha;
  error.clear();
  return true;
}

}  // namespace

bool DecodeImage(const std::string& bytes, DecodedImage& out, std::string& error, bool hasMask, uint32_t maskColor,
                 const PixelAllocator& allocator) {
  return Decode(bytes, out, error, hasMask, maskColor, allocator, true);
}

bool DecodeImageGenerally(const std::string& bytes, DecodedImage& out, std::string& error, bool hasMask,
                          uint32_t maskColor) {
  return Decode(bytes, out, error, hasMask, maskColor, nullptr, false);
}

}  // namespace kit
