#pragma once
// One run of the checker over paths, as the command and the previewer's console show it.
#include <string>
#include <vector>

#include "skin_checker.h"

namespace skin_tools {

struct CheckOptions {
  bool json = false;
  bool warningsAreErrors = false;  // exit status 1 for warnings too
  // Known findings; empty: "skin_check.known" inside a folder PATH or beside a package, when
  // there is one.
  std::wstring knownFile;
  // The fonts' measures for whether texts fit; null: the platform's (none in the native build).
  kit::TextMetrics* metrics = nullptr;
};

struct CheckReport {
  std::string text;  // the lines to print, summary last (or the JSON document)
  int exitCode = 0;  // 0 no errors, 1 errors, 2 a path could not be read
  std::vector<Finding> findings;
};

CheckReport CheckPaths(const std::vector<std::wstring>& paths, const CheckOptions& options);

// The name of the known-findings file a skin folder may hold, or a package have beside it.
constexpr wchar_t kKnownFileName[] = L"skin_check.known";
// That file for a skin folder or package, when there is one; "".
std::wstring KnownFileFor(const std::wstring& path, bool isArchive);

}  // namespace skin_tools
