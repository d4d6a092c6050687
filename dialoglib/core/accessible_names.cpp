// The wizard's accessible names, links, states, descriptions and action words for its skin's controls.
#include "dialoglib/core/accessible_names.h"

#include "dialoglib/core/uninstall_controls.h"
#include "dialoglib/core/wizard_controls.h"
#include "dialoglib/core/wizard_texts.h"
#include "kit/core/ui/control.h"
#include "dialoglib/core/window_words.h"

namespace dialoglib {

namespace {

// Other controls of the window are found from its root, which a control reaches through its parents.
kit::Control& RootOf(const kit::Control& control) {
  kit::Control* root = const_cast<kit::Control*>(&control);
  while (root->Parent() != nullptr) root = root->Parent();
  return *root;
}

}  // namespace

std::wstring WizardAccessibleName(const std::wstring& controlName, bool updateMode) {
  struct Entry {
    const wchar_t* control;
    const wchar_t* name;
  };
  // The captions of image-only buttons are the words their images show: what skins that do not
  // name them (accessiblename) are read with.
  static const Entry kNames[] = {
      {controls::kCloseButton.name, L"关闭"},
      {controls::kInstallButton.name, L"立即安装"},
      {controls::kSelectDirButton.name, L"浏览"},
      {controls::kFinishButton.name, L"立即体验"},
      {controls::kPathBox.name, L"安装位置"},
      {controls::kOptionsPanel.name, L"自定义选项"},
      {uninstall_controls::kUninstallButton.name, L"卸载"},
      {uninstall_controls::kCancelButton.name, L"取消"},
      {uninstall_controls::kDoneButton.name, L"完成"},
      {uninstall_controls::kProgressBar.name, L"卸载进度"},
  };
  if (controlName.empty()) return kProductName;
  if (controlName == controls::kProgressBar.name) return updateMode ? L"升级进度" : L"安装进度";
  for (const Entry& entry : kNames) {
    if (controlName == entry.control) return entry.name;
  }
  return std::wstring();
}

bool IsWizardLink(const std::wstring& controlName) { return controlName == controls::kTermsLink.name; }

unsigned WizardAccessibleStates(const std::wstring& controlName) {
  for (const wchar_t* defaultButton : {controls::kInstallButton.name, controls::kFinishButton.name,
                                       uninstall_controls::kUninstallButton.name, uninstall_controls::kDoneButton.name}) {
    if (controlName == defaultButton) return kit::kAccDefault;
  }
  // The options toggle is two buttons that take each other's place.
  if (controlName == controls::kShowMoreButton.name) return kit::kAccCollapsed;
  if (controlName == controls::kHideMoreButton.name) return kit::kAccExpanded;
  return 0;
}

std::wstring WizardAnnotator::AccessibleName(const kit::Control* control) const {
  // Unnamed skin controls (spacers, rows, pages) get no name, so they stay flattened.
  if (control != nullptr && control->Name().empty()) return std::wstring();
  return WizardAccessibleName(control != nullptr ? control->Name() : std::wstring(), updateMode_);
}

std::wstring WizardNameInContext(const std::wstring& controlName, const std::wstring& shown,
                                 const std::wstring& linkBeside) {
  // The box alone says "同意"; what is agreed to is the link beside it, read on as it is seen.
  if (controlName == controls::kAgreementBox.name) return shown + linkBeside;
  // The tip without its moving dots: the animation is for the eye and says nothing new.
  if (controlName == controls::kProgressTip.name || controlName == uninstall_controls::kProgressTip.name) {
    size_t end = shown.find_last_not_of(L" .");
    return end == std::wstring::npos ? shown : shown.substr(0, end + 1);
  }
  return shown;
}

std::wstring WizardAnnotator::NameInContext(const kit::Control& control, const std::wstring& shown) const {
  std::wstring linkBeside;
  if (control.Name() == controls::kAgreementBox.name) {
    if (const kit::Control* link = RootOf(control).FindByName(controls::kTermsLink.name)) linkBeside = link->GetText();
  }
  return WizardNameInContext(control.Name(), shown, linkBeside);
}

std::wstring WizardAnnotator::DefaultActionName(kit::AccessibleAction action) const {
  return DefaultActionWords(action);
}

bool WizardAnnotator::IsLink(const kit::Control& control) const { return IsWizardLink(control.Name()); }

unsigned WizardAnnotator::AnnotatedStates(const kit::Control& control) const {
  return WizardAccessibleStates(control.Name());
}

std::wstring WizardAnnotator::AccessibleDescription(const kit::Control& control) const {
  kit::Control* root = &RootOf(control);
  // The uninstall dialog's default buttons are described by their page's text, as a message box's
  // question is read with its focused button: the question when the window opens, "卸载完成" at
  // the end.
  const wchar_t* pageText = control.Name() == uninstall_controls::kUninstallButton.name ? uninstall_controls::kQuestion.name
                            : control.Name() == uninstall_controls::kDoneButton.name    ? uninstall_controls::kDoneText.name
                                                                                         : nullptr;
  if (pageText != nullptr) {
    const kit::Control* text = root->FindByName(pageText);
    return text != nullptr ? text->GetText() : std::wstring();
  }
  // The finish page's button is read with what has happened, as the uninstall dialog's is: the
  // focus lands on "立即体验", and a reader hears that the installation is done.
  if (control.Name() == controls::kFinishButton.name) return FinishedWords(updateMode_);
  // The space labels beside the path box answer what is typed into it; a screen reader reads a
  // text box's description with it, and its changes while the focus stays there.
  if (control.Name() != controls::kPathBox.name) return std::wstring();
  std::wstring description;
  for (const wchar_t* label : {controls::kNeedSpaceLabel.name, controls::kAvailableSpaceLabel.name}) {
    if (const kit::Control* c = root->FindByName(label)) description += c->GetText();
  }
  return description;
}

}  // namespace dialoglib
