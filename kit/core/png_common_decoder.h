#pragma once
// The PNG kinds skins are made of (8-bit RGB and RGBA, not interlaced, no colour key) decoded with
// zlib straight into their final pixels, a row at a time, with no image-sized buffer between the
// file and the pixels. Every other kind, and every file this decoder does not fully understand,
// is left to the general decoder, so both give the same pixels wherever this one decodes.
#include <cstddef>
#include <cstdint>

namespace kit {

struct PngHeader {
  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t bitDepth = 0;
  uint8_t colorType = 0;
  uint8_t compression = 0;
  uint8_t filter = 0;
  uint8_t interlace = 0;
};

// A chunk length or header field: PNG numbers are 4 bytes, most significant first.
inline uint32_t ReadPngNumber(const unsigned char* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// The header of a file whose structure was checked (IHDR first, 13 bytes).
PngHeader ReadPngHeader(const unsigned char* data);

// Converts one row of straight RGB (channels 3) or RGBA (channels 4) bytes into premultiplied
// 0xAARRGGBB pixels; with hasMask, pixels of exactly maskColor (0xRRGGBB) become transparent.
// Returns whether some pixel is not fully opaque.
bool ConvertRow(const unsigned char* row, int channels, int width, uint32_t* out, bool hasMask, uint32_t maskColor);

// Decodes a structurally checked file of a common kind into width x height pixels at out.
// Returns false, having written anything or nothing to out, when the file is of another kind or
// is not exactly valid: the general decoder then decides.
bool DecodeCommonPng(const unsigned char* data, size_t size, uint32_t* out, bool hasMask, uint32_t maskColor,
                     bool& hasAlpha);

}  // namespace kit
