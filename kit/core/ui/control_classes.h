#pragma once
// Every control class the builder makes, found by element name; class tests and the attribute
// vocabulary read from their descriptions.
#include <string>
#include <string_view>
#include <vector>

#include "kit/core/ui/control.h"
#include "kit/core/ui/control_class.h"

namespace kit {

// In the order a checker lists them: each class after the one it extends.
const std::vector<const ControlClass*>& ControlClasses();
// The class of that element name (any letter case), or null.
const ControlClass* FindControlClass(std::wstring_view elementName);
// A new control for a layout element, or null for names that are no control class.
Control* CreateControlByElementName(const std::wstring& elementName);

// Whether control is of the class named className or of a class derived from it.
bool IsKindOf(const Control& control, std::wstring_view className);
// The names control takes through its class chain, with their syntax, the base's first.
std::vector<AttributeSyntax> AttributesTakenBy(const Control& control);

}  // namespace kit
