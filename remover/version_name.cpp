#include "remover/version_name.h"

namespace remover {

namespace {

bool IsAsciiDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

}  // namespace

bool IsVersionName(std::wstring_view name) {
  if (name.size() < kMinVersionNameLength) {
    return false;
  }
  // One pass: every dot must stand between two digits, and at least one dot must be there.
  // Other scripts' digits are not digits here: a version folder is named in ASCII.
  bool sawDot = false;
  bool previousWasDigit = false;
  for (const wchar_t c : name) {
    if (IsAsciiDigit(c)) {
      previousWasDigit = true;
    } else if (c == L'.' && previousWasDigit) {
      sawDot = true;
      previousWasDigit = false;
    } else {
      return false;
    }
  }
  return sawDot && previousWasDigit;
}

bool IsVersionDirectoryEntry(uint32_t attributes, std::wstring_view name) {
  return (attributes & kDirectoryAttribute) != 0 && IsVersionName(name);
}

}  // namespace remover
