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
  // The options page shows this free space on any machine, so pictures are the same everywhere.
  static constexpr uint64_t kShownFreeBytes = 113226035200;  // "105.45GB"
  bool FreeBytes(const std::wstring&, uint64_t* freeBytes) override {
    *freeBytes = kShownFreeBytes;
    return true;
  }

  // Brings a control to a state the mouse or keyboard would: hot under the pointer, pressed,
  // holding the keyboard's focus with its cue shown, or clicked.
  enum class Look { kHot, kPressed, kFocused, kClicked };
  bool ShowLook(const wchar_t* name, Look look) {
    kit::Control* control = tree_.FindControl(name);
    if (control == nullptr) return false;
    const kit::Rect& at = control->Pos();
    const kit::Point centre{(at.left + at.right) / 2, (at.top + at.bottom) / 2};
    if (look == Look::kClicked) {
      tree_.Click(control);
    } else if (look == Look::kFocused) {
      tree_.SetFocus(control);
      tree_.SetFocusCueShown(true);
    } else {
      tree_.OnMouseMove(centre);
      if (look == Look::kPressed) tree_.OnButtonDown(centre);
    }
    return true;
  }

  // Whether the configuration page has its options panel open.
  bool OptionsShown() const {
    const kit::Control* panel = tree_.FindControl(dialoglib::controls::kOptionsPanel.name);
    return panel != nullptr && panel->IsVisible();
  }
};

}  // namespace skin_preview
