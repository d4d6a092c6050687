// skin_check [--json] [--werror] [--known FILE] PATH... | --reference: checks skins (folders or .zip packages) and prints
// one line per finding, as compilers do, then a summary. Exit status: 0 without errors, 1 with
// errors (or warnings, with --werror), 2 when a PATH cannot be read at all or the command line
// is wrong; --help prints the usage and exits 0.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/core/utf8.h"
#include "attribute_reference.h"
#include "skin_check_run.h"

namespace {

constexpr char kUsage[] =
    "usage: skin_check [--json] [--werror] [--known FILE] PATH...\n"
    "  PATH       a skin folder (like res/, or flat) or a .zip package\n"
    "  --known    the skin's known findings (default: skin_check.known in the folder or beside the package)\n"
    "  --werror   fail on warnings too\n"
    "  --json     print the findings as JSON\n"
    "  --reference  print the skin reference (every element and attribute) as Markdown, and end\n"
    "exit status: 0 no errors, 1 errors, 2 a PATH could not be read\n";

int Run(const std::vector<std::wstring>& args) {
  skin_tools::CheckOptions options;
  std::vector<std::wstring> paths;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == L"--help" || args[i] == L"-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (args[i] == L"--reference") {
      std::fputs(skin_tools::AttributeReference().c_str(), stdout);
      return 0;
    } else if (args[i] == L"--json") {
      options.json = true;
    } else if (args[i] == L"--werror") {
      options.warningsAreErrors = true;
    } else if (args[i] == L"--known" && i + 1 < args.size()) {
      options.knownFile = args[++i];
    } else if (args[i].rfind(L"--", 0) == 0) {
      std::fprintf(stderr, "skin_check: unknown option %s\n%s", kit::WideToUtf8(args[i]).c_str(), kUsage);
      return 2;
    } else {
      paths.push_back(args[i]);
    }
  }
  if (paths.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  skin_tools::CheckReport report = skin_tools::CheckPaths(paths, options);
  std::fputs(report.text.c_str(), stdout);
  return report.exitCode;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  std::vector<std::wstring> args(argv + 1, argv + argc);
  return Run(args);
}
#else
int main(int argc, char** argv) {
  std::vector<std::wstring> args;
  for (int i = 1; i < argc; ++i) args.push_back(kit::Utf8ToWide(argv[i]));
  return Run(args);
}
#endif
