#pragma once
// Textual checks of the install location typed by the user. Nothing here touches the file system:
// whether the drive exists only shows in the free-space label.
#include <string>
#include <vector>

namespace dialoglib {

// The two separators a Windows path may use; both are accepted everywhere and never rewritten.
extern const wchar_t kPathSeparators[];

// Splits at any of the separator characters: n separators always give n + 1 components, empty
// ones included. An empty text gives an empty list.
std::vector<std::wstring> SplitPath(const std::wstring& text, const std::wstring& separators);

// Exactly two characters: an ASCII letter and a colon.
bool IsDriveComponent(const std::wstring& component);

// Accepts "X:" followed by components that neither begin nor end with a blank or tab, with at
// most one separator at the end. On success the path without trailing blanks and tabs is
// written to result (which may be the path itself, or null); on failure result is untouched.
bool ValidateInstallPath(const std::wstring& path, std::wstring* result);

}  // namespace dialoglib
