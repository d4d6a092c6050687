#pragma once
// The words the kit and the window share about assistive technology: roles, states, default
// actions, and the annotator through which the window names what the kit cannot.
#include <string>

namespace kit {

class Control;

enum class AccessibleRole {
  kDialog,
  kGrouping,
  kPushButton,
  kLink,
  kCheckButton,
  kRadioButton,
  kStaticText,
  kEditableText,
  kProgressBar,
};

enum AccessibleState : unsigned {
  kAccUnavailable = 1,
  kAccFocused = 2,
  kAccFocusable = 4,
  kAccChecked = 8,
  kAccReadOnly = 16,
  kAccLinked = 32,
  kAccDefault = 64,     // the button Enter presses where the focus does not take Enter itself
  kAccExpanded = 128,   // a toggle whose panel is open
  kAccCollapsed = 256,  // a toggle whose panel is closed
  kAccInvisible = 512,  // hidden now (its page or panel went), still answering as hidden native windows do
};

// The default actions a screen reader announces; their words are the window's (its language).
enum class AccessibleAction { kPress, kJump, kCheck, kUncheck };

// The kit's plain English words for a default action, for windows that give none of their own.
inline std::wstring KitActionName(AccessibleAction action) {
  switch (action) {
    case AccessibleAction::kPress: return L"Press";
    case AccessibleAction::kJump: return L"Jump";
    case AccessibleAction::kCheck: return L"Check";
    case AccessibleAction::kUncheck: return L"Uncheck";
  }
  return std::wstring();
}

// What the window code knows and the kit cannot: names of controls that show no text and that the
// skin names not, of groupings and of the window; shown texts that lack their context; which
// buttons only open a web page; which are default buttons or toggles; what a control's neighbours
// say about it; the words for default actions.
class IAccessibleAnnotator {
 public:
  virtual ~IAccessibleAnnotator() = default;
  // The name for the window itself when control is null; for a control, the name it has when it
  // shows no text and its skin names it not (skins from before the accessiblename attribute).
  // Empty for none.
  virtual std::wstring AccessibleName(const Control* control) const = 0;
  // The name of a control that shows the text shown: that text as a reader should hear it, with
  // what is seen beside it where the text alone lacks its context (a box "同意" whose words go on
  // in a link), or without what only moves (a tip's animated dots).
  virtual std::wstring NameInContext(const Control& control, const std::wstring& shown) const {
    (void)control;
    return shown;
  }
  virtual bool IsLink(const Control& control) const {
    (void)control;
    return false;
  }
  // States only the window knows: kAccDefault, kAccExpanded, kAccCollapsed.
  virtual unsigned AnnotatedStates(const Control& control) const {
    (void)control;
    return 0;
  }
  // Feedback that belongs to control but is shown elsewhere (beside a text box, say); empty for none.
  virtual std::wstring AccessibleDescription(const Control& control) const {
    (void)control;
    return std::wstring();
  }
  // The words for a default action (buttons press, links jump, check boxes check or uncheck), in
  // the product's language; the kit's own are plain English (KitActionName). A control with an
  // action keeps it whatever it is called, so a window that names none still has working actions.
  virtual std::wstring DefaultActionName(AccessibleAction action) const { return KitActionName(action); }
};

}  // namespace kit
