#pragma once
// Resizing image pixels with a proper filter, for drawing at display scales: an area average
// when shrinking and a linear blend when enlarging, separately along each axis. Pixels are
// premultiplied 0xAARRGGBB, so the four channels are filtered alike and transparent pixels
// leave no fringe.
#include <cstdint>
#include <vector>

#include "geometry.h"

namespace kit {

// The largest copy ResamplePixels makes, in pixels (64 MB): several screens' worth, far above any
// part of a window, and a bound for a skin that sizes a control beyond reason.
constexpr int64_t kMaxResampledPixels = int64_t{1} << 24;

// Resizes part (inside an image of stride pixels per row) to width x height. Returns the new
// pixels row by row from the top; empty for an empty part or size, and for a size above
// kMaxResampledPixels (the caller then draws without the filter).
std::vector<uint32_t> ResamplePixels(const uint32_t* pixels, int stride, const Rect& part, int width, int height);
// The same written to out (width x height pixels); false, writing nothing, where ResamplePixels
// gives nothing.
bool ResamplePixelsInto(const uint32_t* pixels, int stride, const Rect& part, int width, int height, uint32_t* out);
// Only the pixels of the resized image inside region (in its own coordinates, cut to its size),
// written to out from the region's top left corner, outStride pixels a row: a resized image drawn
// straight into a larger picture, of which a paint may want only a part.
bool ResampleRegionInto(const uint32_t* pixels, int stride, const Rect& part, int width, int height,
                        const Rect& region, uint32_t* out, int outStride);

// How the filter's arithmetic is carried out: plain C++, or SSE2 (every x64 processor has it),
// four channels at once. Both give the same pixels, bit for bit; ResampleRegionInto takes the
// fastest the build has.
enum class ResampleKernel { kPlain, kSse2 };
bool HasResampleKernel(ResampleKernel kernel);
bool ResampleRegionIntoWith(ResampleKernel kernel, const uint32_t* pixels, int stride, const Rect& part, int width,
                            int height, const Rect& region, uint32_t* out, int outStride);

}  // namespace kit
