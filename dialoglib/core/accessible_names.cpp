#include "dialoglib/core/accessible_names.h"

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
      {L"btn_close", L"关闭"},
      {L"btn_install", L"立即安装"},
      {L"btn_select_dir", L"浏览"},
      {L"btn_exec", L"立即体验"},
      {L"richedit_install_path", L"安装位置"},
      {L"more_config_info", L"自定义选项"},
  };
  if (controlName.empty()) return kProductName;
  if (controlName == L"slr_progress") return updateMode ? L"升级进度" : L"安装进度";
  for (const Entry& entry : kNames) {
    if (controlName == entry.control) return entry.name;
  }
  return std::wstring();
}

bool IsWizardLink(const std::wstring& controlName) { return controlName == L"btn_show_agreement"; }

std::wstring WizardAnnotator::AccessibleName(const kit::Control* control) const {
  // Unnamed skin controls (spacers, rows, pages) get no name, so they stay flattened.
  if (control != nullptr && control->Name().empty()) return std::wstring();
  return WizardAccessibleName(control != nullptr ? control->Name() : std::wstring(), updateMode_);
}

bool WizardAnnotator::IsLink(const kit::Control& control) const { return IsWizardLink(control.Name()); }

}  // namespace dialoglib
