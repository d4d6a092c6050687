#pragma once
// Contrast of a text with what lies behind it: flat colours, and the images of the control and
// of the controls under it, composited as the window paints them.
#include <cstdint>
#include <string>
#include <vector>

#include "kit/core/geometry.h"
#include "kit/core/image.h"

namespace skin_tools {

// Contrast below this between text and what lies behind it is hard to read.
constexpr double kMinimumContrast = 4.5;

// The WCAG contrast ratio of two colours (0xAARRGGBB, alpha ignored), 1 to 21.
double ContrastRatio(uint32_t a, uint32_t b);

// One thing painted behind a text: a colour filling a rectangle, or a part of an image stretched
// into one (rectangles in design units, the image's in its pixels).
struct BackdropLayer {
  kit::Rect dest;
  uint32_t colour = 0;  // 0xAARRGGBB, for a fill
  const kit::DecodedImage* image = nullptr;
  kit::Rect source;     // the part of the image
  std::wstring file;    // the image's name, for messages
};

struct ContrastMeasure {
  bool measured = false;  // false: nothing opaque lies behind some of the text
  bool flat = true;       // the region behind the text is one colour
  uint32_t background = 0;  // that colour, when flat
  double ratio = 21;      // over a flat colour, its ratio; over an image, the ratio 90 % of the region reaches
  std::wstring image;     // the topmost image behind the text, if any
};

// The contrast of text colour text over region (design units) with layers behind it, front to
// back (the control's own state image first, the window's background last). Over an image the
// region is sampled and the ratio reached by 90 % of it counts: the worst case, a few stray
// pixels (a rounded corner, an outline) aside.
ContrastMeasure MeasureContrast(uint32_t text, const std::vector<BackdropLayer>& layers, const kit::Rect& region);

}  // namespace skin_tools
