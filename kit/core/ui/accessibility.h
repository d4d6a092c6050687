#pragma once
// The window's controls as assistive technology sees them: a tree of elements, each with a role,
// a name, a state, a value, a rectangle and a default action, derived from the control tree.
// Only what is on screen is in the tree: hidden controls and hidden pages are left out of it (they
// are kept aside, invisible, for clients that still ask about them by id), plain
// decoration (class Control), and text that only repeats the window's name, are left out, and
// containers are flattened unless the window names them, in which case they are groupings. The Windows layer serves this model over COM.
#include <string>
#include <vector>

#include "kit/core/geometry.h"
#include "kit/core/ui/accessible_annotator.h"

namespace kit {

class Control;
class ControlTree;

// The naming rule: a control that shows text is named by that text, whatever the skin; one that
// shows none (an image-only button, a progress bar, a text box whose text is its value) by the
// name its skin gives it (the attribute accessiblename), else by the window's own name for it,
// which older skins rely on.
std::wstring ChooseAccessibleName(const std::wstring& shown, const std::wstring& inSkin, const std::wstring& fallback);

struct AccessibleElement {
  // Stable while the control tree keeps its shape: 0 is the window, a control's id is its
  // position in a depth-first walk of the whole tree (hidden controls included) plus one.
  int id = 0;
  Control* control = nullptr;  // null for the window
  AccessibleRole role = AccessibleRole::kDialog;
  std::wstring name;
  std::wstring value;
  std::wstring description;
  std::wstring defaultAction;
  unsigned state = 0;
  Rect rect;                  // client pixels
  int parent = -1;            // index in the snapshot (of a hidden element: its nearest shown ancestor); -1 for the window
  std::vector<int> children;  // indices in the snapshot, in layout order
};

// The element tree at one moment. elements[0] is the window; the rest follow in layout
// (document) order, which is also painting order, so a later element lies above an earlier one.
class AccessibleSnapshot {
 public:
  // focused: whether the window has the keyboard focus (the tree's focused control is then the
  // focused element).
  static AccessibleSnapshot Build(const ControlTree& tree, const IAccessibleAnnotator* annotator, bool focused);

  const std::vector<AccessibleElement>& Elements() const { return elements_; }
  const AccessibleElement& Window() const { return elements_[0]; }
  // Index of the element with this id, or -1.
  int IndexOf(int id) const;
  const AccessibleElement* Find(int id) const;
  // The element with this id, shown or hidden: a hidden control still answers what it is (state
  // kAccInvisible, its last name and value) for as long as the window lives, as a hidden native
  // window does, so a client that resolves an event after the page changed still reads it.
  const AccessibleElement* FindShownOrHidden(int id) const;
  // The elements of hidden controls, in tree order; none of them is in the tree above.
  const std::vector<AccessibleElement>& Hidden() const { return hidden_; }
  const AccessibleElement* ForControl(const Control* control) const;
  // Gives control's element the value it has in heard (the snapshot listeners last heard of), when
  // it is in both: a value change held back stays unheard until a later snapshot raises it.
  void KeepValueHeard(const Control* control, const AccessibleSnapshot& heard);
  // The id of the focused element, -1 when the focus is on no element (0: the window itself).
  int FocusedId() const { return focusedId_; }
  // The topmost, innermost element at p (client pixels); the window when no element is there,
  // -1 when p is outside the client area.
  int IdAt(Point p) const;

  // Spatial and logical navigation from an element; -1 when there is nothing that way. Spatially
  // only neighbours count: elements beyond the edge in that direction that share some of the
  // element's rows (left, right) or columns (up, down).
  enum class Direction { kNext, kPrevious, kFirstChild, kLastChild, kUp, kDown, kLeft, kRight };
  int Navigate(int fromId, Direction direction) const;

 private:
  std::vector<AccessibleElement> elements_;
  std::vector<AccessibleElement> hidden_;
  int focusedId_ = -1;
};

}  // namespace kit
