// Filtered resizing of image pixels for display scales.
#include "kit/core/image_resample.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The filter's fixed point: the rows' blend keeps 4 fraction bits of each channel, which the
// columns' weights then drop with rounding.
constexpr int kRowShift = kWeightBits - 4;
constexpr int kFinalShift = kWeightBits + 4;
constexpr uint32_t kHalf = 1u << (kFinalShift - 1);

// One output row at a time: the source rows it draws from blended into one row of the part's
// width (channels apart), then that row resized to the new width. Only one row is held besides
// the result.
void ResampleRowsPlain(const uint32_t* pixels, int stride, const Rect& part, const std::vector<Taps>& xTaps,
                       const std::vector<Taps>& yTaps, const Rect& area, uint32_t* out, int outStride) {
  const int srcW = part.Width();
  std::vector<uint32_t> blended(static_cast<size_t>(srcW) * 4);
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
}

#if defined(__SSE2__)
// The same arithmetic four channels at a time. Two taps are taken together: their channels
// interleaved as 16-bit pairs, one multiply-add gives both products summed in 32 bits, exactly
// what the plain loop adds. The blended row fits 16 bits a channel (at most 255 << 4).
inline __m128i TapPair(uint32_t first, uint32_t second) {
  return _mm_set1_epi32(static_cast<int>(second << 16 | first));
}

void ResampleRowsSse2(const uint32_t* pixels, int stride, const Rect& part, const std::vector<Taps>& xTaps,
                      const std::vector<Taps>& yTaps, const Rect& area, uint32_t* out, int outStride) {
  const int srcW = part.Width();
  // Four 16-bit channels a pixel, and one pixel's room more so the columns' pairs may read past
  // the last pixel (its weight is then 0).
  std::vector<int16_t> blended(static_cast<size_t>(srcW + 1) * 4, 0);
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi32(static_cast<int>(kHalf));
  for (int y = area.top; y < area.bottom; ++y) {
    const Taps& t = yTaps[static_cast<size_t>(y)];
    const uint32_t* rowOf0 = pixels + static_cast<size_t>(part.top + t.first) * stride + part.left;
    const size_t taps = t.weights.size();
    int x = 0;
    for (; x + 2 <= srcW; x += 2) {
      __m128i sum0 = zero, sum1 = zero;  // pixel x and pixel x + 1
      for (size_t k = 0; k < taps; k += 2) {
        const uint32_t* rowA = rowOf0 + k * static_cast<size_t>(stride);
        const __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(rowA + x)), zero);
        __m128i b = zero;
        uint32_t wb = 0;
        if (k + 1 < taps) {
          b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(rowA + stride + x)), zero);
          wb = t.weights[k + 1];
        }
        const __m128i w = TapPair(t.weights[k], wb);
        sum0 = _mm_add_epi32(sum0, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), w));
        sum1 = _mm_add_epi32(sum1, _mm_madd_epi16(_mm_unpackhi_epi16(a, b), w));
      }
      sum0 = _mm_srli_epi32(sum0, kRowShift);
      sum1 = _mm_srli_epi32(sum1, kRowShift);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(blended.data() + static_cast<size_t>(x) * 4),
                       _mm_packs_epi32(sum0, sum1));
    }
    for (; x < srcW; ++x) {  // an odd last pixel
      uint32_t sum[4] = {0, 0, 0, 0};
      for (size_t k = 0; k < taps; ++k) {
        const uint32_t p = rowOf0[k * static_cast<size_t>(stride) + x];
        for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c) & 0xFF) * t.weights[k];
      }
      for (int c = 0; c < 4; ++c) blended[static_cast<size_t>(x) * 4 + c] = static_cast<int16_t>(sum[c] >> kRowShift);
    }
    uint32_t* target = out + static_cast<size_t>(y - area.top) * outStride - area.left;
    for (int ox = area.left; ox < area.right; ++ox) {
      const Taps& tx = xTaps[static_cast<size_t>(ox)];
      const int16_t* b = blended.data() + static_cast<size_t>(tx.first) * 4;
      __m128i sum = half;
      for (size_t k = 0; k < tx.weights.size(); k += 2, b += 8) {
        const __m128i two = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));  // pixels k and k + 1
        const uint32_t wb = k + 1 < tx.weights.size() ? tx.weights[k + 1] : 0;
        sum = _mm_add_epi32(sum, _mm_madd_epi16(_mm_unpacklo_epi16(two, _mm_srli_si128(two, 8)),
                                                TapPair(tx.weights[k], wb)));
      }
      // Channels B, G, R, A as 16 bits; premultiplied colour kept at or below the alpha.
      __m128i channels = _mm_packs_epi32(_mm_srli_epi32(sum, kFinalShift), zero);
      channels = _mm_min_epi16(channels, _mm_shufflelo_epi16(channels, _MM_SHUFFLE(3, 3, 3, 3)));
      target[ox] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(channels, zero)));
    }
  }
}
#endif

}  // namespace

bool HasResampleKernel(ResampleKernel kernel) {
#if defined(__SSE2__)
  return kernel == ResampleKernel::kPlain || kernel == ResampleKernel::kSse2;
#else
  return kernel == ResampleKernel::kPlain;
#endif
}

bool ResampleRegionIntoWith(ResampleKernel kernel, const uint32_t* pixels, int stride, const Rect& part, int width,
                            int height, const Rect& region, uint32_t* out, int outStride) {
  if (pixels == nullptr || out == nullptr || part.IsEmpty() || width <= 0 || height <= 0) return false;
  if (static_cast<int64_t>(width) * height > kMaxResampledPixels) return false;
  if (!HasResampleKernel(kernel)) return false;
  const Rect area = region.Intersect(Rect{0, 0, width, height});
  if (area.IsEmpty()) return true;
  const std::vector<Taps> xTaps = AxisTaps(part.Width(), width);
  const std::vector<Taps> yTaps = AxisTaps(part.Height(), height);
#if defined(__SSE2__)
  if (kernel == ResampleKernel::kSse2) {
    ResampleRowsSse2(pixels, stride, part, xTaps, yTaps, area, out, outStride);
    return true;
  }
#endif
  ResampleRowsPlain(pixels, stride, part, xTaps, yTaps, area, out, outStride);
  return true;
}

bool ResampleRegionInto(const uint32_t* pixels, int stride, const Rect& part, int width, int height,
                        const Rect& region, uint32_t* out, int outStride) {
  return ResampleRegionIntoWith(HasResampleKernel(ResampleKernel::kSse2) ? ResampleKernel::kSse2 : ResampleKernel::kPlain,
                                pixels, stride, part, width, height, region, out, outStride);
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
