#pragma once
// Shows the wizard built from a skin on one page at one display scale, with a simulated host,
// and rebuilds it when the skin's files change; or takes one picture and ends.
#include <windows.h>

#include <string>

namespace skin_preview {

enum class Page { kConfig, kOptions, kInstalling, kFinish, kUpdate, kUninstall, kUninstalling, kUninstalled };

struct PreviewOptions {
  std::wstring path;
  Page page = Page::kConfig;
  int scalePercent = 100;
  std::wstring shotFile;  // non-empty: save a PNG of the page and end
  // --dark: the skin's dark variant whatever the system's setting (otherwise the window follows
  // the setting, as the wizard does).
  bool dark = false;
  std::wstring sheetFile;  // non-empty: save every page at 100 and 200 % and the states in one PNG, and end
  // The skin's known findings; empty: skin_check.known in the folder or beside the package.
  std::wstring knownFile;
  bool help = false;  // --help: print the usage and end
};

// Parses the command line; false with a message in error.
bool ParsePreviewArguments(int argc, wchar_t** argv, PreviewOptions& options, std::string& error);

// Runs the previewer on the calling thread; the process's exit code.
int RunPreviewer(const PreviewOptions& options);

// How often the skin's files are looked at for changes.
constexpr UINT kWatchIntervalMs = 250;

}  // namespace skin_preview
