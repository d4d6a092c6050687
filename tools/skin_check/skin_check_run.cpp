// One run of the skin checker over paths, as its command prints it.
#include "skin_check_run.h"

#include <filesystem>
#include <system_error>

#include "kit/core/utf8.h"
#include "platform_text_metrics.h"

namespace skin_tools {

CheckReport CheckPaths(const std::vector<std::wstring>& paths, const CheckOptions& options) {
  CheckReport report;
  // Metrics from the caller win; otherwise the platform's are made and owned for this call, and
  // may be null, which CheckSkin then receives.
  std::unique_ptr<kit::TextMetrics> platformMetrics = options.metrics ? nullptr : PlatformTextMetrics();
  kit::TextMetrics* metrics = options.metrics ? options.metrics : platformMetrics.get();
  std::string lines;
  int unreadable = 0;
  for (const std::wstring& path : paths) {
    std::string error;
    std::unique_ptr<SkinFiles> skin = SkinFiles::Open(path, error);
    if (!skin) {
      lines += kit::WideToUtf8(path) + ": error: cannot read the skin: " + error + "\n";
      // An unreadable path is counted and skipped; the other paths are still checked.
      ++unreadable;
      continue;
    }
    KnownFindings known;
    // A known file given in the options applies to every path; otherwise each path looks for its
    // own.
    const std::wstring knownFile = options.knownFile.empty() ? KnownFileFor(path, skin->IsArchive()) : options.knownFile;
    if (!knownFile.empty()) {
      std::string text;
      // A known file that cannot be read or parsed skips that skin and counts it as unreadable.
      if (!kit::ReadFileBytes(knownFile, text, error) || !known.Parse(text, error)) {
        lines += kit::WideToUtf8(knownFile) + ": error: " + error + "\n";
        ++unreadable;
        continue;
      }
    }
    for (Finding& finding : CheckSkin(*skin, known, metrics)) {
      lines += FormatFinding(finding) + "\n";
      report.findings.push_back(std::move(finding));
    }
  }
  std::string summary = FormatSummary(report.findings);
  if (unreadable > 0) {
    const std::string what = unreadable == 1 ? "1 skin" : std::to_string(unreadable) + " skins";
    // With every path unreadable the summary loses its counts, so no "0 errors" line appears; with
    // 3 paths and 1 unreadable it ends "; 1 skin could not be read".
    summary = unreadable == static_cast<int>(paths.size()) ? "nothing checked: " + what + " could not be read"
                                                           : summary + "; " + what + " could not be read";
  }
  report.text = options.json ? FormatJson(report.findings) + "\n" : lines + summary + "\n";
  // In JSON mode read errors are placed in front of the document and the summary is left out.
  if (options.json && unreadable) report.text = lines + report.text;
  const bool failed = CountOf(report.findings, Severity::kError) > 0 ||
                      (options.warningsAreErrors && CountOf(report.findings, Severity::kWarning) > 0);
  // An unreadable path gives 2 even when findings also hold errors.
  report.exitCode = unreadable > 0 ? 2 : (failed ? 1 : 0);
  return report;
}

std::wstring KnownFileFor(const std::wstring& path, bool isArchive) {
  const std::filesystem::path skin(path);
  // A package's known file lies beside it, a folder's inside it; the error_code overload gives ""
  // instead of throwing when the file is absent or inaccessible.
  const std::filesystem::path known = (isArchive ? skin.parent_path() : skin) / kKnownFileName;
  std::error_code ec;
  return std::filesystem::is_regular_file(known, ec) ? known.wstring() : std::wstring();
}

}  // namespace skin_tools
