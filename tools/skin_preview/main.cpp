// skin_preview PATH [--page config|options|installing|finish|update|uninstall|uninstalling|uninstalled]
//              [--scale 100|125|150|175|200] [--shot FILE.png]
#include <cstdio>

#include "previewer.h"

int wmain(int argc, wchar_t** argv) {
  skin_preview::PreviewOptions options;
  std::string error;
  if (!skin_preview::ParsePreviewArguments(argc, argv, options, error)) {
    std::fprintf(stderr,
                 "skin_preview: %s\nusage: skin_preview PATH [--page config|options|installing|finish|update|\n"
                 "                                       uninstall|uninstalling|uninstalled]\n"
                 "                    [--scale 100|125|150|175|200] [--shot FILE.png]\n",
                 error.c_str());
    return 2;
  }
  return skin_preview::RunPreviewer(options);
}
