// Opens the input as an archive and reads every entry it lists, plus one it probably lacks.
#include <cstdlib>

#include "kit/core/xml_document.h"
#include "kit/core/zip_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto archive = kit::ZipArchive::Open(data, size, error);
  if (!archive) return 0;
  std::string out;
  for (const kit::ZipEntryInfo& entry : archive->Entries()) {
    if (archive->Read(kit::Utf8ToWide(entry.name), out, error, kit::kMaxDocumentBytes)) {
      // A successful read produced exactly what some entry of that name declared.
      if (out.empty() || out.size() > kit::kMaxDocumentBytes) abort();
    } else if (!out.empty() || error.empty()) {
      abort();
    }
  }
  archive->Read(L"install.xml", out, error, kit::kMaxDocumentBytes);
  return 0;
}
