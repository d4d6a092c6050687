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

namespace {

// The next dotted part of `rest` without its leading zeros, and `rest` moved past it and its dot;
// empty once the name is used up, which is the value 0 like any part of zeros.
std::wstring_view NextPart(std::wstring_view& rest) {
  // Cut by pointer and length, not substr: substr can throw, and the launcher links no
  // exception support.
  const size_t dot = rest.find(L'.');
  const size_t length = dot == std::wstring_view::npos ? rest.size() : dot;
  std::wstring_view part(rest.data(), length);
  rest.remove_prefix(dot == std::wstring_view::npos ? length : length + 1);
  while (!part.empty() && part.front() == L'0') {
    part.remove_prefix(1);
  }
  return part;
}

}  // namespace

int CompareVersionNames(std::wstring_view a, std::wstring_view b) {
  // Compared as digit texts, not converted: a folder name may hold more digits than any integer.
  while (!a.empty() || !b.empty()) {
    const std::wstring_view partA = NextPart(a);
    const std::wstring_view partB = NextPart(b);
    if (partA.size() != partB.size()) {
      return partA.size() < partB.size() ? -1 : 1;
    }
    const int order = partA.compare(partB);
    if (order != 0) {
      return order < 0 ? -1 : 1;
    }
  }
  return 0;
}

bool IsVersionDirectoryEntry(uint32_t attributes, std::wstring_view name) {
  return (attributes & kDirectoryAttribute) != 0 && IsVersionName(name);
}

}  // namespace remover
