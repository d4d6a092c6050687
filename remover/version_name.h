#pragma once
// Which entries of the launcher's folder are version folders.
#include <cstdint>
#include <string>

namespace remover {

constexpr uint32_t kDirectoryAttribute = 0x10;  // FILE_ATTRIBUTE_DIRECTORY

// Short names are rejected before the pattern is tried: "1.2.3" has the version form but is
// not a name an installed version ever gets.
constexpr size_t kMinVersionNameLength = 7;

// Digit runs joined by single dots, at least two runs, at least seven characters.
bool IsVersionName(const std::wstring& name);

// A listing entry is a version folder when its attributes carry the directory bit (nothing
// else is looked at) and its long name is a version name.
bool IsVersionDirectoryEntry(uint32_t attributes, const std::wstring& name);

}  // namespace remover
