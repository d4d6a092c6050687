// Textual checks of a typed install location.
#include "dialoglib/core/install_path.h"

namespace dialoglib {

const wchar_t kPathSeparators[] = L"\\/";

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

bool IsForbiddenInNames(wchar_t c) { return c < 0x20 || std::wstring(L"<>:\"|?*").find(c) != std::wstring::npos; }

wchar_t Upper(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 0x20) : c; }

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9 name devices in every folder, whatever follows a dot.
bool NamesADevice(const std::wstring& component) {
  std::wstring base = component.substr(0, component.find(L'.'));
  while (!base.empty() && IsBlank(base.back())) base.pop_back();
  for (wchar_t& c : base) c = Upper(c);
  for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL"})
    if (base == device) return true;
  return base.size() == 4 && (base.compare(0, 3, L"COM") == 0 || base.compare(0, 3, L"LPT") == 0) &&
         base[3] >= L'1' && base[3] <= L'9';
}

bool IsAcceptedComponent(const std::wstring& component) {
  if (IsBlank(component.front()) || IsBlank(component.back()) || component.back() == L'.') return false;
  for (wchar_t c : component)
    if (IsForbiddenInNames(c)) return false;
  return !NamesADevice(component);
}

}  // namespace

std::vector<std::wstring> SplitPath(const std::wstring& text, const std::wstring& separators) {
  std::vector<std::wstring> components;
  if (text.empty()) return components;
  size_t start = 0;
  for (;;) {
    size_t next = text.find_first_of(separators, start);
    if (next == std::wstring::npos) {
      components.push_back(text.substr(start));
      return components;
    }
    components.push_back(text.substr(start, next - start));
    start = next + 1;
  }
}

bool IsDriveComponent(const std::wstring& component) {
  if (component.size() != 2 || component[1] != L':') return false;
  wchar_t letter = component[0];
  return (letter >= L'A' && letter <= L'Z') || (letter >= L'a' && letter <= L'z');
}

bool ValidateInstallPath(const std::wstring& path, std::wstring* result, PathProbe& probe) {
  // Work on a copy: result may be the very string we are reading.
  std::wstring trimmed = path;
  while (!trimmed.empty() && IsBlank(trimmed.back())) trimmed.pop_back();
  if (trimmed.size() > kMaxInstallPathLength) return false;

  // "X:" alone, or "X:name", is relative to the current folder of that drive.
  std::vector<std::wstring> components = SplitPath(trimmed, kPathSeparators);
  if (components.size() < 2 || !IsDriveComponent(components.front())) return false;
  for (size_t i = 1; i < components.size(); ++i) {
    const std::wstring& component = components[i];
    if (component.empty()) {
      if (i + 1 != components.size()) return false;  // only a single trailing separator
      continue;
    }
    if (!IsAcceptedComponent(component)) return false;  // "." and ".." end with a dot
  }
  if (probe.KindOfDrive(Upper(trimmed[0])) != DriveKind::kOther) return false;
  if (probe.IsFile(trimmed)) return false;
  if (result) *result = std::move(trimmed);
  return true;
}

}  // namespace dialoglib
