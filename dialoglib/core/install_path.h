#pragma once
// Checks of the install location typed by the user: its text, and through one seam what the
// machine says of its drive and of a file at that path.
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

// The longest path accepted: the browser's own folders below it stay within the classic limit
// of 260 characters. A longer path is refused, never cut short.
constexpr size_t kMaxInstallPathLength = 200;

enum class DriveKind { kMissing, kCdRom, kOther };

// What the check asks of the machine.
class PathProbe {
 public:
  virtual ~PathProbe() = default;
  // The kind of the drive of that letter.
  virtual DriveKind KindOfDrive(wchar_t letter) = 0;
  // Whether the path names an existing file (not a folder).
  virtual bool IsFile(const std::wstring& path) = 0;
};

// Accepts "X:" and a separator, followed by components that neither begin nor end with a blank
// or tab, nor end with a dot, hold no character Windows forbids in names (<>:"|?* and control
// characters) and name no device (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or without an
// extension), with at most one separator at the end; at most kMaxInstallPathLength characters
// once trailing blanks are gone; on a drive that exists and is no CD drive; naming no file. On
// success the path without trailing blanks and tabs is written to result (which may be the path
// itself, or null); on failure result is untouched.
bool ValidateInstallPath(const std::wstring& path, std::wstring* result, PathProbe& probe);

}  // namespace dialoglib
