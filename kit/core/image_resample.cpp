#include "kit/core/image_resample.h"

#include <algorithm>
#include <cmath>

namespace kit {
namespace {

// The source pixels one output pixel draws from, with their weights (summing to 1).
struct Taps {
  int first = 0;
  std::vector<float> weights;
};

// Weights for mapping srcLength pixels onto dstLength pixels along one axis.
std::vector<Taps> AxisTaps(int srcLength, int dstLength) {
  std::vector<Taps> taps(static_cast<size_t>(dstLength));
  const double ratio = static_cast<double>(srcLength) / dstLength;
  for (int i = 0; i < dstLength; ++i) {
    Taps& t = taps[static_cast<size_t>(i)];
    if (ratio > 1.0) {
      // Shrinking: the average over the source interval the output pixel covers.
      const double begin = i * ratio, end = (i + 1) * ratio;
      t.first = static_cast<int>(std::floor(begin));
      const int last = std::min(srcLength - 1, static_cast<int>(std::ceil(end)) - 1);
      for (int s = t.first; s <= last; ++s) {
        const double cover = std::min<double>(end, s + 1) - std::max<double>(begin, s);
        t.weights.push_back(static_cast<float>(cover / ratio));
      }
    } else {
      // Enlarging (or equal): a linear blend of the two nearest source pixel centres.
      const double centre = (i + 0.5) * ratio - 0.5;
      const double clamped = std::clamp(centre, 0.0, static_cast<double>(srcLength - 1));
      t.first = static_cast<int>(std::floor(clamped));
      const double frac = clamped - t.first;
      if (t.first + 1 < srcLength && frac > 0.0) {
        t.weights = {static_cast<float>(1.0 - frac), static_cast<float>(frac)};
      } else {
        t.weights = {1.0f};
      }
    }
  }
  return taps;
}

struct Channels {
  float c[4] = {0, 0, 0, 0};
  void Add(uint32_t pixel, float w) {
    for (int k = 0; k < 4; ++k) c[k] += w * static_cast<float>((pixel >> (8 * k)) & 0xFF);
  }
  void Add(const Channels& o, float w) {
    for (int k = 0; k < 4; ++k) c[k] += w * o.c[k];
  }
  uint32_t Pack() const {
    uint32_t out = 0;
    for (int k = 0; k < 4; ++k) {
      const int v = static_cast<int>(std::lround(std::clamp(c[k], 0.0f, 255.0f)));
      out |= static_cast<uint32_t>(v) << (8 * k);
    }
    // Premultiplied colour never exceeds its alpha.
    const uint32_t alpha = out >> 24;
    for (int k = 0; k < 3; ++k) {
      const uint32_t v = (out >> (8 * k)) & 0xFF;
      if (v > alpha) out = (out & ~(0xFFu << (8 * k))) | (alpha << (8 * k));
    }
    return out;
  }
};

}  // namespace

std::vector<uint32_t> ResamplePixels(const uint32_t* pixels, int stride, const Rect& part, int width, int height) {
  if (pixels == nullptr || part.IsEmpty() || width <= 0 || height <= 0) return {};
  if (static_cast<int64_t>(width) * height > kMaxResampledPixels) return {};
  const int srcW = part.Width(), srcH = part.Height();
  const std::vector<Taps> xTaps = AxisTaps(srcW, width);
  const std::vector<Taps> yTaps = AxisTaps(srcH, height);

  // One output row at a time: the source rows it draws from blended into one row of the part's
  // width, then that row resized to the new width. Only one row is held besides the result.
  std::vector<uint32_t> result(static_cast<size_t>(width) * height);
  std::vector<Channels> blended(static_cast<size_t>(srcW));
  for (int y = 0; y < height; ++y) {
    const Taps& t = yTaps[static_cast<size_t>(y)];
    std::fill(blended.begin(), blended.end(), Channels{});
    for (size_t k = 0; k < t.weights.size(); ++k) {
      const uint32_t* row = pixels + static_cast<size_t>(part.top + t.first + static_cast<int>(k)) * stride + part.left;
      for (int x = 0; x < srcW; ++x) blended[static_cast<size_t>(x)].Add(row[x], t.weights[k]);
    }
    for (int x = 0; x < width; ++x) {
      const Taps& tx = xTaps[static_cast<size_t>(x)];
      Channels out;
      for (size_t k = 0; k < tx.weights.size(); ++k) out.Add(blended[static_cast<size_t>(tx.first) + k], tx.weights[k]);
      result[static_cast<size_t>(y) * width + x] = out.Pack();
    }
  }
  return result;
}

}  // namespace kit
