#pragma once
// 32-bit top-down DIB sections: the window's back buffer and the bitmaps made from decoded
// images. Pixels are 0xAARRGGBB (bytes B, G, R, A), the layout DecodedImage already has.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "kit/core/geometry.h"
#include "kit/core/image.h"

namespace kit {

// A top-down 32-bit DIB section of the given size; bits receives its pixels. Null on failure
// or for an empty size.
HBITMAP CreateDib32(int width, int height, uint32_t** bits);

// The off-screen surface a window paints into before copying it to the screen in one blit, so
// nothing flickers. Keeps its DIB while the size stays the same.
// The pixels of a 32-bit DIB section, rows from the top. Every DIB of this toolkit is made by
// CreateDib32, top-down; GetObject reports a section's height without its sign, so the order of
// the rows is known from where the bitmap was made, not read back.
struct DibPixels {
  uint32_t* bits = nullptr;
  int width = 0;
  int height = 0;
};
// Empty unless bitmap is a 32-bit DIB section. Pending GDI drawing is flushed first.
DibPixels PixelsOf(HBITMAP bitmap);

class BackBuffer {
 public:
  BackBuffer();
  ~BackBuffer();
  BackBuffer(const BackBuffer&) = delete;
  BackBuffer& operator=(const BackBuffer&) = delete;

  // Makes the buffer width x height. The contents are undefined after a change of size.
  bool Resize(int width, int height);
  // Gives the pixels back; the next Resize makes new ones.
  void Release();
  HDC DC() const { return dc_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The pixels, row by row from the top; pending GDI drawing is flushed first.
  uint32_t* Bits() const;
  uint32_t Pixel(int x, int y) const;  // 0 outside the buffer
  // The pixels for drawing into directly (pending GDI drawing is flushed first).
  DibPixels Pixels() const { return DibPixels{Bits(), width_, height_}; }
  // Copies the area (in buffer coordinates) to the same place on target.
  void Present(HDC target, const Rect& area) const;

 private:
  HDC dc_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ originalBitmap_ = nullptr;
  uint32_t* bits_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

// Bitmaps made from decoded images, one per image, kept until the cache goes. Keyed by the
// image's address: the images live in the window's image table at least as long as this.
class ImageDibCache {
 public:
  ImageDibCache() = default;
  ~ImageDibCache();
  ImageDibCache(const ImageDibCache&) = delete;
  ImageDibCache& operator=(const ImageDibCache&) = delete;

  // The bitmap holding the image's pixels, owned by the cache; null for an empty image.
  HBITMAP Get(const DecodedImage& image);
  void Forget(const DecodedImage& image);

 private:
  struct Entry {
    const DecodedImage* image;
    const uint32_t* pixels;  // detects an image whose pixels were replaced at the same address
    int width;
    int height;
    HBITMAP bitmap;
  };
  std::vector<Entry> entries_;
};

// Resized copies of image parts for drawing at display scales, made with a proper filter (not
// the nearest pixel a stretching blit takes). One copy per image part, replaced when the part is
// wanted at another size, so a part drawn at changing sizes (a progress bar) holds one copy.
class ResampledDibCache {
 public:
  ResampledDibCache() = default;
  ~ResampledDibCache();
  ResampledDibCache(const ResampledDibCache&) = delete;
  ResampledDibCache& operator=(const ResampledDibCache&) = delete;

  // part of the image (whose pixels imageBitmap holds) at width x height; owned by the cache.
  // Null when no copy can be made, also for a size above kMaxResampledPixels: the caller then
  // stretches the part itself.
  HBITMAP Get(const DecodedImage& image, HBITMAP imageBitmap, const Rect& part, int width, int height);
  void Clear();

 private:
  struct Entry {
    const DecodedImage* image;
    Rect part;
    int width;
    int height;
    HBITMAP bitmap;
  };
  std::vector<Entry> entries_;
};

// A DIB section with a copy of the image's pixels; the caller deletes it.
HBITMAP CreateImageDib(const DecodedImage& image);

// A DIB section of the image's width and height, held by image.platformImage, for a decoder to
// write the pixels into; null when none can be made.
uint32_t* ReserveDib(DecodedImage& image);

// Moves the image's pixels into a DIB section held by image.platformImage and empties
// image.pixels. Leaves the image as it was when no DIB can be made.
void MoveIntoDib(DecodedImage& image);

// The DIB that MoveIntoDib made for the image, or null.
inline HBITMAP AdoptedDib(const DecodedImage& image) { return static_cast<HBITMAP>(image.platformImage.get()); }

}  // namespace kit
