#pragma once
// The uninstall window as its skin draws it: the skin's uninstall.xml, read from the folder or
// package the previewer opened, on one of its three pages, with the progress page at 42 %. The
// uninstall dialog's own code is not involved: this shows the skin's work alone.
#include <memory>

#include "kit/win/skin_window.h"
#include "skin_files.h"

namespace skin_preview {

class UninstallPreviewWindow : public kit::SkinWindow {
 public:
  // page: 0 confirm, 1 uninstalling, 2 done.
  UninstallPreviewWindow(int page, std::unique_ptr<skin_tools::SkinFiles> skin);
  // Creates the window hidden at the skin's size; null when the skin yields no window.
  HWND CreateHidden();
  // The window is going because a rebuild replaces it: the preview goes on.
  void Replaced() { replaced_ = true; }

 protected:
  const wchar_t* WindowClassName() const override;
  std::wstring SkinFile() const override;
  void OnInitialize() override;
  void OnFinalMessage(HWND hwnd) override;

 private:
  int page_;
  bool replaced_ = false;
};

}  // namespace skin_preview
