// Decoding the common PNG kinds row by row straight into their final pixels.
#include "kit/core/png_common_decoder.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace kit {
namespace {

constexpr size_t kSignatureSize = 8;
// Data after the last row is allowed, as the general decoder allows it, but only this much is
// inflated to reach the stream's end; a longer tail is left to the general decoder's own caps.
constexpr size_t kMaxTrailingBytes = 16u * 1024 * 1024;

bool IsType(const unsigned char* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

// Exact rounding of c * a / 255 for c, a in 0..255.
inline uint32_t MultiplyAlpha(uint32_t c, uint32_t a) {
  uint32_t t = c * a + 128;
  return (t + (t >> 8)) >> 8;
}

template <int kChannels>
bool ConvertRowOf(const unsigned char* p, int width, uint32_t* out, bool hasMask, uint32_t mask) {
  bool hasAlpha = false;
  for (int x = 0; x < width; ++x, p += kChannels) {
    const uint32_t r = p[0], g = p[1], b = p[2];
    uint32_t a = kChannels == 4 ? p[3] : 255;
    if (hasMask && ((r << 16) | (g << 8) | b) == mask) a = 0;
    if (a == 255) {
      out[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
    } else {
      hasAlpha = true;
      out[x] = (a << 24) | (MultiplyAlpha(r, a) << 16) | (MultiplyAlpha(g, a) << 8) | MultiplyAlpha(b, a);
    }
  }
  return hasAlpha;
}

inline unsigned char Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<unsigned char>(a);
  return static_cast<unsigned char>(pb <= pc ? b : c);
}

// Undoes one row's filter in place; prior is the row above (zeros above the first row).
bool Unfilter(int filter, unsigned char* row, const unsigned char* prior, size_t length, size_t bpp) {
  switch (filter) {
    case 0:
      return true;
    case 1:
      for (size_t i = bpp; i < length; ++i) row[i] = static_cast<unsigned char>(row[i] + row[i - bpp]);
      return true;
    case 2:
      for (size_t i = 0; i < length; ++i) row[i] = static_cast<unsigned char>(row[i] + prior[i]);
      return true;
    case 3:
      for (size_t i = 0; i < bpp; ++i) row[i] = static_cast<unsigned char>(row[i] + (prior[i] >> 1));
      for (size_t i = bpp; i < length; ++i) row[i] = static_cast<unsigned char>(row[i] + ((row[i - bpp] + prior[i]) >> 1));
      return true;
    case 4:
      for (size_t i = 0; i < bpp; ++i) row[i] = static_cast<unsigned char>(row[i] + prior[i]);
      for (size_t i = bpp; i < length; ++i) {
        row[i] = static_cast<unsigned char>(row[i] + Paeth(row[i - bpp], prior[i], prior[i - bpp]));
      }
      return true;
    default:
      return false;
  }
}

// The image data chunks in file order, fed to zlib one after the other.
class ImageDataFeed {
 public:
  explicit ImageDataFeed(std::vector<std::pair<const unsigned char*, uint32_t>> chunks) : chunks_(std::move(chunks)) {}
  // Gives the stream more input when it has used up what it had; false when nothing is left.
  bool Refill(z_stream& stream) {
    while (stream.avail_in == 0) {
      if (next_ == chunks_.size()) return false;
      stream.next_in = const_cast<Bytef*>(chunks_[next_].first);
      stream.avail_in = chunks_[next_].second;
      ++next_;
    }
    return true;
  }

 private:
  std::vector<std::pair<const unsigned char*, uint32_t>> chunks_;
  size_t next_ = 0;
};

// Fills out completely from the stream; false on bad data or when the data ends first.
bool InflateExactly(z_stream& stream, ImageDataFeed& feed, unsigned char* out, size_t size, bool& ended) {
  stream.next_out = out;
  stream.avail_out = static_cast<uInt>(size);
  while (stream.avail_out > 0) {
    if (ended || !feed.Refill(stream)) return false;
    const int result = inflate(&stream, Z_NO_FLUSH);
    if (result == Z_STREAM_END) ended = true;
    else if (result != Z_OK) return false;
  }
  return true;
}

// Inflates what follows the last row to the stream's end, which checks the data's checksum.
bool InflateToEnd(z_stream& stream, ImageDataFeed& feed, bool ended) {
  unsigned char scratch[4096];
  size_t trailing = 0;
  while (!ended) {
    if (!feed.Refill(stream) || trailing > kMaxTrailingBytes) return false;
    stream.next_out = scratch;
    stream.avail_out = sizeof scratch;
    const int result = inflate(&stream, Z_NO_FLUSH);
    if (result == Z_STREAM_END) ended = true;
    else if (result != Z_OK) return false;
    trailing += sizeof scratch - stream.avail_out;
  }
  return true;
}

class InflateScope {
 public:
  InflateScope() { ok_ = inflateInit(&stream_) == Z_OK; }
  ~InflateScope() {
    if (ok_) inflateEnd(&stream_);
  }
  InflateScope(const InflateScope&) = delete;
  InflateScope& operator=(const InflateScope&) = delete;
  bool Ok() const { return ok_; }
  z_stream& Stream() { return stream_; }

 private:
  z_stream stream_{};
  bool ok_ = false;
};

}  // namespace

PngHeader ReadPngHeader(const unsigned char* data) {
  const unsigned char* ihdr = data + kSignatureSize + 8;
  PngHeader header;
  header.width = ReadPngNumber(ihdr);
  header.height = ReadPngNumber(ihdr + 4);
  header.bitDepth = ihdr[8];
  header.colorType = ihdr[9];
  header.compression = ihdr[10];
  header.filter = ihdr[11];
  header.interlace = ihdr[12];
  return header;
}

bool ConvertRow(const unsigned char* row, int channels, int width, uint32_t* out, bool hasMask, uint32_t maskColor) {
  const uint32_t mask = maskColor & 0xFFFFFF;
  return channels == 4 ? ConvertRowOf<4>(row, width, out, hasMask, mask) : ConvertRowOf<3>(row, width, out, hasMask, mask);
}

bool DecodeCommonPng(const unsigned char* data, size_t size, uint32_t* out, bool hasMask, uint32_t maskColor,
                     bool& hasAlpha) {
  hasAlpha = false;
  const PngHeader header = ReadPngHeader(data);
  if (header.bitDepth != 8 || (header.colorType != 2 && header.colorType != 6) || header.compression != 0 ||
      header.filter != 0 || header.interlace != 0) {
    return false;
  }
  // Only the header, image data, end and ancillary chunks other than a colour key; a palette,
  // a second header, an unknown critical chunk or a missing end are the general decoder's to judge.
  std::vector<std::pair<const unsigned char*, uint32_t>> imageData;
  bool sawEnd = false;
  for (size_t pos = kSignatureSize + 25; pos + 12 <= size && !sawEnd; ) {
    const uint32_t length = ReadPngNumber(data + pos);
    const unsigned char* type = data + pos + 4;
    if (IsType(type, "IDAT")) {
      imageData.emplace_back(data + pos + 8, length);
    } else if (IsType(type, "IEND")) {
      sawEnd = true;
    } else if ((type[0] & 0x20) == 0 || IsType(type, "tRNS")) {
      return false;
    }
    pos += 12 + static_cast<size_t>(length);
  }
  if (!sawEnd || imageData.empty()) return false;

  const size_t channels = header.colorType == 6 ? 4 : 3;
  const size_t rowBytes = header.width * channels;
  std::vector<unsigned char> rows(2 * (rowBytes + 1), 0);
  unsigned char* prior = rows.data();  // filter byte, then the row
  unsigned char* current = rows.data() + rowBytes + 1;

  InflateScope inflater;
  if (!inflater.Ok()) return false;
  z_stream& stream = inflater.Stream();
  ImageDataFeed feed(std::move(imageData));
  bool ended = false;
  const int width = static_cast<int>(header.width);
  for (uint32_t y = 0; y < header.height; ++y) {
    if (!InflateExactly(stream, feed, current, rowBytes + 1, ended)) return false;
    if (!Unfilter(current[0], current + 1, prior + 1, rowBytes, channels)) return false;
    if (ConvertRow(current + 1, static_cast<int>(channels), width, out + static_cast<size_t>(y) * header.width,
                   hasMask, maskColor)) {
      hasAlpha = true;
    }
    std::swap(prior, current);
  }
  return InflateToEnd(stream, feed, ended);
}

}  // namespace kit
