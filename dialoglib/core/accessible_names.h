#pragma once
// What the wizard tells assistive technology about controls of its skin: names for those that show
// no text of their own where the skin gives none (the captions that are part of button images,
// the path box, the progress bar, the options panel) and the window's; shown texts that need
// their context (the agreement box, the animated tip); which button only opens a web page; the
// default buttons and the options toggle; the space feedback that belongs to the path box; and
// what the last page's default button is read with ("安装完成", in the uninstall dialog its page's
// text).
#include <string>

#include "kit/core/ui/accessibility.h"

namespace dialoglib {

// The name for the skin control of that name ("" for the window itself) when it shows no text and
// the skin names it not; empty for none.
std::wstring WizardAccessibleName(const std::wstring& controlName, bool updateMode);
// The name of the control of that name that shows the text shown: the agreement box's words go on
// in the link beside it (linkBeside, its shown text); the tip is read without its dots.
std::wstring WizardNameInContext(const std::wstring& controlName, const std::wstring& shown,
                                 const std::wstring& linkBeside);
bool IsWizardLink(const std::wstring& controlName);
// kAccDefault for the default buttons, kAccCollapsed or kAccExpanded for the options toggle.
unsigned WizardAccessibleStates(const std::wstring& controlName);

// The kit's annotator over those two rules.
class WizardAnnotator : public kit::IAccessibleAnnotator {
 public:
  explicit WizardAnnotator(const bool& updateMode) : updateMode_(updateMode) {}
  std::wstring AccessibleName(const kit::Control* control) const override;
  std::wstring NameInContext(const kit::Control& control, const std::wstring& shown) const override;
  bool IsLink(const kit::Control& control) const override;
  unsigned AnnotatedStates(const kit::Control& control) const override;
  // The path box's: the space labels' texts, need then available (or the invalid-path text); the
  // default buttons of the last pages': what has happened ("安装完成", "卸载完成").
  std::wstring AccessibleDescription(const kit::Control& control) const override;
  // The wizard's words for default actions (window_words.h).
  std::wstring DefaultActionName(kit::AccessibleAction action) const override;

 private:
  const bool& updateMode_;
};

}  // namespace dialoglib
