#pragma once
// Which entries of the launcher's folder are version folders.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace remover {

constexpr uint32_t kDirectoryAttribute = 0x10;  // FILE_ATTRIBUTE_DIRECTORY

// Short names are rejected: "1.2.3" has the version form but is not a name an installed
// version ever gets.
constexpr size_t kMinVersionNameLength = 7;

// Runs of the ASCII digits joined by single dots, at least two runs, at least seven characters.
bool IsVersionName(std::wstring_view name);

// Orders two version names by their value: the dotted numbers compared part by part as numbers
// (so "10.0.0.0" is newer than "9.0.0.0"), of any length, a missing part counting as 0.
// Negative when `a` is older, positive when newer, 0 when both name the same version.
// Both must be version names.
int CompareVersionNames(std::wstring_view a, std::wstring_view b);

// A listing entry is a version folder when its attributes carry the directory bit (nothing
// else is looked at) and its long name is a version name.
bool IsVersionDirectoryEntry(uint32_t attributes, std::wstring_view name);

}  // namespace remover
