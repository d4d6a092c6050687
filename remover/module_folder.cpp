#include "remover/module_folder.h"

namespace remover {

std::wstring_view FolderOfModulePath(std::wstring_view modulePath) {
  const size_t slash = modulePath.rfind(L'\\');
  if (slash == std::wstring_view::npos || slash == 0) {
    return {};
  }
  // Cut by length, not substr, which can throw: the launcher links no exception support.
  const bool driveRoot = modulePath[slash - 1] == L':';
  return std::wstring_view(modulePath.data(), driveRoot ? slash + 1 : slash);
}

}  // namespace remover
