// 32-bit top-down DIB sections: the back buffer and the bitmaps of decoded images.
#include "kit/win/dib.h"

#include <algorithm>
#include <cstring>

#include "kit/core/image_resample.h"

namespace kit {

HBITMAP CreateDib32(int width, int height, uint32_t** bits) {
  // Cleared first so that on every failure, including an empty size, the caller's pointer is null
  // and never left stale.
  if (bits) *bits = nullptr;
  if (width <= 0 || height <= 0) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // negative: top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  // No DC is needed with DIB_RGB_COLORS. The pixel memory belongs to the bitmap and stays valid
  // until it is deleted. It is handed out only when the bitmap exists.
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  if (bitmap && bits) *bits = static_cast<uint32_t*>(pixels);
  return bitmap;
}

HBITMAP CreateImageDib(const DecodedImage& image) {
  // The count is computed in size_t with the height clamped at 0, so a negative height cannot wrap
  // into a huge number. For example, 100 x 50 gives 5000 pixels, so 20000 bytes are copied.
  const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(std::max(image.height, 0));
  // With fewer stored pixels than width x height, the memcpy would read past the vector, so such
  // an image gets no bitmap.
  if (image.width <= 0 || image.height <= 0 || image.pixels.size() < count) return nullptr;
  uint32_t* bits = nullptr;
  HBITMAP bitmap = CreateDib32(image.width, image.height, &bits);
  if (bitmap) std::memcpy(bits, image.pixels.data(), count * sizeof(uint32_t));
  return bitmap;
}

DibPixels PixelsOf(HBITMAP bitmap) {
  DIBSECTION dib{};
  // Only a DIB section makes GetObjectW fill a whole DIBSECTION and gives bmBits. Only 32 bits per
  // pixel match the uint32_t view handed out.
  if (!bitmap || GetObjectW(bitmap, sizeof(dib), &dib) != sizeof(dib) || !dib.dsBm.bmBits ||
      dib.dsBm.bmBitsPixel != 32) {
    return DibPixels{};
  }
  // GDI may batch drawing into the section; flushing makes the returned pixels show it before the
  // caller reads or writes them.
  GdiFlush();
  return DibPixels{static_cast<uint32_t*>(dib.dsBm.bmBits), dib.dsBm.bmWidth, dib.dsBm.bmHeight};
}

namespace {

void HoldDib(DecodedImage& image, HBITMAP bitmap) {
  // The deleter calls DeleteObject, so the bitmap lives as long as any copy of platformImage.
  // AdoptedDib reads it back through get().
  image.platformImage = std::shared_ptr<void>(bitmap, [](void* b) { DeleteObject(static_cast<HBITMAP>(b)); });
}

}  // namespace

// image.pixels is left untouched; the decoder writes into the returned bits, which stay valid
// while platformImage holds the bitmap.
uint32_t* ReserveDib(DecodedImage& image) {
  uint32_t* bits = nullptr;
  HBITMAP bitmap = CreateDib32(image.width, image.height, &bits);
  if (bitmap) HoldDib(image, bitmap);
  return bits;
}

void MoveIntoDib(DecodedImage& image) {
  // An image that already has a DIB is left alone, so a second call neither copies nor frees
  // anything.
  if (image.platformImage) return;
  HBITMAP bitmap = CreateImageDib(image);
  if (!bitmap) return;
  HoldDib(image, bitmap);
  // Swapping with an empty vector releases the memory, which clear() would keep as capacity; from
  // here the pixels live only in the DIB.
  std::vector<uint32_t>().swap(image.pixels);
}

BackBuffer::BackBuffer() : dc_(CreateCompatibleDC(nullptr)) {}

BackBuffer::~BackBuffer() {
  if (bitmap_) {
    // A bitmap still selected into a DC cannot be deleted, so the DC's original bitmap goes back
    // in first.
    SelectObject(dc_, originalBitmap_);
    DeleteObject(bitmap_);
  }
  DeleteDC(dc_);
}

bool BackBuffer::Resize(int width, int height) {
  // The same size keeps the existing pixels. For a new size the new DIB is made before the old one
  // is touched, so a failure leaves the buffer as it was.
  if (bitmap_ && width == width_ && height == height_) return true;
  uint32_t* bits = nullptr;
  HBITMAP bitmap = CreateDib32(width, height, &bits);
  if (!bitmap) return false;
  HGDIOBJ previous = SelectObject(dc_, bitmap);
  // Only the first selection returns the DC's original bitmap. Later ones return our previous DIB,
  // now deselected and free to delete.
  if (bitmap_) {
    DeleteObject(bitmap_);
  } else {
    originalBitmap_ = previous;
  }
  bitmap_ = bitmap;
  bits_ = bits;
  width_ = width;
  height_ = height;
  return true;
}

void BackBuffer::Release() {
  if (!bitmap_) return;
  SelectObject(dc_, originalBitmap_);
  DeleteObject(bitmap_);
  bitmap_ = nullptr;
  bits_ = nullptr;
  width_ = height_ = 0;
}

uint32_t* BackBuffer::Bits() const {
  GdiFlush();
  return bits_;
}

uint32_t BackBuffer::Pixel(int x, int y) const {
  if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  // Rows run from the top, so (3, 2) on a 10-wide buffer reads index 2 * 10 + 3 = 23.
  return Bits()[static_cast<size_t>(y) * width_ + x];
}

void BackBuffer::Present(HDC target, const Rect& area) const {
  // Clipped to the buffer first, so an area partly outside copies only the overlap and one wholly
  // outside copies nothing.
  const Rect part = area.Intersect(Rect{0, 0, width_, height_});
  if (part.IsEmpty()) return;
  BitBlt(target, part.left, part.top, part.Width(), part.Height(), dc_, part.left, part.top, SRCCOPY);
}

ImageDibCache::~ImageDibCache() {
  for (auto& entry : entries_) DeleteObject(entry.bitmap);
}

HBITMAP ImageDibCache::Get(const DecodedImage& image) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.image == &image; });
  if (it != entries_.end()) {
    // The same address with a new pixel buffer or size means the image was replaced, so the stale
    // bitmap is deleted and a fresh one is made below.
    if (it->pixels == image.pixels.data() && it->width == image.width && it->height == image.height) {
      return it->bitmap;
    }
    DeleteObject(it->bitmap);
    entries_.erase(it);
  }
  HBITMAP bitmap = CreateImageDib(image);
  // A failed conversion, such as an empty image, is not stored, so the next Get tries again.
  if (bitmap) entries_.push_back(Entry{&image, image.pixels.data(), image.width, image.height, bitmap});
  return bitmap;
}

void ImageDibCache::Forget(const DecodedImage& image) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.image == &image; });
  if (it == entries_.end()) return;
  DeleteObject(it->bitmap);
  entries_.erase(it);
}

ResampledDibCache::~ResampledDibCache() { Clear(); }

void ResampledDibCache::Clear() {
  for (auto& entry : entries_) DeleteObject(entry.bitmap);
  entries_.clear();
}

HBITMAP ResampledDibCache::Get(const DecodedImage& image, HBITMAP imageBitmap, const Rect& part, int width,
                               int height) {
  // Keyed by image and part but not size, so a part asked for at a new size replaces its one copy.
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.image == &image && e.part == part; });
  if (it != entries_.end()) {
    if (it->width == width && it->height == height) return it->bitmap;
    DeleteObject(it->bitmap);
    entries_.erase(it);
  }
  const DibPixels source = PixelsOf(imageBitmap);
  // The part must lie wholly inside the source bitmap: only then does its intersection with the
  // bitmap's bounds equal it.
  if (!source.bits || part.Intersect(Rect{0, 0, source.width, source.height}) != part) return nullptr;
  // Multiplied in 64 bits so a large width times height cannot overflow int.
  if (static_cast<int64_t>(width) * height > kMaxResampledPixels) return nullptr;
  uint32_t* bits = nullptr;
  HBITMAP bitmap = CreateDib32(width, height, &bits);
  if (!bitmap) return nullptr;
  if (!ResamplePixelsInto(source.bits, source.width, part, width, height, bits)) {
    // The fresh bitmap is deleted so nothing leaks and nothing half-filled is cached.
    DeleteObject(bitmap);
    return nullptr;
  }
  entries_.push_back(Entry{&image, part, width, height, bitmap});
  return bitmap;
}

}  // namespace kit
