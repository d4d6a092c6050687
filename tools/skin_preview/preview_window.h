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
  // Whether the configuration page has its options panel open.
  bool OptionsShown() const {
    const kit::Control* panel = tree_.FindControl(dialoglib::controls::kOptionsPanel.name);
    return panel != nullptr && panel->IsVisible();
  }
};

}  // namespace skin_preview
