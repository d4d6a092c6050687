#pragma once
// The name of the event a running browser holds, and how to read the answer of looking for it.
#include <cstdint>
#include <string>

namespace dialoglib {

// "Global\" + name: the kernel namespace shared by every logged-on user.
std::wstring MakeGlobalObjectName(const std::wstring& name);

// The browser's executable under a validated install path ("<path>\Tessaly\Tessaly.exe"), with
// separators turned into "!" and ASCII letters lowered, in the global namespace.
std::wstring MakeBrowserProbeName(const std::wstring& installPath);

// Win32 error codes the decision depends on (kept here so the decision builds everywhere).
constexpr uint32_t kErrorAccessDenied = 5;

// Opening the event by name succeeded, or failed with access denied (it exists but belongs to
// someone we may not open): the browser runs. Every other failure, ERROR_FILE_NOT_FOUND and the
// ERROR_INVALID_HANDLE of an object of another kind among them, means it does not.
bool ProbeSaysRunning(bool opened, uint32_t lastError);

}  // namespace dialoglib
