// Text contrast over colours and images.
#include "contrast.h"

#include <algorithm>
#include <cmath>

namespace skin_tools {
namespace {

// Relative luminance of the RGB bytes, alpha ignored: each channel is linearised by the sRGB
// curve, then weighted 0.2126, 0.7152 and 0.0722, so white gives 1 and black 0.
double Luminance(uint32_t colour) {
  auto channel = [](uint32_t value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel((colour >> 16) & 0xFF) + 0.7152 * channel((colour >> 8) & 0xFF) +
         0.0722 * channel(colour & 0xFF);
}

// A premultiplied colour as red, green, blue and coverage, 0 to 1.
struct Paint {
  double r = 0, g = 0, b = 0, a = 0;
};

// Image pixels already carry their coverage, so they are only scaled to 0..1; fills are multiplied
// by their alpha, e.g. 0x80FF0000 gives r ≈ 0.502, a ≈ 0.502.
Paint PremultipliedOf(uint32_t argb, bool premultiplied) {
  const double a = (argb >> 24) / 255.0;
  const double k = premultiplied ? 1.0 / 255.0 : a / 255.0;
  return Paint{((argb >> 16) & 0xFF) * k, ((argb >> 8) & 0xFF) * k, (argb & 0xFF) * k, a};
}

// What one layer paints at a design point (nothing outside its rectangle).
Paint LayerAt(const BackdropLayer& layer, double x, double y) {
  const kit::Rect& d = layer.dest;
  // The rectangle is half-open: a point on its right or bottom edge lies outside it.
  if (x < d.left || y < d.top || x >= d.right || y >= d.bottom || d.IsEmpty()) return Paint{};
  if (layer.image == nullptr) return PremultipliedOf(layer.colour, false);
  const kit::DecodedImage& image = *layer.image;
  const kit::Rect& s = layer.source;
  if (s.IsEmpty() || image.pixels.empty()) return Paint{};
  // The design point maps proportionally into the source part, truncated and clamped to the image:
  // dest 0..100 over source 0..50 at x = 99.5 gives pixel 49.
  const int px = std::clamp(s.left + static_cast<int>((x - d.left) * s.Width() / d.Width()), 0, image.width - 1);
  const int py = std::clamp(s.top + static_cast<int>((y - d.top) * s.Height() / d.Height()), 0, image.height - 1);
  return PremultipliedOf(image.pixels[static_cast<size_t>(py) * image.width + px], true);
}

}  // namespace

// Symmetric in its arguments; white against black gives 1.05 / 0.05 = 21.
double ContrastRatio(uint32_t a, uint32_t b) {
  double la = Luminance(a), lb = Luminance(b);
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

ContrastMeasure MeasureContrast(uint32_t text, const std::vector<BackdropLayer>& layers, const kit::Rect& region) {
  ContrastMeasure result;
  if (region.IsEmpty()) return result;
  for (const BackdropLayer& layer : layers) {
    // Names the frontmost image overlapping the region, even where a fill in front of it covers
    // it.
    if (layer.image != nullptr && !layer.dest.Intersect(region).IsEmpty()) {
      result.image = layer.file;
      break;
    }
  }
  // About 4000 samples at most, one a design unit on small texts.
  const double area = static_cast<double>(region.Width()) * region.Height();
  // About 4000 cell centres: 200x100 gives step √5 ≈ 2.24 and 89x45 samples; 40x20 keeps step 1
  // and takes 800.
  const double step = std::max(1.0, std::sqrt(area / 4000.0));
  std::vector<double> ratios;
  bool first = true;
  for (double y = region.top + step / 2; y < region.bottom; y += step) {
    for (double x = region.left + step / 2; x < region.right; x += step) {
      // Front to back: each layer shows where those above it leave room.
      Paint sum;
      for (const BackdropLayer& layer : layers) {
        const Paint p = LayerAt(layer, x, y);
        // Premultiplied "over": a layer adds only as much as the coverage still missing.
        const double room = 1 - sum.a;
        sum.r += room * p.r;
        sum.g += room * p.g;
        sum.b += room * p.b;
        sum.a += room * p.a;
        if (sum.a >= 0.999) break;
      }
      // One sample without an opaque backdrop abandons the whole region, leaving measured false.
      if (sum.a < 0.999) return result;  // the window's own, undefined, colour shows through
      auto byte = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
      const uint32_t colour = 0xFF000000u | byte(sum.r) << 16 | byte(sum.g) << 8 | byte(sum.b);
      if (first) result.background = colour;
      else if (colour != result.background) result.flat = false;
      first = false;
      ratios.push_back(ContrastRatio(text, colour));
    }
  }
  // A long thin region can get no sample: 100000x1 gives step 5, and its first row at 2.5 is
  // already past the bottom.
  if (ratios.empty()) return result;
  result.measured = true;
  std::sort(ratios.begin(), ratios.end());
  // The 10th percentile of the sorted ratios: 4005 samples give index 400; under 10 samples give
  // the worst.
  result.ratio = ratios[ratios.size() / 10];
  return result;
}

}  // namespace skin_tools
