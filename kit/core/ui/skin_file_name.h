#pragma once
// The names a skin read from a folder may use for its documents and images: relative names that
// stay inside the folder. A skin is outside input; without this check a layout could make the
// window open any file the process can reach (another drive, a server share, a device, a file's
// alternate stream, or a folder above the skin's).
#include <string>

namespace kit {

// True when name is a relative path made of plain segments. Otherwise false, with error naming
// the reason ("Rejected file name: ...").
bool CheckSkinFileName(const std::wstring& name, std::string& error);

}  // namespace kit
