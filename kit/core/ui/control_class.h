#pragma once
// One description per control class: its element name, how one is made, the attributes it
// handles itself, how assistive technology sees it and whether the caption band drags through it.
// The builder, the skin checker, accessibility and hit testing all read it.
#include <vector>

#include "kit/core/ui/accessible_annotator.h"
#include "kit/core/ui/attribute_syntax.h"

namespace kit {

class Control;

struct ControlClass {
  const wchar_t* name;       // the layout element (any letter case) and Control::ClassName()
  const ControlClass* base;  // the class it extends; null for Control
  Control* (*create)();
  std::vector<AttributeSyntax> attributes;  // the names the class handles itself, with their syntax
  // Whether a control of the class is an element for assistive technology, and in which role
  // (a push button the window calls a link is a link).
  bool accessible;
  AccessibleRole role;
  // Whether a press inside the caption band over such a control drags the window; controls the
  // user operates by clicking keep the mouse.
  bool captionDrags;
};

// A class's factory: a new control of it.
template <class T>
Control* NewControl() {
  return new T;
}

}  // namespace kit
