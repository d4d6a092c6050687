#pragma once
// A read-only ZIP archive over bytes in memory (stored and deflated entries, CRC-32 checked,
// names matched ignoring ASCII letter case). The bytes must outlive the archive.
//
// The archive is treated as untrusted input: Open checks the whole structure up front (every
// entry and its local header must lie inside the archive, before the central directory and
// apart from every other entry; ZIP64 end records and extra fields are read and checked the
// same way; no multi-disk archives), and Read trusts no declared size: it checks the limit
// before inflating, never produces more than the declared size and requires the size and the
// CRC-32 to match.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit {

// Largest layout document the reader accepts (4 MiB); whoever reads documents passes it to Read.
constexpr size_t kMaxDocumentBytes = 4194304;

struct ZipEntryInfo {
  std::string name;
  uint16_t method = 0;  // 0 stored, 8 deflated
  uint64_t compressedSize = 0;
  uint64_t size = 0;
};

class ZipArchive {
 public:
  // Returns null with error "Error opening zip file" when the bytes are no valid archive.
  static std::unique_ptr<ZipArchive> Open(const uint8_t* data, size_t size, std::string& error);

  const std::vector<ZipEntryInfo>& Entries() const { return entries_; }
  bool Contains(const std::wstring& name) const;

  // Reads a whole entry. Fails with "Could not find ziped file", "File is empty",
  // "File too large" (above maxSize) or "Could not unzip file" (also for entries that are
  // encrypted or use a method other than stored and deflated).
  bool Read(const std::wstring& name, std::string& out, std::string& error, size_t maxSize) const;

 private:
  struct Entry {
    uint32_t crc = 0;
    uint16_t flags = 0;
    uint64_t dataOffset = 0;  // first byte of the entry's data, past its local header
  };
  ZipArchive() = default;
  // Index into entries_ of the first entry named like name (ignoring ASCII case), or -1.
  long Find(const std::wstring& name) const;

  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  std::vector<ZipEntryInfo> entries_;
  std::vector<Entry> details_;  // parallel to entries_
};

}  // namespace kit
