#pragma once
// The order in which Tab moves the keyboard focus: the visible, enabled controls that take the
// focus, in layout (document) order, within the client area.
#include <vector>

#include "kit/core/geometry.h"

namespace kit {

class Control;

std::vector<Control*> TabOrder(Control* root, const Rect& client);

// The control Tab (or Shift+Tab when backward) moves the focus to from current, wrapping at the
// ends. From a control outside the order (none, a page, a plain control that took a click) it
// goes to the next one after it in layout order. Null when no control takes the focus.
Control* NextInTabOrder(Control* root, const Rect& client, Control* current, bool backward);

// Where the focus goes when current can no longer hold it (hidden, disabled): the tab stop
// nearest to it in layout order, either way and without wrapping, the earlier one when both are
// as near. Null when no control takes the focus.
Control* NearestInTabOrder(Control* root, const Rect& client, Control* current);

}  // namespace kit
