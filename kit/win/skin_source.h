#pragma once
// Where a window's layout documents and images come from, by resource kind: a ZIP archive in a
// "ZIPRES" resource, a ZIP file under the resource path, "xml" resources by numeric id, or plain
// files under the resource path.
#include <windows.h>

#include <memory>
#include <string>

#include "kit/core/ui/document_source.h"
#include "kit/core/zip_archive.h"

namespace kit {

enum ResourceKind { kResourceFile = 1, kResourceZip = 2, kResourceXml = 3, kResourceZipResource = 4 };

// "xml" resources of a module, the document name read as the numeric id.
class XmlResourceSource : public DocumentSource {
 public:
  explicit XmlResourceSource(HMODULE module) : module_(module) {}
  ReadResult Fetch(const std::wstring& name, std::string& out, std::string& error, size_t maxSize) override;

 private:
  HMODULE module_;
};

struct SkinRequest {
  int kind = kResourceFile;
  int resourceId = 0;
  std::wstring zipFileName;
  HMODULE module = nullptr;  // holds the resources
  std::wstring resourcePath;  // the folder of the file kinds, ending in "\"
};

// The sources of one window. Images come from the same place as the documents: the archive for
// the ZIP kinds, the files under the resource path for plain files, a source a tool plugged in.
// "xml" resources hold no images, and nothing else is looked for on disk.
class SkinSource {
 public:
  // False when the package resource is missing, empty or no archive can be opened.
  bool Open(const SkinRequest& request);
  // Documents and images from a source of the caller's (a skin designer tool's folder).
  void Open(std::unique_ptr<DocumentSource> source);
  DocumentSource& Documents() { return *documents_; }
  DocumentSource* Images() { return images_; }

 private:
  std::unique_ptr<DocumentSource> documents_;
  DocumentSource* images_ = nullptr;
  // The bytes the archive reads from: kind 2 the file's, kind 4 a copy of another module's
  // resource; empty where the archive reads its own module's resource in place.
  std::string zipBytes_;
  std::unique_ptr<ZipArchive> zip_;
};

// The folder of module + skin folder + "\": where a window looks for its skin unless told.
std::wstring DefaultResourcePath(HMODULE module, const std::wstring& skinFolder);

}  // namespace kit
