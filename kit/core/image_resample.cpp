// Filtered resizing of image pixels for display scales.
#include "kit/core/image_resample.h"

#include <algorithm>
#include <cmath>

namespace kit {
namespace {

// Weights are fixed point: each output pixel's weights along an axis sum to exactly kOne, so an
// even colour stays exactly that colour at any size.
constexpr int kWeightBits = 12;
constexpr uint32_t kOne = 1u << kWeightBits;

// The source pixels one output pixel draws from, with their weights.
struct Taps {
  int first = 0;
  std::vector<uint32_t> weights;
};

// Rounds real weights (summing to 1) to fixed point summing to kOne; the rounding error goes to
// the largest weight, where it matters least.
std::vector<uint32_t> FixedWeights(const std::vector<double>& weights) {
  std::vector<uint32_t> fixed(weights.size());
  uint32_t sum = 0;
  size_t largest = 0;
  for (size_t k = 0; k < weights.size(); ++k) {
    fixed[k] = static_cast<uint32_t>(std::lround(std::max(weights[k], 0.0) * kOne));
    sum += fixed[k];
    if (weights[k] > weights[largest]) largest = k;
  }
  fixed[largest] = fixed[largest] + kOne - sum;
  return fixed;
}

// Weights for mapping srcLength pixels onto dstLength pixels along one axis.
std::vector<Taps> AxisTaps(int srcLength, int dstLength) {
  std::vector<Taps> taps(static_cast<size_t>(dstLength));
  const double ratio = static_cast<double>(srcLength) / dstLength;
  std::vector<double> weights;
  for (int i = 0; i < dstLength; ++i) {
    Taps& t = taps[static_cast<size_t>(i)];
    weights.clear();
    if (ratio > 1.0) {
      // Shrinking: the average over the source interval the output pixel covers.
      const double begin = i * ratio, end = (i + 1) * ratio;
      t.first = static_cast<int>(std::floor(begin));
      const int last = std::min(srcLength - 1, static_cast<int>(std::ceil(end)) - 1);
      for (int s = t.first; s <= last; ++s) {
        const double cover = std::min<double>(end, s + 1) - std::max<double>(begin, s);
        weights.push_back(cover / ratio);
      }
    } else {
      // Enlarging (or equal): a linear blend of the two nearest source pixel centres.
      const double centre = (i + 0.5) * ratio - 0.5;
      const double clamped = std::clamp(centre, 0.0, static_cast<double>(srcLength - 1));
      t.first = static_cast<int>(std::floor(clamped));
      const double frac = clamped - t.first;
      if (t.first + 1 < srcLength && frac > 0.0) {
        weights = {1.0 - frac, frac};
      } else {
        weights = {1.0};
      }
    }
    t.weights = FixedWeights(weights);
  }
  return taps;
}

// Premultiplied colour never exceeds its alpha.
inline uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return a << 24 | std::min(r, a) << 16 | std::min(g, a) << 8 | std::min(b, a);
}

}  // namespace

bool ResampleRegionInto(const uint32_t* pixels, int stride, const Rect& part, int width, int height,
                        const Rect& region, uint32_t* out, int outStride) {
  if (pixels == nullptr || out == nullptr || part.IsEmpty() || width <= 0 || height <= 0) return false;
  if (static_cast<int64_t>(width) * height > kMaxResampledPixels) return false;
  const Rect area = region.Intersect(Rect{0, 0, width, height});
  if (area.IsEmpty()) return true;
  const int srcW = part.Width(), srcH = part.Height();
  const std::vector<Taps> xTaps = AxisTaps(srcW, width);
  const std::vector<Taps> yTaps = AxisTaps(srcH, height);

  // One output row at a time: the source rows it draws from blended into one row of the part's
  // width (channels apart, in 1/16 steps), then that row resized to the new width. Only one row
  // is held besides the result.
  std::vector<uint32_t> blended(static_cast<size_t>(srcW) * 4);
  constexpr int kRowShift = kWeightBits - 4;        // keeps 4 fraction bits after the rows' blend
  constexpr int kFinalShift = kWeightBits + 4;      // and drops them with the columns' weights
  constexpr uint32_t kHalf = 1u << (kFinalShift - 1);
  for (int y = area.top; y < area.bottom; ++y) {
    const Taps& t = yTaps[static_cast<size_t>(y)];
    std::fill(blended.begin(), blended.end(), 0u);
    for (size_t k = 0; k < t.weights.size(); ++k) {
      const uint32_t* row = pixels + static_cast<size_t>(part.top + t.first + static_cast<int>(k)) * stride + part.left;
      const uint32_t w = t.weights[k];
      uint32_t* b = blended.data();
      for (int x = 0; x < srcW; ++x, b += 4) {
        const uint32_t p = row[x];
        b[0] += (p & 0xFF) * w;
        b[1] += (p >> 8 & 0xFF) * w;
        b[2] += (p >> 16 & 0xFF) * w;
        b[3] += (p >> 24) * w;
      }
    }
    for (uint32_t& v : blended) v >>= kRowShift;
    uint32_t* target = out + static_cast<size_t>(y - area.top) * outStride - area.left;
    for (int x = area.left; x < area.right; ++x) {
      const Taps& tx = xTaps[static_cast<size_t>(x)];
      uint32_t c0 = kHalf, c1 = kHalf, c2 = kHalf, c3 = kHalf;
      const uint32_t* b = blended.data() + static_cast<size_t>(tx.first) * 4;
      for (size_t k = 0; k < tx.weights.size(); ++k, b += 4) {
        const uint32_t w = tx.weights[k];
        c0 += b[0] * w;
        c1 += b[1] * w;
        c2 += b[2] * w;
        c3 += b[3] * w;
      }
      target[x] = Pack(c3 >> kFinalShift, c2 >> kFinalShift, c1 >> kFinalShift, c0 >> kFinalShift);
    }
  }
  return true;
}

bool ResamplePixelsInto(const uint32_t* pixels, int stride, const Rect& part, int width, int height, uint32_t* out) {
  return ResampleRegionInto(pixels, stride, part, width, height, Rect{0, 0, width, height}, out, width);
}

std::vector<uint32_t> ResamplePixels(const uint32_t* pixels, int stride, const Rect& part, int width, int height) {
  if (pixels == nullptr || part.IsEmpty() || width <= 0 || height <= 0) return {};
  if (static_cast<int64_t>(width) * height > kMaxResampledPixels) return {};
  std::vector<uint32_t> result(static_cast<size_t>(width) * height);
  ResamplePixelsInto(pixels, stride, part, width, height, result.data());
  return result;
}

}  // namespace kit
