// The running browser's event name and the reading of the probe's answer.
#include "dialoglib/core/probe_name.h"

namespace dialoglib {

std::wstring MakeGlobalObjectName(const std::wstring& name) { return L"Global\\" + name; }

std::wstring MakeBrowserProbeName(const std::wstring& installPath) {
  std::wstring name = installPath;
  if (name.empty() || (name.back() != L'\\' && name.back() != L'/')) name += L'\\';
  name += L"Tessaly\\Tessaly.exe";
  for (wchar_t& c : name) {
    if (c == L'\\' || c == L'/') c = L'!';
    else if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c + (L'a' - L'A'));
  }
  return MakeGlobalObjectName(name);
}

bool ProbeSaysRunning(bool opened, uint32_t lastError) {
  return opened || lastError == kErrorAccessDenied;
}

}  // namespace dialoglib
