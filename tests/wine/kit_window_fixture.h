#pragma once
// A skinned window over the fixture skins, with bounded message pumping, real mouse and key
// messages at client coordinates, and pixels read back from the window's screen surface.
#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "kit/win/skin_window.h"

namespace kitwine {

// Caption the fixture windows give the kit for its error box.
inline constexpr const wchar_t* kFixtureErrorCaption = L"kit fixture";
inline constexpr const wchar_t* kFixtureErrorText = L"the fixture's skin did not load";

inline std::wstring FixtureDir() { return L"" TESSALY_SOURCE_DIR "/tests/wine/fixtures/kit/"; }

class FixtureWindow : public kit::SkinWindow {
 public:
  explicit FixtureWindow(std::wstring skin) : skin_(std::move(skin)) {}
  const wchar_t* WindowClassName() const override { return L"kit_fixture_window"; }
  std::wstring ErrorBoxCaption() const override { return kFixtureErrorCaption; }
  std::wstring ErrorBoxText() const override { return kFixtureErrorText; }
  std::wstring SkinFile() const override { return skin_; }
  void Notify(kit::Notification& msg) override {
    events.push_back(msg.type + L":" + msg.sender->Name());
    if (throwInHandlers) throw std::runtime_error("notify");
  }
  LRESULT OnDefaultKey(WPARAM key, bool& handled) override {
    defaultKeys.push_back(static_cast<int>(key));
    if (throwInHandlers) throw std::bad_alloc();
    handled = takeDefaultKeys;
    return 0;
  }
  void OnInitialize() override {
    if (throwInHandlers) throw std::runtime_error("initialise");
  }
  void OnException(HRESULT failure) noexcept override { exceptions.push_back(failure); }
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_KEYUP) ++keyUps;
    return SkinWindow::HandleMessage(message, wParam, lParam);
  }
  kit::ControlTree& Manager() { return tree_; }
  kit::Control* Find(const wchar_t* name) { return tree_.FindControl(name); }

  std::vector<std::wstring> events;
  std::vector<int> defaultKeys;
  bool takeDefaultKeys = false;  // whether OnDefaultKey reports the key handled
  bool throwInHandlers = false;  // Notify, OnDefaultKey and OnInitialize throw
  std::vector<HRESULT> exceptions;  // what OnException was told
  int keyUps = 0;

 private:
  std::wstring skin_;
};

// Runs the toolkit's own message loop for ms milliseconds (a thread timer ends it).
inline void Pump(UINT ms) {
  ::SetTimer(nullptr, 0, ms, [](HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    ::PostQuitMessage(0);
  });
  kit::NativeWindow::MessageLoop();
}

// Creates, centres and shows the window and lets it paint.
inline HWND Open(FixtureWindow& window) {
  window.SetResourcePath(FixtureDir());
  HWND hwnd = window.Create(nullptr, L"fixture", WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 0, 0, 0);
  if (hwnd == nullptr) return nullptr;
  window.CenterWindow();
  window.ShowWindow(SW_SHOWNORMAL);
  ::SetForegroundWindow(hwnd);
  Pump(300);
  return hwnd;
}

inline void CloseAndPump(FixtureWindow& window) {
  if (window.Hwnd() != nullptr) ::DestroyWindow(window.Hwnd());
  Pump(50);
}

inline LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

// The pointer moves there for real (so hover tracking agrees) and the window gets the move.
inline void MoveTo(HWND hwnd, int x, int y) {
  POINT pt{x, y};
  ::ClientToScreen(hwnd, &pt);
  ::SetCursorPos(pt.x, pt.y);
  ::PostMessageW(hwnd, WM_MOUSEMOVE, 0, At(x, y));
  Pump(100);
}

inline void Press(HWND hwnd, int x, int y) {
  ::PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
  Pump(100);
}

inline void Release(HWND hwnd, int x, int y) {
  ::PostMessageW(hwnd, WM_LBUTTONUP, 0, At(x, y));
  Pump(100);
}

inline void Click(HWND hwnd, int x, int y) {
  MoveTo(hwnd, x, y);
  Press(hwnd, x, y);
  Release(hwnd, x, y);
}

// A key press as the keyboard delivers it; the loop's TranslateMessage makes the character.
inline void Key(HWND hwnd, UINT vk) {
  ::PostMessageW(hwnd, WM_KEYDOWN, vk, 1);
  ::PostMessageW(hwnd, WM_KEYUP, vk, 0xC0000001);
  Pump(150);
}

// The window's pixels as now on screen, 0xRRGGBB, row by row.
class Screenshot {
 public:
  explicit Screenshot(HWND hwnd) {
    RECT rc;
    ::GetClientRect(hwnd, &rc);
    width_ = rc.right;
    height_ = rc.bottom;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = ::GetDC(hwnd);
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP bmp = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    ::BitBlt(mem, 0, 0, width_, height_, screen, 0, 0, SRCCOPY);
    ::GdiFlush();
    const uint32_t* p = static_cast<const uint32_t*>(bits);
    pixels_.assign(p, p + static_cast<size_t>(width_) * height_);
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    ::ReleaseDC(hwnd, screen);
  }
  uint32_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0xDEADBEEF;
    return pixels_[static_cast<size_t>(y) * width_ + x] & 0xFFFFFF;
  }

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint32_t> pixels_;
};

}  // namespace kitwine
