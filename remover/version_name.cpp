#include "remover/version_name.h"

#include <regex>

namespace remover {

bool IsVersionName(const std::wstring& name) {
  if (name.size() < kMinVersionNameLength) {
    return false;
  }
  // ECMAScript grammar: [0-9] is ASCII only, so other scripts' digits never match.
  static const std::wregex pattern(L"^([0-9]+\\.)+[0-9]+$");
  return std::regex_match(name, pattern);
}

bool IsVersionDirectoryEntry(uint32_t attributes, const std::wstring& name) {
  return (attributes & kDirectoryAttribute) != 0 && IsVersionName(name);
}

}  // namespace remover
