// Reading stored and deflated entries of a ZIP archive in memory.
#include "kit/core/zip_archive.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "kit/core/utf8.h"

namespace kit {
namespace {

constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr uint32_t kEndOfDirectorySignature = 0x06054b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr uint32_t kZip64EndSignature = 0x06064b50;
constexpr size_t kZip64EndSize = 56;
constexpr uint16_t kZip64ExtraId = 0x0001;
constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kCentralHeaderSize = 46;
constexpr size_t kEndOfDirectorySize = 22;
constexpr size_t kZip64LocatorSize = 20;
constexpr size_t kMaxCommentSize = 0xFFFF;
constexpr uint16_t kFlagEncrypted = 0x0001;
constexpr uint16_t kFlagStrongEncryption = 0x0040;
constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflated = 8;

const char kErrorOpening[] = "Error opening zip file";
const char kErrorNotFound[] = "Could not find ziped file";
const char kErrorEmpty[] = "File is empty";
const char kErrorTooLarge[] = "File too large";
const char kErrorUnzip[] = "Could not unzip file";

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

uint64_t Read64(const uint8_t* p) { return static_cast<uint64_t>(Read32(p)) | (static_cast<uint64_t>(Read32(p + 4)) << 32); }

// True when [begin, begin + length) lies within [0, limit), without overflowing.
bool Within(uint64_t begin, uint64_t length, uint64_t limit) { return begin <= limit && length <= limit - begin; }

// The values of the end of the central directory, from the classic record or its ZIP64 form.
struct DirectoryEnd {
  uint64_t entries = 0;
  uint64_t size = 0;
  uint64_t offset = 0;
  uint64_t recordsBegin = 0;  // where the first end record starts: the directory lies before it
};

// Reads the end records at end (the classic record); false for anything unusable, archives
// split over several disks included.
bool ReadDirectoryEnd(const uint8_t* data, size_t end, DirectoryEnd& out) {
  const uint8_t* record = data + end;
  uint16_t disk = Read16(record + 4);
  uint16_t directoryDisk = Read16(record + 6);
  uint16_t entriesOnDisk = Read16(record + 8);
  out.entries = Read16(record + 10);
  out.size = Read32(record + 12);
  out.offset = Read32(record + 16);
  out.recordsBegin = end;
  bool hasLocator = end >= kZip64LocatorSize && Read32(data + end - kZip64LocatorSize) == kZip64LocatorSignature;
  if (!hasLocator) {
    if (out.entries == 0xFFFF || out.size == 0xFFFFFFFF || out.offset == 0xFFFFFFFF) return false;
    return disk == 0 && directoryDisk == 0 && entriesOnDisk == out.entries;
  }
  // ZIP64: the locator points at the ZIP64 end record, which holds the real values.
  const uint8_t* locator = data + end - kZip64LocatorSize;
  uint32_t recordDisk = Read32(locator + 4);
  uint64_t recordOffset = Read64(locator + 8);
  uint32_t diskCount = Read32(locator + 16);
  if (recordDisk != 0 || diskCount != 1) return false;
  if (!Within(recordOffset, kZip64EndSize, end - kZip64LocatorSize)) return false;
  const uint8_t* record64 = data + recordOffset;
  if (Read32(record64) != kZip64EndSignature) return false;
  if (Read32(record64 + 16) != 0 || Read32(record64 + 20) != 0) return false;  // this disk, the directory's disk
  uint64_t entriesOnDisk64 = Read64(record64 + 24);
  out.entries = Read64(record64 + 32);
  out.size = Read64(record64 + 40);
  out.offset = Read64(record64 + 48);
  out.recordsBegin = recordOffset;
  return entriesOnDisk64 == out.entries;
}

// Replaces the central header's values that are saturated (all ones) by those of its ZIP64 extra
// field, which holds just those, in this order; false when one is missing.
bool ApplyZip64Extra(const uint8_t* extra, size_t length, uint64_t& uncompressedSize, uint64_t& compressedSize,
                     uint64_t& localOffset, uint32_t& startDisk) {
  bool needed = uncompressedSize == 0xFFFFFFFF || compressedSize == 0xFFFFFFFF || localOffset == 0xFFFFFFFF ||
                startDisk == 0xFFFF;
  if (!needed) return true;
  size_t pos = 0;
  while (pos + 4 <= length) {
    uint16_t id = Read16(extra + pos);
    uint16_t fieldSize = Read16(extra + pos + 2);
    pos += 4;
    if (fieldSize > length - pos) return false;
    if (id == kZip64ExtraId) {
      const uint8_t* field = extra + pos;
      size_t used = 0;
      auto take64 = [&](uint64_t& value) {
        if (value != 0xFFFFFFFF) return true;
        if (used + 8 > fieldSize) return false;
        value = Read64(field + used);
        used += 8;
        return true;
      };
      if (!take64(uncompressedSize) || !take64(compressedSize) || !take64(localOffset)) return false;
      if (startDisk == 0xFFFF) {
        if (used + 4 > fieldSize) return false;
        startDisk = Read32(field + used);
      }
      return true;
    }
    pos += fieldSize;
  }
  return false;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool NamesMatch(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// Offset of the end-of-central-directory record, searched backwards over the largest possible
// archive comment; npos when there is none.
size_t FindEndOfDirectory(const uint8_t* data, size_t size) {
  if (size < kEndOfDirectorySize) return std::string::npos;
  size_t last = size - kEndOfDirectorySize;
  size_t first = last > kMaxCommentSize ? last - kMaxCommentSize : 0;
  for (size_t pos = last + 1; pos-- > first;) {
    if (Read32(data + pos) != kEndOfDirectorySignature) continue;
    // The comment must fit in what follows, or the signature is just bytes inside the comment.
    if (pos + kEndOfDirectorySize + Read16(data + pos + 20) <= size) return pos;
  }
  return std::string::npos;
}

// Inflates exactly expected bytes of raw deflate data; more or fewer output bytes fail.
bool InflateExactly(const uint8_t* in, size_t inSize, size_t expected, std::string& out) {
  z_stream stream;
  std::memset(&stream, 0, sizeof stream);
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
  out.resize(expected);
  stream.next_in = const_cast<Bytef*>(in);
  stream.avail_in = static_cast<uInt>(inSize);
  stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
  stream.avail_out = static_cast<uInt>(expected);
  int result = inflate(&stream, Z_FINISH);
  if (result != Z_STREAM_END && stream.avail_out == 0) {
    // The output is full: the stream may still end without producing anything (its last
    // block's end code); any byte beyond the declared size is a lie about the size.
    Bytef spare = 0;
    stream.next_out = &spare;
    stream.avail_out = 1;
    result = inflate(&stream, Z_FINISH);
    if (stream.avail_out == 0) result = Z_DATA_ERROR;
  }
  size_t produced = stream.total_out;
  inflateEnd(&stream);
  return result == Z_STREAM_END && produced == expected;
}

}  // namespace

std::unique_ptr<ZipArchive> ZipArchive::Open(const uint8_t* data, size_t size, std::string& error) {
  auto fail = [&error]() {
    error = kErrorOpening;
    return std::unique_ptr<ZipArchive>();
  };
  if (data == nullptr) return fail();
  size_t end = FindEndOfDirectory(data, size);
  if (end == std::string::npos) return fail();
  DirectoryEnd directory;
  if (!ReadDirectoryEnd(data, end, directory)) return fail();
  if (!Within(directory.offset, directory.size, directory.recordsBegin)) return fail();
  // Every central header takes at least its fixed part: a count beyond that is a lie.
  if (directory.entries > directory.size / kCentralHeaderSize) return fail();
  const uint64_t directoryOffset = directory.offset;
  const size_t entryCount = static_cast<size_t>(directory.entries);

  std::unique_ptr<ZipArchive> archive(new ZipArchive());
  archive->data_ = data;
  archive->size_ = size;
  archive->entries_.reserve(entryCount);
  archive->details_.reserve(entryCount);

  struct Span {
    uint64_t begin;
    uint64_t end;
  };
  std::vector<Span> spans;
  spans.reserve(entryCount);
  const uint64_t directoryEnd = directory.offset + directory.size;
  uint64_t pos = directoryOffset;
  for (size_t i = 0; i < entryCount; ++i) {
    if (pos + kCentralHeaderSize > directoryEnd) return fail();
    const uint8_t* header = data + pos;
    if (Read32(header) != kCentralHeaderSignature) return fail();
    uint16_t flags = Read16(header + 8);
    uint16_t method = Read16(header + 10);
    uint32_t crc = Read32(header + 16);
    uint64_t compressedSize = Read32(header + 20);
    uint64_t uncompressedSize = Read32(header + 24);
    uint16_t nameLength = Read16(header + 28);
    uint16_t extraLength = Read16(header + 30);
    uint16_t commentLength = Read16(header + 32);
    uint32_t startDisk = Read16(header + 34);
    uint64_t localOffset = Read32(header + 42);
    uint64_t next = pos + kCentralHeaderSize + nameLength + extraLength + commentLength;
    if (next > directoryEnd) return fail();
    if (!ApplyZip64Extra(header + kCentralHeaderSize + nameLength, extraLength, uncompressedSize, compressedSize,
                         localOffset, startDisk) ||
        startDisk != 0)
      return fail();

    // The local header, its name and extra field, and the data must all lie before the
    // central directory.
    if (!Within(localOffset, kLocalHeaderSize, directoryOffset)) return fail();
    const uint8_t* local = data + localOffset;
    if (Read32(local) != kLocalHeaderSignature) return fail();
    uint64_t dataOffset = localOffset + kLocalHeaderSize + Read16(local + 26) + Read16(local + 28);
    if (!Within(dataOffset, compressedSize, directoryOffset)) return fail();
    uint64_t dataEnd = dataOffset + compressedSize;

    ZipEntryInfo info;
    info.name.assign(reinterpret_cast<const char*>(header + kCentralHeaderSize), nameLength);
    info.method = method;
    info.compressedSize = compressedSize;
    info.size = uncompressedSize;
    archive->entries_.push_back(std::move(info));
    Entry entry;
    entry.crc = crc;
    entry.flags = flags;
    entry.dataOffset = dataOffset;
    archive->details_.push_back(entry);
    spans.push_back(Span{localOffset, dataEnd});
    pos = next;
  }

  // Entries that share bytes are how "overlapping" archive bombs multiply their output.
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
  for (size_t i = 1; i < spans.size(); ++i) {
    if (spans[i].begin < spans[i - 1].end) return fail();
  }
  return archive;
}

long ZipArchive::Find(const std::wstring& name) const {
  std::string wanted = WideToUtf8(name);
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (NamesMatch(entries_[i].name, wanted)) return static_cast<long>(i);
  }
  return -1;
}

bool ZipArchive::Contains(const std::wstring& name) const { return Find(name) >= 0; }

bool ZipArchive::Read(const std::wstring& name, std::string& out, std::string& error, size_t maxSize) const {
  out.clear();
  long index = Find(name);
  if (index < 0) {
    error = kErrorNotFound;
    return false;
  }
  const ZipEntryInfo& info = entries_[static_cast<size_t>(index)];
  const Entry& entry = details_[static_cast<size_t>(index)];
  if (info.size == 0) {
    error = kErrorEmpty;
    return false;
  }
  if (info.size > maxSize) {
    error = kErrorTooLarge;
    return false;
  }
  const uint8_t* in = data_ + entry.dataOffset;
  bool ok = false;
  if ((entry.flags & (kFlagEncrypted | kFlagStrongEncryption)) != 0) {
    ok = false;
  } else if (info.method == kMethodStored) {
    if (info.compressedSize == info.size) {
      out.assign(reinterpret_cast<const char*>(in), static_cast<size_t>(info.size));
      ok = true;
    }
  } else if (info.method == kMethodDeflated) {
    ok = InflateExactly(in, static_cast<size_t>(info.compressedSize), static_cast<size_t>(info.size), out);
  }
  if (ok) {
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32_z(crc, reinterpret_cast<const Bytef*>(out.data()), out.size());
    ok = static_cast<uint32_t>(crc) == entry.crc;
  }
  if (!ok) {
    out.clear();
    error = kErrorUnzip;
    return false;
  }
  return true;
}

}  // namespace kit
