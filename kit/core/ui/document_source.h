#pragma once
// Where layout documents and images come from: bytes by name. Every read is checked against
// the document size limits, with the reader's failure messages.
#include <cstddef>
#include <string>

#include "kit/core/zip_archive.h"

namespace kit {

class DocumentSource {
 public:
  virtual ~DocumentSource() = default;
  virtual bool Read(const std::wstring& name, std::string& out, std::string& error) = 0;
};

// Entries of an archive in memory, names ignoring letter case.
class ZipDocumentSource : public DocumentSource {
 public:
  explicit ZipDocumentSource(const ZipArchive* archive) : archive_(archive) {}
  bool Read(const std::wstring& name, std::string& out, std::string& error) override;

 private:
  const ZipArchive* archive_;
};

// Plain files under a folder (which ends with a separator, or is empty for the current folder).
class FileDocumentSource : public DocumentSource {
 public:
  explicit FileDocumentSource(std::wstring folder) : folder_(std::move(folder)) {}
  bool Read(const std::wstring& name, std::string& out, std::string& error) override;

 private:
  std::wstring folder_;
};

// Reads a whole file, 1..maxSize bytes.
bool ReadFileBytes(const std::wstring& path, std::string& out, std::string& error,
                   size_t maxSize = kMaxDocumentBytes);

}  // namespace kit
