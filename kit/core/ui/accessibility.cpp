// The element tree assistive technology sees, built from the control tree, and its navigation.
#include "kit/core/ui/accessibility.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "kit/core/ui/container.h"
#include "kit/core/ui/control_class.h"
#include "kit/core/ui/control_tree.h"
#include "kit/core/ui/label.h"
#include "kit/core/ui/rich_edit.h"

namespace kit {

namespace {

// Walks the control tree once, depth first, appending shown elements to out and hidden ones to
// hidden. out must already hold the window element at index 0: windowName_ copies its name, and a
// parentIndex of 0 refers to it.
class Builder {
 public:
  Builder(const ControlTree& tree, const IAccessibleAnnotator* annotator, std::vector<AccessibleElement>& out,
          std::vector<AccessibleElement>& hidden)
      : tree_(tree),
        annotator_(annotator),
        out_(out),
        hidden_(hidden),
        client_{0, 0, tree.ClientSize().cx, tree.ClientSize().cy},
        windowName_(out.front().name) {}

  // How a control is seen: in the tree, kept aside as hidden, or not at all (parts of another).
  enum class Seen { kShown, kHidden, kPart };

  // Every control takes an id, shown or not, so ids stay put while pages and panels come and go.
  void Visit(Control* control, int parentIndex, Seen seen) {
    // nextId_ starts at 0, so the root gets id 1. The id is taken before any test, so kPart and
    // undescribed controls use up ids too, and later ids do not shift.
    int id = ++nextId_;
    int childParent = parentIndex;
    // A control its parent showed becomes hidden when it is invisible or lies wholly outside the
    // client rectangle, e.g. (-50,0,-10,20) against (0,0,800,600). Its descendants inherit kHidden
    // through childrenSeen.
    if (seen == Seen::kShown && !(control->IsVisible() && control->Pos().Intersects(client_))) seen = Seen::kHidden;
    // A control that is left out (Describe false) or hidden keeps childParent at parentIndex, so
    // its children attach to the nearest shown, described ancestor. This is how unnamed containers
    // are flattened.
    Seen childrenSeen = seen;
    if (seen != Seen::kPart) {
      AccessibleElement element;
      if (Describe(control, element)) {
        element.id = id;
        element.control = control;
        element.parent = parentIndex;
        if (seen == Seen::kShown) {
          element.rect = control->Pos().Intersect(client_);
          out_.push_back(std::move(element));
          childParent = static_cast<int>(out_.size()) - 1;
          // The index is used, not a reference, because push_back may have reallocated out_.
          out_[static_cast<size_t>(parentIndex)].children.push_back(childParent);
        } else {
          element.rect = control->Pos();
          // A hidden element can be neither focused nor focusable, whatever Describe found.
          element.state = (element.state & ~(kAccFocused | kAccFocusable)) | kAccInvisible;
          hidden_.push_back(std::move(element));
        }
      }
      // The editor's inner parts are the editor.
      if (dynamic_cast<RichEdit*>(control) != nullptr) childrenSeen = Seen::kPart;
    }
    // Items are visited in container order, so elements_ ends up in depth-first order, which
    // IdAt's backward scan relies on.
    if (auto* container = dynamic_cast<Container*>(control)) {
      for (int i = 0; i < container->Count(); ++i) Visit(container->ItemAt(i), childParent, childrenSeen);
    }
  }

 private:
  // Empty without an annotator, so the name then comes only from shown text or the skin.
  std::wstring WindowName(const Control* control) const {
    return annotator_ != nullptr ? annotator_->AccessibleName(control) : std::wstring();
  }

  // The name of a control that shows text: what it shows (as the window reads it in context);
  // of one that shows none, the skin's name for it or the window's.
  std::wstring NameOf(const Control* control, bool textIsName = true) const {
    // With textIsName false the shown text is skipped, so the skin's name wins and then the
    // window's. NameInContext is asked only about non-empty shown text.
    std::wstring shown = textIsName ? tree_.Resources().ExpandTexts(control->GetText()) : std::wstring();
    if (!shown.empty() && annotator_ != nullptr) shown = annotator_->NameInContext(*control, shown);
    return ChooseAccessibleName(shown, tree_.Resources().ExpandTexts(control->AccessibleNameInSkin()),
                                WindowName(control));
  }
  // The name of a control whose text is no name (a text box's is its value).
  std::wstring NameOfTextless(const Control* control) const { return NameOf(control, false); }

  // The value as native progress bars read it: the filled share of the range, in per cent.
  static std::wstring PercentValue(const Progress& progress) {
    // high is raised to at least low, and the value is clamped into [low, high]. Example: range
    // 0..200 with value 50 gives 25%. For 0..3 with value 1, integer division gives 33%. An empty
    // range gives 0%.
    long long low = progress.MinValue(), high = std::max(progress.MaxValue(), progress.MinValue());
    long long value = std::max(low, std::min<long long>(progress.Value(), high));
    long long percent = high > low ? (value - low) * 100 / (high - low) : 0;
    return std::to_wstring(percent) + L"%";
  }

  std::wstring ActionName(AccessibleAction action) const {
    return annotator_ != nullptr ? annotator_->DefaultActionName(action) : KitActionName(action);
  }

  // Returns false to leave the control out: a class that is not accessible, static text that is
  // empty or equals the window's name, or a grouping without a name.
  bool Describe(Control* control, AccessibleElement& e) const {
    const bool enabled = control->IsEnabled();
    const ControlClass& cls = control->Class();
    if (!cls.accessible) return false;  // decoration: backgrounds, images, spacers
    e.role = cls.role;
    switch (cls.role) {
      case AccessibleRole::kEditableText:
        e.name = NameOfTextless(control);
        // The value is GetText as it stands, while names go through ExpandTexts.
        e.value = control->GetText();
        if (!enabled) e.state |= kAccReadOnly;
        break;
      case AccessibleRole::kProgressBar:
        e.name = NameOfTextless(control);
        // A control of this role that is not a Progress keeps an empty value.
        if (auto* progress = dynamic_cast<Progress*>(control)) e.value = PercentValue(*progress);
        e.state |= kAccReadOnly;
        break;
      case AccessibleRole::kCheckButton:
      case AccessibleRole::kRadioButton: {
        auto* option = dynamic_cast<Option*>(control);
        const bool selected = option != nullptr && option->IsSelected();
        e.name = NameOf(control);
        if (selected) e.state |= kAccChecked;
        // The action announced is what a press would do. A checked check box offers Uncheck, while
        // a radio button offers Check even when selected.
        e.defaultAction = ActionName(selected && e.role == AccessibleRole::kCheckButton ? AccessibleAction::kUncheck
                                                                                         : AccessibleAction::kCheck);
        break;
      }
      case AccessibleRole::kPushButton:
      case AccessibleRole::kLink: {
        // The annotator alone decides between link and push button. Without one, a control whose
        // class says kLink is reported as a push button.
        bool link = annotator_ != nullptr && annotator_->IsLink(*control);
        e.role = link ? AccessibleRole::kLink : AccessibleRole::kPushButton;
        e.name = NameOf(control);
        e.defaultAction = ActionName(link ? AccessibleAction::kJump : AccessibleAction::kPress);
        if (link) e.state |= kAccLinked;
        break;
      }
      case AccessibleRole::kStaticText:
        e.name = NameOf(control);
        // An empty label says nothing; a title that repeats the window's name was heard with it.
        if (e.name.empty() || e.name == windowName_) return false;
        e.state |= kAccReadOnly;
        break;
      case AccessibleRole::kGrouping:
      case AccessibleRole::kDialog:
        // Only element 0 keeps the dialog role; a dialog-class control is reported as a grouping.
        e.role = AccessibleRole::kGrouping;
        e.name = NameOfTextless(control);
        if (e.name.empty()) return false;  // an unnamed container only arranges: flattened
        break;
    }
    if (!enabled) e.state |= kAccUnavailable;
    if (annotator_ != nullptr) {
      // Only these three bits are taken from the annotator; any other bits it returns are masked
      // off.
      e.state |= annotator_->AnnotatedStates(*control) & (kAccDefault | kAccExpanded | kAccCollapsed);
      e.description = annotator_->AccessibleDescription(*control);
    }
    // A disabled control is never focusable or focused, even when it holds the tree's focus.
    if (control->AcceptsFocus() && enabled) {
      e.state |= kAccFocusable;
      if (tree_.Focus() == control) e.state |= kAccFocused;
    }
    return true;
  }

  const ControlTree& tree_;
  const IAccessibleAnnotator* annotator_;
  std::vector<AccessibleElement>& out_;
  std::vector<AccessibleElement>& hidden_;
  Rect client_;
  std::wstring windowName_;
  int nextId_ = 0;
};

}  // namespace

// The order is shown text, then the skin, then the fallback. For example, ("", "Close", "X") gives
// "Close".
std::wstring ChooseAccessibleName(const std::wstring& shown, const std::wstring& inSkin, const std::wstring& fallback) {
  if (!shown.empty()) return shown;
  return inSkin.empty() ? fallback : inSkin;
}

AccessibleSnapshot AccessibleSnapshot::Build(const ControlTree& tree, const IAccessibleAnnotator* annotator,
                                             bool focused) {
  AccessibleSnapshot snapshot;
  AccessibleElement window;
  // The window element keeps id 0 and parent -1 from the defaults.
  window.role = AccessibleRole::kDialog;
  window.name = annotator != nullptr ? annotator->AccessibleName(nullptr) : std::wstring();
  window.rect = Rect{0, 0, tree.ClientSize().cx, tree.ClientSize().cy};
  window.state = kAccFocusable;
  snapshot.elements_.push_back(window);
  // With no root, the snapshot holds only the window element.
  if (tree.Root() != nullptr) Builder(tree, annotator, snapshot.elements_, snapshot.hidden_).Visit(tree.Root(), 0, Builder::Seen::kShown);

  if (focused) {
    snapshot.focusedId_ = 0;
    for (AccessibleElement& e : snapshot.elements_) {
      // Each control is visited once, so at most one element matches the tree's focus.
      if ((e.state & kAccFocused) != 0) snapshot.focusedId_ = e.id;
    }
    // When no control holds the focus, the window itself is the focused element, with id 0.
    if (snapshot.focusedId_ == 0) snapshot.elements_[0].state |= kAccFocused;
  } else {
    // Without window focus no element is focused, and focusedId_ stays -1.
    for (AccessibleElement& e : snapshot.elements_) e.state &= ~kAccFocused;
  }
  return snapshot;
}

int AccessibleSnapshot::IndexOf(int id) const {
  for (size_t i = 0; i < elements_.size(); ++i) {
    if (elements_[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

const AccessibleElement* AccessibleSnapshot::Find(int id) const {
  int index = IndexOf(id);
  return index < 0 ? nullptr : &elements_[static_cast<size_t>(index)];
}

// Only shown elements are updated; hidden_ keeps the value it was built with.
void AccessibleSnapshot::KeepValueHeard(const Control* control, const AccessibleSnapshot& heard) {
  const AccessibleElement* before = heard.ForControl(control);
  if (before == nullptr) return;
  for (AccessibleElement& e : elements_) {
    if (e.control == control) e.value = before->value;
  }
}

const AccessibleElement* AccessibleSnapshot::FindShownOrHidden(int id) const {
  // Shown elements are searched before hidden ones. Ids are unique across both lists, so the order
  // only saves work.
  if (const AccessibleElement* shown = Find(id)) return shown;
  for (const AccessibleElement& e : hidden_) {
    if (e.id == id) return &e;
  }
  return nullptr;
}

const AccessibleElement* AccessibleSnapshot::ForControl(const Control* control) const {
  for (const AccessibleElement& e : elements_) {
    // A null control never matches, so the window element is never returned.
    if (e.control == control && control != nullptr) return &e;
  }
  return nullptr;
}

int AccessibleSnapshot::IdAt(Point p) const {
  // elements_[0].rect is the whole client area.
  if (!elements_[0].rect.Contains(p)) return -1;
  // Depth-first order: a later element is either inside an earlier one or painted above it.
  for (size_t i = elements_.size(); i-- > 1;) {
    if (elements_[i].rect.Contains(p)) return elements_[i].id;
  }
  // p is inside the client area but on no element, so the window answers.
  return 0;
}

int AccessibleSnapshot::Navigate(int fromId, Direction direction) const {
  int from = IndexOf(fromId);
  if (from < 0) return -1;
  const AccessibleElement& e = elements_[static_cast<size_t>(from)];
  auto idOf = [this](int index) { return elements_[static_cast<size_t>(index)].id; };
  switch (direction) {
    case Direction::kFirstChild:
      return e.children.empty() ? -1 : idOf(e.children.front());
    case Direction::kLastChild:
      return e.children.empty() ? -1 : idOf(e.children.back());
    case Direction::kNext:
    case Direction::kPrevious: {
      // The window has parent -1, so it has no siblings.
      if (e.parent < 0) return -1;
      const std::vector<int>& siblings = elements_[static_cast<size_t>(e.parent)].children;
      // from is always among its parent's children, because Visit pushed it there.
      auto it = std::find(siblings.begin(), siblings.end(), from);
      if (direction == Direction::kNext) return it + 1 < siblings.end() ? idOf(*(it + 1)) : -1;
      return it != siblings.begin() ? idOf(*(it - 1)) : -1;
    }
    default:
      break;
  }
  // Spatial: the nearest element lying wholly beyond the edge in that direction, nearness being
  // the gap across plus half the offset along.
  const Rect& r = e.rect;
  int best = -1;
  long bestScore = LONG_MAX;
  // Index 0 (the window) is never a spatial target.
  for (size_t i = 1; i < elements_.size(); ++i) {
    const Rect& c = elements_[i].rect;
    if (static_cast<int>(i) == from) continue;
    int gap, offset;
    bool shares;  // some of the same columns (up, down) or rows (left, right)
    switch (direction) {
      case Direction::kUp:
        gap = r.top - c.bottom;
        // Offsets are between centres, each halved with integer division.
        offset = (c.left + c.right) / 2 - (r.left + r.right) / 2;
        shares = c.left < r.right && r.left < c.right;
        break;
      case Direction::kDown:
        gap = c.top - r.bottom;
        offset = (c.left + c.right) / 2 - (r.left + r.right) / 2;
        shares = c.left < r.right && r.left < c.right;
        break;
      case Direction::kLeft:
        gap = r.left - c.right;
        offset = (c.top + c.bottom) / 2 - (r.top + r.bottom) / 2;
        shares = c.top < r.bottom && r.top < c.bottom;
        break;
      default:
        gap = c.left - r.right;
        offset = (c.top + c.bottom) / 2 - (r.top + r.bottom) / 2;
        shares = c.top < r.bottom && r.top < c.bottom;
        break;
    }
    // gap 0 (touching edges) counts; any overlap across the edge excludes the candidate.
    if (gap < 0 || !shares) continue;
    // This is twice "gap plus half the offset", so it stays an integer. Example: gap 10 with
    // offset 6 scores 26 and beats gap 5 with offset 20, which scores 30. Because the comparison
    // is strict, ties keep the earlier element.
    long score = 2L * gap + std::labs(offset);
    if (score < bestScore) {
      bestScore = score;
      best = elements_[i].id;
    }
  }
  return best;
}

}  // namespace kit
