// The list of control classes and the lookups made of it.
#include "kit/core/ui/control_classes.h"

#include "kit/core/ui/container.h"
#include "kit/core/ui/label.h"
#include "kit/core/ui/rich_edit.h"
#include "kit/core/values.h"

namespace kit {

namespace {

// Made before main, so that no build allocates it (a build frees all it allocates).
const std::vector<const ControlClass*> kClasses = {
    &Control::kClass,  &Container::kClass, &VerticalLayout::kClass, &HorizontalLayout::kClass,
    &TabLayout::kClass, &Label::kClass,    &Text::kClass,           &Button::kClass,
    &Option::kClass,   &CheckBox::kClass,  &Progress::kClass,       &Slider::kClass,
    &RichEdit::kClass,
};

}  // namespace

// Returns the list built before main, so the reference stays valid for the whole program and every
// caller sees the same order.
const std::vector<const ControlClass*>& ControlClasses() { return kClasses; }

// A linear scan in list order that returns the first class whose name matches; an element written
// as "LABEL" matches a class named "Label".
const ControlClass* FindControlClass(std::wstring_view elementName) {
  for (const ControlClass* cls : ControlClasses()) {
    if (EqualsIgnoreCase(elementName, cls->name)) return cls;
  }
  return nullptr;
}

Control* CreateControlByElementName(const std::wstring& elementName) {
  const ControlClass* cls = FindControlClass(elementName);
  return cls != nullptr ? cls->create() : nullptr;
}

// Walks from the control's own class up the base pointers until Control's null base. Unlike
// FindControlClass, names are compared exactly, so letter case matters here.
bool IsKindOf(const Control& control, std::wstring_view className) {
  for (const ControlClass* cls = &control.Class(); cls != nullptr; cls = cls->base) {
    if (className == cls->name) return true;
  }
  return false;
}

// The chain is gathered from the control's own class upward, then copied in reverse: for C
// extending B extending Control, the result holds Control's names, then B's, then C's. A name
// declared on two levels appears twice.
std::vector<AttributeSyntax> AttributesTakenBy(const Control& control) {
  std::vector<const ControlClass*> chain;
  for (const ControlClass* cls = &control.Class(); cls != nullptr; cls = cls->base) chain.push_back(cls);
  std::vector<AttributeSyntax> taken;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    taken.insert(taken.end(), (*it)->attributes.begin(), (*it)->attributes.end());
  }
  return taken;
}

}  // namespace kit
