#pragma once
// Resizing image pixels with a proper filter, for drawing at display scales: an area average
// when shrinking and a linear blend when enlarging, separately along each axis. Pixels are
// premultiplied 0xAARRGGBB, so the four channels are filtered alike and transparent pixels
// leave no fringe.
#include <cstdint>
#include <vector>

#include "geometry.h"

namespace kit {

// Resizes part (inside an image of stride pixels per row) to width x height. Returns the new
// pixels row by row from the top; empty for an empty part or size.
std::vector<uint32_t> ResamplePixels(const uint32_t* pixels, int stride, const Rect& part, int width, int height);

}  // namespace kit
