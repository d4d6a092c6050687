// Opening the terms page in the user's browser without the installer's rights.
#include "open_link.h"

#include <windows.h>
#include <exdisp.h>
#include <servprov.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shlobj.h>
#include <shellapi.h>

#include "kit/win/system_library.h"

namespace dialoglib {

namespace {

// Releases a COM interface when it goes out of scope.
template <typename T>
class ComRef {
 public:
  ComRef() = default;
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  ~ComRef() {
    if (p_ != nullptr) p_->Release();
  }
  T** Out() { return &p_; }
  void** OutVoid() { return reinterpret_cast<void**>(&p_); }
  T* operator->() const { return p_; }
  T* Get() const { return p_; }

 private:
  T* p_ = nullptr;
};

// oleaut32 is loaded only on this rare path (an elevated wizard's terms link), not with the
// library, so the wizard's start does not pay for it.
class Bstr {
 public:
  explicit Bstr(const wchar_t* text) {
    if (auto allocate = kit::SystemFunction<decltype(&::SysAllocString)>(L"oleaut32.dll", "SysAllocString")) {
      b_ = allocate(text);
    }
  }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  ~Bstr() {
    if (b_ == nullptr) return;
    if (auto release = kit::SystemFunction<decltype(&::SysFreeString)>(L"oleaut32.dll", "SysFreeString")) release(b_);
  }
  BSTR Get() const { return b_; }

 private:
  BSTR b_ = nullptr;
};

}  // namespace

Elevation ProcessElevation() {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return Elevation::kUnknown;
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  const BOOL read = ::GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size);
  ::CloseHandle(token);
  if (!read) return Elevation::kUnknown;
  return elevation.TokenIsElevated != 0 ? Elevation::kYes : Elevation::kNo;
}

bool OpenThroughDesktopShell(const wchar_t* url) {
  // The desktop window's shell view, found through the shell's window list, hands out the
  // desktop process's own IShellDispatch; what it executes runs in that process.
  ComRef<IShellWindows> windows;
  if (FAILED(::CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                                windows.OutVoid()))) {
    return false;
  }
  VARIANT location{};  // VT_EMPTY
  VARIANT root{};
  LONG desktopHwnd = 0;
  ComRef<IDispatch> desktop;
  if (windows->FindWindowSW(&location, &root, SWC_DESKTOP, &desktopHwnd, SWFO_NEEDDISPATCH, desktop.Out()) != S_OK ||
      desktop.Get() == nullptr) {
    return false;
  }
  ComRef<IServiceProvider> services;
  if (FAILED(desktop->QueryInterface(IID_IServiceProvider, services.OutVoid()))) return false;
  ComRef<IShellBrowser> browser;
  if (FAILED(services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.OutVoid()))) return false;
  ComRef<IShellView> view;
  if (FAILED(browser->QueryActiveShellView(view.Out())) || view.Get() == nullptr) return false;
  ComRef<IDispatch> background;
  if (FAILED(view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.OutVoid()))) return false;
  ComRef<IShellFolderViewDual> folderView;
  if (FAILED(background->QueryInterface(IID_IShellFolderViewDual, folderView.OutVoid()))) return false;
  ComRef<IDispatch> application;
  if (FAILED(folderView->get_Application(application.Out())) || application.Get() == nullptr) return false;
  ComRef<IShellDispatch2> shell;
  if (FAILED(application->QueryInterface(IID_IShellDispatch2, shell.OutVoid()))) return false;

  Bstr file(url);
  Bstr operation(L"open");
  VARIANT arguments{}, folder{}, verb{}, show{};  // VT_EMPTY
  verb.vt = VT_BSTR;
  verb.bstrVal = operation.Get();
  show.vt = VT_I4;
  show.lVal = SW_SHOWNORMAL;
  if (file.Get() == nullptr || operation.Get() == nullptr) return false;
  // The interface's method, not the shell API's ShellExecute macro.
#pragma push_macro("ShellExecute")
#undef ShellExecute
  return SUCCEEDED(shell->ShellExecute(file.Get(), arguments, folder, verb, show));
#pragma pop_macro("ShellExecute")
}

void OpenLink(const wchar_t* url, Elevation elevation) {
  if (ChooseLinkRoute(elevation) == LinkRoute::kDesktopShell) {
    OpenThroughDesktopShell(url);  // unavailable: the page is not opened with elevated rights
    return;
  }
  if (auto open = kit::SystemFunction<decltype(&::ShellExecuteW)>(L"shell32.dll", "ShellExecuteW")) {
    open(nullptr, L"open", url, nullptr, nullptr, SW_SHOWNORMAL);
  }
}

}  // namespace dialoglib
