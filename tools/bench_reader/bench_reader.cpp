// Times the skin reader on a real package: open the archive, read every entry, parse every
// layout document, decode every image. Beside each step it times the floor, the same work done
// by the libraries alone (zlib's inflate on the same bytes, stb_image on the same PNGs), and
// prints medians and the reader's overhead over the floor.
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/reader/png_builder.h"
#include "fixtures/reader/zip_builder.h"
#include "kit/core/image.h"
#include "kit/core/xml_document.h"
#include "kit/core/zip_archive.h"

// Declarations only: the implementation is kit_core's, built with these settings.
#define STBI_NO_STDIO
#include <stb_image.h>

namespace {

using Clock = std::chrono::steady_clock;

// Median wall time of one run of work, in microseconds, over runs repetitions (after a warm-up).
double MedianMicros(int runs, const std::function<void()>& work) {
  // The untimed first call keeps one-off costs, such as growing the shared scratch buffers or
  // first touches of the archive's bytes, out of the samples.
  work();
  std::vector<double> times;
  times.reserve(static_cast<size_t>(runs));
  for (int i = 0; i < runs; ++i) {
    auto start = Clock::now();
    work();
    times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  // nth_element only partly orders the times, putting at index runs / 2 the value a full sort
  // would put there. With the default 101 runs that is index 50, with 50 runs below and 50 above,
  // so it is the true median; for an even count it is the upper of the two middle values.
  std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
  return times[static_cast<size_t>(runs / 2)];
}

// Medians of a and b timed in turns, so that a busy machine slows both alike.
std::pair<double, double> MedianPair(int runs, const std::function<void()>& a, const std::function<void()>& b) {
  // Both sides get their warm-up before either is timed, so neither pays first-use costs inside a
  // round.
  a();
  b();
  std::vector<double> ta, tb;
  for (int i = 0; i < runs; ++i) {
    auto start = Clock::now();
    a();
    auto middle = Clock::now();
    b();
    auto end = Clock::now();
    // The middle reading ends a's time and starts b's, so each round's two times come from three
    // readings with no gap between them.
    ta.push_back(std::chrono::duration<double, std::micro>(middle - start).count());
    tb.push_back(std::chrono::duration<double, std::micro>(end - middle).count());
  }
  std::nth_element(ta.begin(), ta.begin() + runs / 2, ta.end());
  std::nth_element(tb.begin(), tb.begin() + runs / 2, tb.end());
  return {ta[static_cast<size_t>(runs / 2)], tb[static_cast<size_t>(runs / 2)]};
}

// Requests 4 channels whatever the PNG stores, and aborts on any failure, so a broken image cannot
// pass as a fast floor.
void StbDecode(const std::string& bytes) {
  int w, h, c;
  unsigned char* pixels =
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h, &c, 4);
  if (!pixels) std::abort();
  stbi_image_free(pixels);
}

bool EndsWith(const std::string& s, const char* suffix) {
  size_t n = std::strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// p[3] is widened before the shift because a byte of 0x80 or more promoted to int and shifted by
// 24 would pass the signed range.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Where each entry's data lies, found by a bare walk of the central directory (the floor does no
// checking at all).
struct RawEntry {
  std::string name;
  uint16_t method;
  const uint8_t* data;
  size_t compressedSize;
  size_t size;
};

std::vector<RawEntry> WalkDirectory(const std::string& zip) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(zip.data());
  // The end-of-central-directory record is at least 22 bytes long. The scan starts where a full
  // record last fits and steps back past any archive comment until it meets the record's
  // signature.
  size_t end = zip.size() - 22;
  while (Le32(bytes + end) != 0x06054b50) --end;
  // Offset 16 of the end record holds where the central directory starts, and offset 10 holds the
  // total entry count.
  size_t pos = Le32(bytes + end + 16);
  std::vector<RawEntry> entries;
  for (uint16_t i = 0, n = Le16(bytes + end + 10); i < n; ++i) {
    const uint8_t* h = bytes + pos;
    // Offset 42 of a central header is the offset of the entry's local header from the start of
    // the archive.
    const uint8_t* local = bytes + Le32(h + 42);
    RawEntry e;
    // The name starts right after the 46 fixed bytes, and its length is at offset 28.
    e.name.assign(reinterpret_cast<const char*>(h + 46), Le16(h + 28));
    e.method = Le16(h + 10);
    e.compressedSize = Le32(h + 20);
    e.size = Le32(h + 24);
    // Local data follows the 30-byte local header and that header's own name and extra fields,
    // whose lengths at 26 and 28 may differ from the central copy's. That is why they are read
    // here.
    e.data = local + 30 + Le16(local + 26) + Le16(local + 28);
    entries.push_back(e);
    // This skips the 46 fixed bytes plus the name, extra and comment lengths. For example,
    // "ok.png" with no extra field or comment advances pos by 52.
    pos += 46 + Le16(h + 28) + Le16(h + 30) + Le16(h + 32);
  }
  return entries;
}

void RawInflate(const RawEntry& e, std::string& out) {
  // The output is sized from the directory's uncompressed size, so method 0 (stored) is a plain
  // copy of that many bytes.
  out.resize(e.size);
  if (e.method == 0) {
    std::memcpy(&out[0], e.data, e.size);
    return;
  }
  z_stream s{};
  // Negative window bits select raw deflate without a zlib header or trailer, which is how ZIP
  // stores method 8. A single Z_FINISH call works because the whole input and output buffers are
  // handed over at once.
  inflateInit2(&s, -MAX_WBITS);
  s.next_in = const_cast<Bytef*>(e.data);
  s.avail_in = static_cast<uInt>(e.compressedSize);
  s.next_out = reinterpret_cast<Bytef*>(&out[0]);
  s.avail_out = static_cast<uInt>(e.size);
  inflate(&s, Z_FINISH);
  inflateEnd(&s);
}

// A package of the skin's real size: the layouts of the given archive (if any) and the 24 images
// at their pixel sizes, the background with photo-like noise so that it weighs what real art does.
std::string SyntheticPackage(const std::string& layoutsFrom) {
  struct Image {
    const char* name;
    int width, height;
  };
  const Image images[] = {
      {"arrow_down.png", 15, 45}, {"arrow_up.png", 15, 45}, {"btn_installation_normal.png", 180, 40},
      {"btn_installation_hovered.png", 180, 40}, {"btn_installation_pressed.png", 180, 40},
      {"btn_installation_disable.png", 180, 40}, {"cancel.png", 68, 81}, {"checkbox.png", 13, 39},
      {"close.png", 29, 78}, {"edit.png", 224, 30}, {"finish.png", 160, 50}, {"license_bg.png", 50, 50},
      {"logo.png", 128, 128}, {"min.png", 32, 78}, {"modify1.png", 50, 30}, {"modify2.png", 50, 30},
      {"modify3.png", 50, 30}, {"msgWarning.png", 40, 40}, {"ok.png", 68, 78}, {"process_bottom.png", 420, 3},
      {"process_top.png", 420, 3}, {"uninst_process_bottom.png", 420, 3}, {"uninst_process_top.png", 420, 3},
      {"welcome_background.png", 492, 375}};
  kit_fixtures::ZipBuilder builder;
  // An empty source gives no layouts. Only .xml entries are carried over, inflated here and
  // compressed again by the builder.
  for (const RawEntry& e : layoutsFrom.empty() ? std::vector<RawEntry>() : WalkDirectory(layoutsFrom)) {
    if (!EndsWith(e.name, ".xml")) continue;
    std::string bytes;
    RawInflate(e, bytes);
    builder.Add(e.name, bytes);
  }
  // The fixed seed makes every run build byte-for-byte the same package. Each pixel advances this
  // linear congruential generator.
  uint32_t noise = 12345;
  for (const Image& image : images) {
    const bool photo = std::strcmp(image.name, "welcome_background.png") == 0;
    std::vector<uint32_t> pixels;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        noise = noise * 1103515245u + 12345u;
        // Only every fourth row of the background gets jitter, a value of 0 to 3 taken from bits
        // 16 and 17.
        uint32_t jitter = photo && y % 4 == 0 ? (noise >> 16) & 0x03 : 0;
        // Red rises across x and green down y. For example, x = 7 in a 15-wide image gives 7 * 255
        // / 15 = 119.
        uint32_t r = (x * 255 / image.width + jitter) & 0xFF, g = (y * 255 / image.height + jitter) & 0xFF, b = 0xC0;
        // On every image except the background, pixels where x + y is a multiple of 7 are half
        // transparent.
        uint32_t a = (x + y) % 7 == 0 && !photo ? 0x80 : 0xFF;
        pixels.push_back((a << 24) | (r << 16) | (g << 8) | b);
      }
    }
    // checkbox.png is added with method 0 and all others with 8, so the package holds one stored
    // entry beside the deflated ones.
    builder.Add(image.name, kit_fixtures::EncodePng(image.width, image.height, pixels),
                std::strcmp(image.name, "checkbox.png") == 0 ? 0 : 8);
  }
  return builder.Build();
}

void Row(const char* step, double reader, double floor) {
  // The last column is the reader's overhead, reader / floor - 1 as a percentage. For example, 110
  // us against 100 us prints +10.0%.
  if (floor > 0)
    std::printf("%-40s %10.1f us %10.1f us %+8.1f%%\n", step, reader, floor, (reader / floor - 1.0) * 100.0);
  else
    std::printf("%-40s %10.1f us %13s %9s\n", step, reader, "-", "-");
}

}  // namespace

int main(int argc, char** argv) {
  // bench_reader [--synthetic] [skin.zip] [runs]
  bool synthetic = argc > 1 && std::strcmp(argv[1], "--synthetic") == 0;
  // Dropping the flag leaves the path and run count at argv[1] and argv[2] either way.
  if (synthetic) {
    --argc;
    ++argv;
  }
#ifdef TESSALY_SKIN_ZIP
  std::string path = argc > 1 ? argv[1] : TESSALY_SKIN_ZIP;
#else
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_reader [--synthetic] skin.zip [runs]\n");
    return 2;
  }
  std::string path = argv[1];
#endif
  // Runs are at least 1. The default of 101 is odd, so the median is a real middle sample.
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 101;
  std::ifstream in(path, std::ios::binary);
  std::string zip((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (synthetic) {
    // In synthetic mode the file on disk only contributes its layouts; everything timed afterwards
    // uses the built package.
    zip = SyntheticPackage(zip);
    path = "synthetic package with the layouts of " + path;
  }
  std::string error;
  auto archive = kit::ZipArchive::Open(reinterpret_cast<const uint8_t*>(zip.data()), zip.size(), error);
  if (!archive) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    return 1;
  }

  std::vector<std::wstring> names, layouts, images;
  std::vector<std::string> layoutBytes, imageBytes;
  size_t totalBytes = 0;
  // Every entry is read once before any timing. A failing read stops the program here, and the
  // kept bytes let parse and decode be timed without reading.
  for (const kit::ZipEntryInfo& entry : archive->Entries()) {
    std::wstring name = kit::Utf8ToWide(entry.name);
    names.push_back(name);
    // The sum of the directory's uncompressed sizes, as reported by the reader, used only for the
    // header line.
    totalBytes += entry.size;
    std::string bytes;
    if (!archive->Read(name, bytes, error, kit::kMaxDocumentBytes)) {
      std::fprintf(stderr, "%s: %s\n", entry.name.c_str(), error.c_str());
      return 1;
    }
    if (EndsWith(entry.name, ".xml")) {
      layouts.push_back(name);
      layoutBytes.push_back(bytes);
    } else if (EndsWith(entry.name, ".png")) {
      images.push_back(name);
      imageBytes.push_back(bytes);
    }
  }
  // The floor walks the same bytes the reader opened, so both sides inflate identical data.
  const std::vector<RawEntry> raw = WalkDirectory(zip);
  std::printf("%s: %zu bytes, %zu entries (%zu layouts, %zu images), %zu bytes unpacked; median of %d runs\n\n",
              path.c_str(), zip.size(), names.size(), layouts.size(), images.size(), totalBytes, runs);
  std::printf("%-40s %13s %13s %9s\n", "step", "reader", "floor", "over");

  // One buffer is reused by every read and inflate, so after the warm-ups the timed runs mostly
  // overwrite it instead of allocating.
  std::string scratch;
  double open = MedianMicros(runs, [&] {
    auto a = kit::ZipArchive::Open(reinterpret_cast<const uint8_t*>(zip.data()), zip.size(), error);
    if (!a) std::abort();
  });
  auto readAll = [&] {
    for (const std::wstring& name : names) archive->Read(name, scratch, error, kit::kMaxDocumentBytes);
  };
  auto inflateAll = [&] {
    for (const RawEntry& e : raw) RawInflate(e, scratch);
  };
  auto inflateAndCrc = [&] {
    for (const RawEntry& e : raw) {
      RawInflate(e, scratch);
      // Aborting on a zero checksum gives the CRC result a use, so the checksum pass is part of
      // the timed work.
      if (crc32_z(0, reinterpret_cast<const Bytef*>(scratch.data()), scratch.size()) == 0) std::abort();
    }
  };
  double parse = MedianMicros(runs, [&] {
    for (const std::string& bytes : layoutBytes) {
      kit::XmlElement root;
      if (!kit::ParseXmlDocument(bytes, root, error)) std::abort();
    }
  });
  auto decode = [&] {
    kit::DecodedImage image;
    for (const std::string& bytes : imageBytes) {
      if (!kit::DecodeImage(bytes, image, error)) std::abort();
    }
  };
  auto stbDecode = [&] {
    for (const std::string& bytes : imageBytes) StbDecode(bytes);
  };
  // The whole load as a window does it, against inflating and decoding alone.
  auto whole = [&] {
    auto a = kit::ZipArchive::Open(reinterpret_cast<const uint8_t*>(zip.data()), zip.size(), error);
    std::string bytes;
    for (const std::wstring& name : layouts) {
      a->Read(name, bytes, error, kit::kMaxDocumentBytes);
      kit::XmlElement root;
      kit::ParseXmlDocument(bytes, root, error);
    }
    kit::DecodedImage image;
    for (const std::wstring& name : images) {
      a->Read(name, bytes, error, kit::kMaxDocumentBytes);
      kit::DecodeImage(bytes, image, error);
    }
  };
  // The whole-load floor inflates every entry, layouts included, but only decodes PNGs: no XML is
  // parsed, because no library floor is timed for parsing.
  auto wholeFloor = [&] {
    std::string bytes;
    for (const RawEntry& e : raw) {
      RawInflate(e, bytes);
      if (EndsWith(e.name, ".png")) StbDecode(bytes);
    }
  };

  // Open and parse have no library floor, so Row gets 0 and prints dashes in the floor and over
  // columns.
  Row("open archive", open, 0);
  auto read = MedianPair(runs, readAll, inflateAll);
  Row("read all entries", read.first, read.second);
  // readAll is timed again in a fresh pair, this time against a floor that also checksums each
  // inflated entry.
  read = MedianPair(runs, readAll, inflateAndCrc);
  Row("read all entries, floor with CRC-32", read.first, read.second);
  Row("parse all layouts", parse, 0);
  auto images2 = MedianPair(runs, decode, stbDecode);
  Row("decode all images", images2.first, images2.second);
  auto all = MedianPair(runs, whole, wholeFloor);
  Row("whole load: open, read, parse, decode", all.first, all.second);
  return 0;
}
