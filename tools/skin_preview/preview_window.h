#pragma once
// The wizard's own window, reading its skin from a folder or package the previewer opened
// (plugged in with SkinWindow::UseSkinSource) instead of the library's resources.
#include "installer_window.h"
#include "skin_files.h"

namespace skin_preview {

class PreviewWindow : public dialoglib::InstallerWindow {
 public:
  PreviewWindow(const dialoglib::DialogSettings& settings, std::unique_ptr<skin_tools::SkinFiles> skin)
      : InstallerWindow(settings) {
    UseSkinSource(std::move(skin));
  }
  // The designer closes the preview with Alt+F4 or the system menu on any page, at once: the
  // wizard's own close rules (the cancel question, nothing while installing) are not for a tool.
  LRESULT OnSysCommand(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
    handled = true;
    ::DefWindowProcW(Hwnd(), message, wParam, lParam);
    return 0;
  }
  // Whether the configuration page has its options panel open.
  bool OptionsShown() const {
    const kit::Control* panel = tree_.FindControl(dialoglib::controls::kOptionsPanel.name);
    return panel != nullptr && panel->IsVisible();
  }
};

}  // namespace skin_preview
