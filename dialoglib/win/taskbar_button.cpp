// The taskbar button's calls into the shell, and the window's icons.
#include "taskbar_button.h"

#include "dialoglib/core/taskbar_progress.h"
#include "kit/win/dpi_awareness.h"

namespace dialoglib {

namespace {

// {56FDF344-FD6D-11d0-958A-006097C9A090} and {EA1AFB91-9E28-4B86-90E9-9E9F8A5EEFAF}, defined here
// so that no import library decides what they are.
const CLSID kClsidTaskbarList = {0x56FDF344, 0xFD6D, 0x11D0, {0x95, 0x8A, 0x00, 0x60, 0x97, 0xC9, 0xA0, 0x90}};
const IID kIidTaskbarList3 = {0xEA1AFB91, 0x9E28, 0x4B86, {0x90, 0xE9, 0x9E, 0x9F, 0x8A, 0x5E, 0xEF, 0xAF}};

// Windows 7 and later; looked up, so that a system without it still loads the library.
void AllowMessageFromTheShell(HWND hwnd, UINT message) {
  using Filter = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);
  HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  auto filter = user32 != nullptr ? reinterpret_cast<Filter>(reinterpret_cast<void*>(
                                        ::GetProcAddress(user32, "ChangeWindowMessageFilterEx")))
                                  : nullptr;
  if (filter != nullptr) filter(hwnd, message, 1 /* MSGFLT_ALLOW */, nullptr);
}

}  // namespace

void TaskbarButton::Attach(HWND hwnd) {
  hwnd_ = hwnd;
  createdMessage_ = ::RegisterWindowMessageW(L"TaskbarButtonCreated");
  if (createdMessage_ != 0) AllowMessageFromTheShell(hwnd, createdMessage_);
}

void TaskbarButton::Disconnect() {
  if (list_ != nullptr) list_->Release();
  list_ = nullptr;
}

bool TaskbarButton::Connect() {
  Disconnect();
  ITaskbarList3* list = nullptr;
  if (FAILED(::CoCreateInstance(kClsidTaskbarList, nullptr, CLSCTX_INPROC_SERVER, kIidTaskbarList3,
                                reinterpret_cast<void**>(&list))) ||
      list == nullptr)
    return false;
  if (FAILED(list->HrInit())) {
    list->Release();
    return false;
  }
  list_ = list;
  return true;
}

void TaskbarButton::ShowProgress(int32_t percent) {
  if (list_ == nullptr || hwnd_ == nullptr) return;
  // A button without progress takes the normal state with its first value.
  list_->SetProgressValue(hwnd_, static_cast<ULONGLONG>(percent), 100);
}

void TaskbarButton::ShowNoProgress() {
  if (list_ != nullptr && hwnd_ != nullptr) list_->SetProgressState(hwnd_, TBPF_NOPROGRESS);
}

void TaskbarButton::Flash() {
  if (hwnd_ == nullptr) return;
  FLASHWINFO flash{sizeof(FLASHWINFO), hwnd_, FLASHW_TRAY | FLASHW_TIMERNOFG, 0, 0};
  ::FlashWindowEx(&flash);
}

bool TaskbarButton::WindowInFront() { return hwnd_ != nullptr && ::GetForegroundWindow() == hwnd_; }

void WindowIcons::Set(HWND hwnd, HMODULE module) {
  // The system's icon sizes, 32 and 16 pixels at 96 DPI, at the window's DPI.
  const int dpi = kit::WindowDpi(hwnd);
  HICON big = static_cast<HICON>(::LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, ::MulDiv(32, dpi, 96),
                                              ::MulDiv(32, dpi, 96), LR_DEFAULTCOLOR));
  HICON small = static_cast<HICON>(::LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, ::MulDiv(16, dpi, 96),
                                                ::MulDiv(16, dpi, 96), LR_DEFAULTCOLOR));
  if (big != nullptr) ::SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  if (small != nullptr) ::SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
  Release();
  big_ = big;
  small_ = small;
}

void WindowIcons::Release() {
  if (big_ != nullptr) ::DestroyIcon(big_);
  if (small_ != nullptr) ::DestroyIcon(small_);
  big_ = small_ = nullptr;
}

}  // namespace dialoglib
