#include "dialoglib/core/accessible_names.h"

#include "dialoglib/core/wizard_controls.h"
#include "dialoglib/core/wizard_texts.h"
#include "kit/core/ui/control.h"

namespace dialoglib {

std::wstring WizardAccessibleName(const std::wstring& controlName, bool updateMode) {
  struct Entry {
    const wchar_t* control;
    const wchar_t* name;
  };
  // The captions of image-only buttons are the words their images show.
  static const Entry kNames[] = {
      {controls::kCloseButton.name, L"关闭"},
      {controls::kInstallButton.name, L"立即安装"},
      {controls::kSelectDirButton.name, L"浏览"},
      {controls::kFinishButton.name, L"立即体验"},
      {controls::kPathBox.name, L"安装位置"},
      {controls::kOptionsPanel.name, L"自定义选项"},
  };
  if (controlName.empty()) return kProductName;
  if (controlName == controls::kProgressBar.name) return updateMode ? L"升级进度" : L"安装进度";
  for (const Entry& entry : kNames) {
    if (controlName == entry.control) return entry.name;
  }
  return std::wstring();
}

bool IsWizardLink(const std::wstring& controlName) { return controlName == controls::kTermsLink.name; }

std::wstring WizardAnnotator::AccessibleName(const kit::Control* control) const {
  // Unnamed skin controls (spacers, rows, pages) get no name, so they stay flattened.
  if (control != nullptr && control->Name().empty()) return std::wstring();
  return WizardAccessibleName(control != nullptr ? control->Name() : std::wstring(), updateMode_);
}

bool WizardAnnotator::IsLink(const kit::Control& control) const { return IsWizardLink(control.Name()); }

}  // namespace dialoglib
