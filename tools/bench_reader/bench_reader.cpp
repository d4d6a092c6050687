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
  work();
  std::vector<double> times;
  times.reserve(static_cast<size_t>(runs));
  for (int i = 0; i < runs; ++i) {
    auto start = Clock::now();
    work();
    times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
  return times[static_cast<size_t>(runs / 2)];
}

bool EndsWith(const std::string& s, const char* suffix) {
  size_t n = std::strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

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
  size_t end = zip.size() - 22;
  while (Le32(bytes + end) != 0x06054b50) --end;
  size_t pos = Le32(bytes + end + 16);
  std::vector<RawEntry> entries;
  for (uint16_t i = 0, n = Le16(bytes + end + 10); i < n; ++i) {
    const uint8_t* h = bytes + pos;
    const uint8_t* local = bytes + Le32(h + 42);
    RawEntry e;
    e.name.assign(reinterpret_cast<const char*>(h + 46), Le16(h + 28));
    e.method = Le16(h + 10);
    e.compressedSize = Le32(h + 20);
    e.size = Le32(h + 24);
    e.data = local + 30 + Le16(local + 26) + Le16(local + 28);
    entries.push_back(e);
    pos += 46 + Le16(h + 28) + Le16(h + 30) + Le16(h + 32);
  }
  return entries;
}

void RawInflate(const RawEntry& e, std::string& out) {
  out.resize(e.size);
  if (e.method == 0) {
    std::memcpy(&out[0], e.data, e.size);
    return;
  }
  z_stream s{};
  inflateInit2(&s, -MAX_WBITS);
  s.next_in = const_cast<Bytef*>(e.data);
  s.avail_in = static_cast<uInt>(e.compressedSize);
  s.next_out = reinterpret_cast<Bytef*>(&out[0]);
  s.avail_out = static_cast<uInt>(e.size);
  inflate(&s, Z_FINISH);
  inflateEnd(&s);
}

void Row(const char* step, double reader, double floor) {
  if (floor > 0)
    std::printf("%-40s %10.1f us %10.1f us %+8.1f%%\n", step, reader, floor, (reader / floor - 1.0) * 100.0);
  else
    std::printf("%-40s %10.1f us %13s %9s\n", step, reader, "-", "-");
}

}  // namespace

int main(int argc, char** argv) {
#ifdef TESSALY_SKIN_ZIP
  std::string path = argc > 1 ? argv[1] : TESSALY_SKIN_ZIP;
#else
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_reader skin.zip [runs]\n");
    return 2;
  }
  std::string path = argv[1];
#endif
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 101;
  std::ifstream in(path, std::ios::binary);
  std::string zip((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  auto archive = kit::ZipArchive::Open(reinterpret_cast<const uint8_t*>(zip.data()), zip.size(), error);
  if (!archive) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    return 1;
  }

  std::vector<std::wstring> names, layouts, images;
  std::vector<std::string> layoutBytes, imageBytes;
  size_t totalBytes = 0;
  for (const kit::ZipEntryInfo& entry : archive->Entries()) {
    std::wstring name = kit::Utf8ToWide(entry.name);
    names.push_back(name);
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
  const std::vector<RawEntry> raw = WalkDirectory(zip);
  std::printf("%s: %zu bytes, %zu entries (%zu layouts, %zu images), %zu bytes unpacked; median of %d runs\n\n",
              path.c_str(), zip.size(), names.size(), layouts.size(), images.size(), totalBytes, runs);
  std::printf("%-40s %13s %13s %9s\n", "step", "reader", "floor", "over");

  std::string scratch;
  double open = MedianMicros(runs, [&] {
    auto a = kit::ZipArchive::Open(reinterpret_cast<const uint8_t*>(zip.data()), zip.size(), error);
    if (!a) std::abort();
  });
  double readAll = MedianMicros(runs, [&] {
    for (const std::wstring& name : names) archive->Read(name, scratch, error, kit::kMaxDocumentBytes);
  });
  double inflateAll = MedianMicros(runs, [&] {
    for (const RawEntry& e : raw) RawInflate(e, scratch);
  });
  double inflateAndCrc = MedianMicros(runs, [&] {
    for (const RawEntry& e : raw) {
      RawInflate(e, scratch);
      if (crc32_z(0, reinterpret_cast<const Bytef*>(scratch.data()), scratch.size()) == 0) std::abort();
    }
  });
  double parse = MedianMicros(runs, [&] {
    for (const std::string& bytes : layoutBytes) {
      kit::XmlElement root;
      if (!kit::ParseXmlDocument(bytes, root, error)) std::abort();
    }
  });
  double decode = MedianMicros(runs, [&] {
    kit::DecodedImage image;
    for (const std::string& bytes : imageBytes) {
      if (!kit::DecodeImage(bytes, image, error)) std::abort();
    }
  });
  double stbDecode = MedianMicros(runs, [&] {
    for (const std::string& bytes : imageBytes) {
      int w, h, c;
      unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                    static_cast<int>(bytes.size()), &w, &h, &c, 4);
      if (!pixels) std::abort();
      stbi_image_free(pixels);
    }
  });
  // The whole load as a window does it, against inflating and decoding alone.
  double whole = MedianMicros(runs, [&] {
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
  });
  double wholeFloor = inflateAll + stbDecode;

  Row("open archive", open, 0);
  Row("read all entries", readAll, inflateAll);
  Row("read all entries, floor with CRC-32", readAll, inflateAndCrc);
  Row("parse all layouts", parse, 0);
  Row("decode all images", decode, stbDecode);
  Row("whole load: open, read, parse, decode", whole, wholeFloor);
  return 0;
}
