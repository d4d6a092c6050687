#pragma once
// What the wizard tells assistive technology about controls of its skin that show no text of
// their own: the captions that are part of button images, the path box, the progress bar, the
// options panel and the window itself; names that need their context (the agreement box, the
// animated tip); which button only opens a web page; the default buttons and the options toggle;
// the space feedback that belongs to the path box; and, in the uninstall dialog, the page text that
// its default buttons are read with.
#include <string>

#include "kit/core/ui/accessibility.h"

namespace dialoglib {

// The name for the skin control of that name ("" for the window itself); empty for none.
std::wstring WizardAccessibleName(const std::wstring& controlName, bool updateMode);
bool IsWizardLink(const std::wstring& controlName);
// kAccDefault for the default buttons, kAccCollapsed or kAccExpanded for the options toggle.
unsigned WizardAccessibleStates(const std::wstring& controlName);

// The kit's annotator over those two rules.
class WizardAnnotator : public kit::IAccessibleAnnotator {
 public:
  explicit WizardAnnotator(const bool& updateMode) : updateMode_(updateMode) {}
  std::wstring AccessibleName(const kit::Control* control) const override;
  bool IsLink(const kit::Control& control) const override;
  unsigned AnnotatedStates(const kit::Control& control) const override;
  // The path box's: the space labels' texts, need then available (or the invalid-path text).
  std::wstring AccessibleDescription(const kit::Control& control) const override;
  // The wizard's words for default actions (window_words.h).
  std::wstring DefaultActionName(kit::AccessibleAction action) const override;

 private:
  const bool& updateMode_;
};

}  // namespace dialoglib
