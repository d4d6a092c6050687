// One run of the skin checker over paths, as its command prints it.
#include "skin_check_run.h"

#include <filesystem>
#include <system_error>

#include "kit/core/utf8.h"

namespace skin_tools {

CheckReport CheckPaths(const std::vector<std::wstring>& paths, const CheckOptions& options) {
  CheckReport report;
  std::string lines;
  bool unreadable = false;
  for (const std::wstring& path : paths) {
    std::string error;
    std::unique_ptr<SkinFiles> skin = SkinFiles::Open(path, error);
    if (!skin) {
      lines += kit::WideToUtf8(path) + ": error: cannot read the skin: " + error + "\n";
      unreadable = true;
      continue;
    }
    KnownFindings known;
    std::wstring knownFile = options.knownFile;
    std::error_code ec;
    if (knownFile.empty() && !skin->IsArchive() && std::filesystem::is_regular_file(std::filesystem::path(path) / kKnownFileName, ec)) {
      knownFile = (std::filesystem::path(path) / kKnownFileName).wstring();
    }
    if (!knownFile.empty()) {
      std::string text;
      if (!kit::ReadFileBytes(knownFile, text, error) || !known.Parse(text, error)) {
        lines += kit::WideToUtf8(knownFile) + ": error: " + error + "\n";
        unreadable = true;
        continue;
      }
    }
    for (Finding& finding : CheckSkin(*skin, known)) {
      lines += FormatFinding(finding) + "\n";
      report.findings.push_back(std::move(finding));
    }
  }
  report.text = options.json ? FormatJson(report.findings) + "\n" : lines + FormatSummary(report.findings) + "\n";
  if (options.json && unreadable) report.text = lines + report.text;
  const bool failed = CountOf(report.findings, Severity::kError) > 0 ||
                      (options.warningsAreErrors && CountOf(report.findings, Severity::kWarning) > 0);
  report.exitCode = unreadable ? 2 : (failed ? 1 : 0);
  return report;
}

}  // namespace skin_tools
