#include "remover/module_folder.h"

namespace remover {

std::wstring_view FolderOfModulePath(std::wstring_view modulePath) {
  const size_t slash = modulePath.rfind(L'\\');
  if (slash == std::wstring_view::npos || slash == 0) {
    return {};
  }
  const std::wstring_view folder = modulePath.substr(0, slash);
  return folder.back() == L':' ? modulePath.substr(0, slash + 1) : folder;
}

}  // namespace remover
