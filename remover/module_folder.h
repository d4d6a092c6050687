#pragma once
// The launcher's folder from the path of its own program, without the shell's path functions:
// importing them would load the shell's helper libraries, which an elevated program must not
// take from the folder it lies in.
#include <string_view>

namespace remover {

// The path up to its last backslash: "C:\Apps\remover.exe" gives "C:\Apps". A drive root keeps
// its backslash ("C:\remover.exe" gives "C:\", "\\?\C:\remover.exe" gives "\\?\C:\"), as the
// folder of a file there is the root, not the drive's current folder. Empty when the path has no
// backslash or nothing stands before it.
std::wstring_view FolderOfModulePath(std::wstring_view modulePath);

}  // namespace remover
