// skin_preview PATH [--page config|options|installing|finish|update|uninstall|uninstalling|uninstalled]
//              [--scale 100|125|150|175|200] [--dark] [--shot FILE.png] [--sheet FILE.png]
//              [--known FILE]
#include <cstdio>

#include "previewer.h"

namespace {

// The usage text, printed to stdout on --help and to stderr after a parse error.
constexpr char kUsage[] =
    "usage: skin_preview PATH [--page config|options|installing|finish|update|\n"
    "                                 uninstall|uninstalling|uninstalled]\n"
    "                    [--scale 100|125|150|175|200] [--dark] [--shot FILE.png] [--sheet FILE.png]\n"
    "                    [--known FILE]\n"
    "  PATH     a skin folder (like res/, or flat) or a .zip package\n"
    "  --dark   the skin's dark variant (dark.xml, images/dark/), whatever the system's setting\n"
    "  --shot   save a picture of the page and end\n"
    "  --sheet  save every page at 100 and 200 % and the states (hover, pressed, focus, disabled,\n"
    "           the bars at 50 %) in one labelled picture, and end\n"
    "  --known  the skin's known findings (default: skin_check.known in the folder or beside the package)\n";

}  // namespace

int wmain(int argc, wchar_t** argv) {
  skin_preview::PreviewOptions options;
  std::string error;
  // A bad argument prints the parser's message and then the usage, and exits with status 2, apart
  // from the previewer's own 1 for failures.
  if (!skin_preview::ParsePreviewArguments(argc, argv, options, error)) {
    std::fprintf(stderr, "skin_preview: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  // The parser returns as soon as it meets --help or -h, so later arguments are never read and no
  // path is needed.
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // Runs until the preview window closes, or returns once a --shot or --sheet is saved; its result
  // is the exit code.
  return skin_preview::RunPreviewer(options);
}
