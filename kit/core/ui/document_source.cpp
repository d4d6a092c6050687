// Reading documents by name from files and archives within the size limits.
#include "kit/core/ui/document_source.h"

#include <cstdio>

#include "kit/core/xml_document.h"

namespace kit {

ReadResult ZipDocumentSource::Fetch(const std::wstring& name, std::string& out, std::string& error,
                                    size_t maxSize) {
  // A source made without an archive fails every read as failed, not missing.
  if (archive_ == nullptr) {
    error = "Error opening zip file";
    return ReadResult::kFailed;
  }
  if (archive_->Read(name, out, error, maxSize)) return ReadResult::kRead;
  // After a failed read, Contains tells an entry that exists but could not be read (failed) apart
  // from a name the archive does not hold (missing).
  return archive_->Contains(name) ? ReadResult::kFailed : ReadResult::kMissing;
}

ReadResult ReadFile(const std::wstring& path, std::string& out, std::string& error, size_t maxSize) {
#ifdef _WIN32
  // On Windows the wide path is opened as it is; elsewhere it is converted to UTF-8 for fopen.
  FILE* file = _wfopen(path.c_str(), L"rb");
#else
  FILE* file = std::fopen(WideToUtf8(path).c_str(), "rb");
#endif
  if (file == nullptr) {
    error = "Error opening file";
    return ReadResult::kMissing;
  }
  // The size comes from seeking to the end. ftell gives -1 when it cannot tell, which is caught
  // just below.
  std::fseek(file, 0, SEEK_END);
  long size = std::ftell(file);
  std::fseek(file, 0, SEEK_SET);
  if (size < 0) {
    std::fclose(file);
    error = "Could not read file";
    return ReadResult::kFailed;
  }
  if (size == 0) {
    std::fclose(file);
    error = "File is empty";
    return ReadResult::kFailed;
  }
  // The size is positive here, so the cast keeps its value. A file of exactly maxSize bytes is
  // accepted.
  if (static_cast<unsigned long>(size) > maxSize) {
    std::fclose(file);
    error = "File too large";
    return ReadResult::kFailed;
  }
  out.resize(static_cast<size_t>(size));
  size_t read = std::fread(out.data(), 1, out.size(), file);
  std::fclose(file);
  // A short read, for example a file that shrank after its size was taken, fails rather than
  // returning partial bytes.
  if (read != out.size()) {
    error = "Could not read file";
    return ReadResult::kFailed;
  }
  return ReadResult::kRead;
}

}  // namespace kit
