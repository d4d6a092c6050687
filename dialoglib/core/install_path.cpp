// Textual checks of a typed install location.
#include "dialoglib/core/install_path.h"

namespace dialoglib {

const wchar_t kPathSeparators[] = L"\\/";

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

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

bool ValidateInstallPath(const std::wstring& path, std::wstring* result) {
  // Work on a copy: result may be the very string we are reading.
  std::wstring trimmed = path;
  while (!trimmed.empty() && IsBlank(trimmed.back())) trimmed.pop_back();
  if (trimmed.size() < 2) return false;

  std::vector<std::wstring> components = SplitPath(trimmed, kPathSeparators);
  if (!IsDriveComponent(components.front())) return false;
  for (size_t i = 1; i < components.size(); ++i) {
    const std::wstring& component = components[i];
    if (component.empty()) {
      if (i + 1 != components.size()) return false;  // only a single trailing separator
      continue;
    }
    if (IsBlank(component.front()) || IsBlank(component.back())) return false;
  }
  if (result) *result = std::move(trimmed);
  return true;
}

}  // namespace dialoglib
