#pragma once
// Where layout documents and images come from: bytes by name. Every read is checked against
// the document size limits, with the reader's failure messages.
#include <cstddef>
#include <string>

#include "kit/core/zip_archive.h"

namespace kit {

enum class ReadResult {
  kRead,
  kMissing,  // the source has nothing of that name (a caller may look elsewhere)
  kFailed,   // it has, but the bytes cannot be read, are empty or too large; error says why
};

class DocumentSource {
 public:
  virtual ~DocumentSource() = default;
  // Reads the whole of name, 1..maxSize bytes.
  virtual ReadResult Fetch(const std::wstring& name, std::string& out, std::string& error, size_t maxSize) = 0;
  // Reads a layout document (at most kMaxDocumentBytes).
  bool Read(const std::wstring& name, std::string& out, std::string& error) {
    return Fetch(name, out, error, kMaxDocumentBytes) == ReadResult::kRead;
  }
};

// Entries of an archive in memory, names ignoring letter case.
class ZipDocumentSource : public DocumentSource {
 public:
  explicit ZipDocumentSource(const ZipArchive* archive) : archive_(archive) {}
  ReadResult Fetch(const std::wstring& name, std::string& out, std::string& error, size_t maxSize) override;

 private:
  const ZipArchive* archive_;
};

// Reads a whole file, 1..maxSize bytes; a file that cannot be opened is missing.
ReadResult ReadFile(const std::wstring& path, std::string& out, std::string& error, size_t maxSize);
inline bool ReadFileBytes(const std::wstring& path, std::string& out, std::string& error,
                          size_t maxSize = kMaxDocumentBytes) {
  return ReadFile(path, out, error, maxSize) == ReadResult::kRead;
}

}  // namespace kit
