#pragma once
// A read-only ZIP archive over bytes in memory (stored and deflated entries, CRC-32 checked,
// names matched ignoring ASCII letter case). The bytes must outlive the archive.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit {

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
  // "File too large" (above maxSize) or "Could not unzip file".
  bool Read(const std::wstring& name, std::string& out, std::string& error, size_t maxSize) const;

 private:
  struct Entry;
  ZipArchive() = default;
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  std::vector<ZipEntryInfo> entries_;
  std::vector<uint64_t> localOffsets_;
  std::vector<uint32_t> crcs_;
};

}  // namespace kit
