// The check of names a folder skin may open.
#include "kit/core/ui/skin_file_name.h"

#include <cwctype>

namespace kit {

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Windows opens these as devices whatever the folder and the extension ("nul.png", "COM1 .png").
bool IsDeviceName(const std::wstring& segment) {
  std::wstring base = segment.substr(0, segment.find(L'.'));
  while (!base.empty() && base.back() == L' ') base.pop_back();
  for (wchar_t& c : base) c = static_cast<wchar_t>(std::towupper(c));
  for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$", L"CLOCK$"}) {
    if (base == device) return true;
  }
  if (base.size() == 4 && (base.compare(0, 3, L"COM") == 0 || base.compare(0, 3, L"LPT") == 0)) {
    const wchar_t digit = base[3];
    return (digit >= L'0' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' || digit == L'\u00B3';
  }
  return false;
}

const char* SegmentFault(const std::wstring& segment) {
  if (segment.empty()) return "empty folder name";
  if (segment == L"..") return "'..' leaves the skin folder";
  // Windows drops trailing dots and blanks, so "a.png." or ". " would name another file.
  if (segment.back() == L'.' || segment.back() == L' ') return "name ends in a dot or blank";
  if (IsDeviceName(segment)) return "device name";
  return nullptr;
}

}  // namespace

bool CheckSkinFileName(const std::wstring& name, std::string& error) {
  const char* fault = nullptr;
  if (name.empty()) {
    fault = "empty";
  } else if (IsSeparator(name[0])) {
    fault = "absolute path or server name";
  } else {
    for (wchar_t c : name) {
      // A colon is a drive ("C:x.png") or a stream ("a.png:hidden").
      if (c == L':') fault = "drive or stream colon";
      else if (c < 0x20 || c == L'*' || c == L'?' || c == L'"' || c == L'<' || c == L'>' || c == L'|')
        fault = "character not allowed in a file name";
      if (fault != nullptr) break;
    }
  }
  for (size_t start = 0; fault == nullptr && start <= name.size();) {
    size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    fault = SegmentFault(name.substr(start, end - start));
    start = end + 1;
  }
  if (fault == nullptr) return true;
  error = std::string("Rejected file name: ") + fault;
  return false;
}

}  // namespace kit
