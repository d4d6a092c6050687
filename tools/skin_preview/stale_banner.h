#pragma once
// The strip across the top of the preview that says it is out of date: the skin's latest save
// has errors, and the picture is the last good one. Shown with the first error until a save
// builds again.
#include <windows.h>

#include <string>

namespace skin_preview {

class StaleBanner {
 public:
  StaleBanner() = default;
  ~StaleBanner() { Hide(); }
  StaleBanner(const StaleBanner&) = delete;
  StaleBanner& operator=(const StaleBanner&) = delete;

  // Shows text in a strip over the top of preview's client area (replacing what it showed).
  void Show(HWND preview, const std::wstring& text);
  void Hide();
  bool Shown() const { return window_ != nullptr; }

  static constexpr wchar_t kClassName[] = L"skin_preview_stale_banner";

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  HWND window_ = nullptr;
};

}  // namespace skin_preview
