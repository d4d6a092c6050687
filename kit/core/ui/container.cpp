// Containers, the linear layouts and the tab layout.
#include "kit/core/ui/container.h"

#include <algorithm>
#include <memory>

#include "kit/core/ui/control_class.h"
#include "kit/core/values.h"

namespace kit {

using S = ValueSyntax;

// An unnamed container only arranges and is flattened; one the window names is a grouping.
const ControlClass Container::kClass{L"Container", &Control::kClass, NewControl<Container>,
    {{L"inset", S::kRect}, {L"childpadding", S::kInt}, {L"childalign", S::kText}, {L"childvalign", S::kText}},
    true, AccessibleRole::kGrouping, true};
// The layouts add no attribute names of their own. Each names Container::kClass as its base, and
// only their LayoutChildren differs.
const ControlClass VerticalLayout::kClass{L"VerticalLayout", &Container::kClass, NewControl<VerticalLayout>,
    {}, true, AccessibleRole::kGrouping, true};
const ControlClass HorizontalLayout::kClass{L"HorizontalLayout", &Container::kClass, NewControl<HorizontalLayout>,
    {}, true, AccessibleRole::kGrouping, true};
const ControlClass TabLayout::kClass{L"TabLayout", &Container::kClass, NewControl<TabLayout>,
    {}, true, AccessibleRole::kGrouping, true};

namespace {

// When low exceeds high the result is low. For value 50, low 60 and high 40, min(50,40)=40 and
// then max(60,40)=60, so a minimum always wins over a smaller maximum.
int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }
long long Clamp64(long long value, long long low, long long high) { return std::max(low, std::min(value, high)); }
// Narrows a 64-bit coordinate to int through ClampToRange with kMaxPosition, so sums computed in
// 64 bits are bounded before they become edges.
int Position(long long value) { return ClampToRange(value, kMaxPosition); }

// Fraction times size as a whole number of pixels, kept within the coordinate range.
long long FractionOf(double fraction, int size) {
  // The product is computed in double and then truncates toward zero. For example, 0.5 of 201 is
  // 100.5, which gives 100, and -0.5 of 201 gives -100.
  double pixels = fraction * size;
  // The test is negated because NaN compares false. A NaN product therefore lands on the lower
  // bound instead of reaching the cast below.
  if (!(pixels > -kMaxPosition)) return -kMaxPosition;  // also NaN
  if (pixels > kMaxPosition) return kMaxPosition;
  return static_cast<long long>(pixels);
}

// One axis of a linear layout. "Main" is the axis children are stacked along.
struct Axis {
  // True stacks children left to right and false stacks them top to bottom. Every accessor below
  // swaps width and height, or the padding sides, on this flag.
  bool horizontal;
  int Main(Size s) const { return horizontal ? s.cx : s.cy; }
  int Fixed(const Control* c) const { return horizontal ? c->FixedWidth() : c->FixedHeight(); }
  int CrossFixed(const Control* c) const { return horizontal ? c->FixedHeight() : c->FixedWidth(); }
  int MinMain(const Control* c) const { return horizontal ? c->MinWidth() : c->MinHeight(); }
  int MaxMain(const Control* c) const { return horizontal ? c->MaxWidth() : c->MaxHeight(); }
  int MinCross(const Control* c) const { return horizontal ? c->MinHeight() : c->MinWidth(); }
  int MaxCross(const Control* c) const { return horizontal ? c->MaxHeight() : c->MaxWidth(); }
  int PadBefore(const Rect& p) const { return horizontal ? p.left : p.top; }
  int PadAfter(const Rect& p) const { return horizontal ? p.right : p.bottom; }
  int CrossPadBefore(const Rect& p) const { return horizontal ? p.top : p.left; }
  int CrossPadAfter(const Rect& p) const { return horizontal ? p.bottom : p.right; }
};

// The shared rule of vertical and horizontal layouts: measure the fixed part, share the rest
// among the flexible children (truncated), the last flexible child taking what remains. Sums run
// in 64 bits: a skin may stack any number of children of any size.
void LinearLayout(const std::vector<Control*>& items, const Rect& inner, int childPadding, ChildAlign crossAlign,
                  bool horizontal, Container* owner) {
  Axis axis{horizontal};
  const long long mainSpace = horizontal ? inner.Width() : inner.Height();
  const long long crossSpace = horizontal ? inner.Height() : inner.Width();
  const Size available{inner.Width(), inner.Height()};

  // Holds the first pass's result per child, indexed like items. Entries for hidden or floating
  // children stay unused.
  struct Measure {
    bool flexible = false;
    long long size = 0;
  };
  std::vector<Measure> measured(items.size());
  long long count = 0, flexible = 0, fixedTotal = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    Control* child = items[i];
    // Hidden and floating children take no main-axis space. Floats are placed during the second
    // pass.
    if (!child->IsVisible() || child->IsFloat()) continue;
    Size estimate = child->EstimateSize(available);
    int main = axis.Main(estimate);
    // A child is flexible when its estimate is 0 on the main axis. A horizontal layout also treats
    // a child with no fixed width as flexible, whatever its estimate says.
    bool isFlexible = main == 0 || (horizontal && axis.Fixed(child) == 0);
    measured[i].flexible = isFlexible;
    if (isFlexible) {
      ++flexible;
    } else {
      // A sized child keeps its estimate clamped to its min and max, and the second pass reuses
      // this clamped size.
      measured[i].size = Clamp(main, axis.MinMain(child), axis.MaxMain(child));
      fixedTotal += measured[i].size;
    }
    const Rect& pad = child->Padding();
    // Main-axis padding counts as fixed space for every placed child, flexible ones included.
    fixedTotal += static_cast<long long>(axis.PadBefore(pad)) + axis.PadAfter(pad);
    ++count;
  }
  // Gaps are added only between placed children, so three children with padding 10 add 20.
  if (count > 1) fixedTotal += (count - 1) * childPadding;
  // For space 301, one child of 100 and two flexible children with padding 10, fixed is 120 and
  // share is (301-120)/2 = 90. When the fixed part exceeds the space, the share is 0 rather than
  // negative.
  long long share = flexible > 0 ? std::max(0LL, (mainSpace - fixedTotal) / flexible) : 0;

  // position is the next free main-axis coordinate and remaining is the main space not yet passed.
  // fixedRemaining ends each step as the fixed space still owed to later children.
  long long position = horizontal ? inner.left : inner.top;
  long long remaining = mainSpace;
  long long fixedRemaining = fixedTotal;
  long long flexibleSeen = 0, placed = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    Control* child = items[i];
    if (!child->IsVisible()) continue;
    if (child->IsFloat()) {
      // Floating children are positioned against the owner, in their order among the siblings.
      owner->PlaceFloating(child);
      continue;
    }
    const Rect& pad = child->Padding();
    remaining -= axis.PadBefore(pad);
    // The child's own padding, and the gap before it when another child was placed earlier, leave
    // fixedRemaining.
    fixedRemaining -= static_cast<long long>(axis.PadBefore(pad)) + axis.PadAfter(pad);
    if (placed > 0) fixedRemaining -= childPadding;
    long long main;
    if (measured[i].flexible) {
      ++flexibleSeen;
      main = share;
      // The last flexible child takes whatever is left after the fixed space still to come, so
      // truncation loss lands on it. In the example above, the first flexible child gets 90 and
      // the last gets 91, filling all 301.
      if (flexibleSeen == flexible) main = std::max(0LL, remaining - axis.PadAfter(pad) - fixedRemaining);
      // Min and max still override the share, so the children can overflow or underfill the space.
      main = Clamp64(main, axis.MinMain(child), axis.MaxMain(child));
    } else {
      main = measured[i].size;
      fixedRemaining -= main;
    }
    long long cross = axis.CrossFixed(child);
    // A child with no fixed cross size stretches. Its max (9999 by default) is cut to the cross
    // space less cross padding and then raised to its min, so a cross space of 40 with no padding
    // gives 40.
    if (cross == 0) cross = axis.MaxCross(child);
    cross = std::min(cross, crossSpace - axis.CrossPadBefore(pad) - axis.CrossPadAfter(pad));
    cross = std::max(cross, static_cast<long long>(axis.MinCross(child)));
    long long crossStart = horizontal ? inner.top : inner.left;
    long long crossEnd = horizontal ? inner.bottom : inner.right;
    long long crossPos;
    switch (crossAlign) {
      case ChildAlign::kCenter:
        crossPos = crossStart + axis.CrossPadBefore(pad) +
                   (crossSpace - axis.CrossPadBefore(pad) - axis.CrossPadAfter(pad) - cross) / 2;
        break;
      case ChildAlign::kEnd:
        crossPos = crossEnd - axis.CrossPadAfter(pad) - cross;
        break;
      default:
        crossPos = crossStart + axis.CrossPadBefore(pad);
    }
    long long mainPos = position + axis.PadBefore(pad);
    Rect rect = horizontal ? Rect{Position(mainPos), Position(crossPos), Position(mainPos + main), Position(crossPos + cross)}
                           : Rect{Position(crossPos), Position(mainPos), Position(crossPos + cross), Position(mainPos + main)};
    child->SetPos(rect);
    // Moves past the child, both its paddings and one gap. The gap is also added after the last
    // child, where nothing follows.
    position += main + childPadding + axis.PadBefore(pad) + axis.PadAfter(pad);
    remaining -= main + childPadding + axis.PadAfter(pad);
    ++placed;
  }
}

}  // namespace

Container::~Container() {
  // The container owns its children and deletes each one with itself.
  for (Control* child : items_) delete child;
}

bool Container::Add(Control* control) {
  if (control == nullptr) return false;
  // If push_back throws, the guard deletes control, so ownership is taken even on failure. The
  // guard is released once the pointer is in items_.
  std::unique_ptr<Control> owned(control);  // freed when the list cannot grow
  items_.push_back(control);
  owned.release();
  // The child joins this container's site with this container as its parent, so its invalidations
  // and layout requests reach the same site.
  control->SetSite(site_, this);
  // A child added to a hidden container is hidden through its intern flag, leaving its own visible
  // flag as the skin set it.
  if (!IsVisible()) control->SetInternVisible(false);
  NeedUpdate();
  return true;
}

bool Container::Remove(Control* control) {
  // Only a direct child is removed. Any other pointer is neither removed nor deleted, and false is
  // returned.
  auto it = std::find(items_.begin(), items_.end(), control);
  if (it == items_.end()) return false;
  items_.erase(it);
  // The child is deleted, so the caller's pointer is dead afterwards.
  delete control;
  NeedUpdate();
  return true;
}

Control* Container::ItemAt(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return items_[static_cast<size_t>(index)];
}

// Matches by pointer among direct children only.
int Container::IndexOf(const Control* control) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i] == control) return static_cast<int>(i);
  }
  return -1;
}

void Container::SetAttribute(const std::wstring& name, const std::wstring& value) {
  // Names and values are compared exactly, so case matters.
  if (name == L"inset") {
    inset_ = ParseRect(value);
    NeedUpdate();
  } else if (name == L"childpadding") {
    childPadding_ = ParseCoordinate(value);
    NeedUpdate();
  } else if (name == L"childalign") {
    // A value other than the three listed leaves the alignment unchanged. VerticalLayout reads
    // childalign across its width, and HorizontalLayout reads childvalign across its height.
    if (value == L"left") childAlign_ = ChildAlign::kStart;
    if (value == L"center") childAlign_ = ChildAlign::kCenter;
    if (value == L"right") childAlign_ = ChildAlign::kEnd;
    NeedUpdate();
  } else if (name == L"childvalign") {
    if (value == L"top") childVAlign_ = ChildAlign::kStart;
    if (value == L"vcenter") childVAlign_ = ChildAlign::kCenter;
    if (value == L"bottom") childVAlign_ = ChildAlign::kEnd;
    NeedUpdate();
  } else {
    Control::SetAttribute(name, value);
  }
}

// For design left 0 and right 100, insets of 60 on both sides give left 60 and right 40. Right is
// then raised to 60, giving an empty width rather than a negative one. A negative inset widens the
// rectangle.
Rect Container::DesignInnerRect() const {
  const Rect& p = designPos_;
  Rect r{p.left + inset_.left, p.top + inset_.top, p.right - inset_.right, p.bottom - inset_.bottom};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

void Container::SetPos(const Rect& rect) {
  // The base call must come first, because it stores designPos_, which DesignInnerRect reads.
  Control::SetPos(rect);
  LayoutChildren(DesignInnerRect());
}

void Container::PlaceFloating(Control* child) {
  Point xy = child->FixedXY();
  const FloatFractions& f = child->Fractions();
  // Measured from the whole design rectangle rather than the inner one, so the inset does not move
  // floating children. The edges are summed in 64 bits.
  long long left = static_cast<long long>(designPos_.left) + xy.x, top = static_cast<long long>(designPos_.top) + xy.y;
  long long right = left + child->FixedWidth(), bottom = top + child->FixedHeight();
  // For design left 100, width 200, fixed x 10 and width 50, and left and right fractions of 0.5,
  // left becomes 110+100=210 and right becomes 160+100=260.
  left += FractionOf(f.left, designPos_.Width());
  top += FractionOf(f.top, designPos_.Height());
  right += FractionOf(f.right, designPos_.Width());
  bottom += FractionOf(f.bottom, designPos_.Height());
  child->SetPos(Rect{Position(left), Position(top), Position(right), Position(bottom)});
}

void Container::LayoutChildren(const Rect& inner) {
  for (Control* child : items_) {
    if (!child->IsVisible()) continue;
    if (child->IsFloat()) {
      PlaceFloating(child);
      continue;
    }
    // Each child gets the whole inner rectangle, clamped to its min and max and anchored at the
    // inner top-left. Padding and fixed size are not used here.
    int w = Clamp(inner.Width(), child->MinWidth(), child->MaxWidth());
    int h = Clamp(inner.Height(), child->MinHeight(), child->MaxHeight());
    child->SetPos(Rect{inner.left, inner.top, inner.left + w, inner.top + h});
  }
}

void Container::PassVisibilityToChildren() {
  // IsVisible combines both flags, so hiding a container hides its whole subtree as
  // SetInternVisible recurses through nested containers.
  for (Control* child : items_) child->SetInternVisible(IsVisible());
}

void Container::SetSite(ControlSite* site, Control* parent) {
  Control::SetSite(site, parent);
  for (Control* child : items_) child->SetSite(site, this);
}

Control* Container::FindByName(const std::wstring& name) {
  // Searches depth first, testing this container before its children. When names repeat, the first
  // match wins.
  if (name_ == name) return this;
  for (Control* child : items_) {
    if (Control* found = child->FindByName(name)) return found;
  }
  return nullptr;
}

Control* Container::HitTest(Point p) {
  // Children are tested even when this container does not take the mouse. mouse_ only decides the
  // fallback at the end.
  if (!IsVisible() || !pos_.Contains(p)) return nullptr;
  Rect inner = InnerRect();
  // Iterates backwards, so the child painted last, which lies on top, wins.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    Control* child = *it;
    // Non-floating children are hit only inside the inner rectangle, the same area Paint clips
    // them to. Floating children can be hit anywhere in the container.
    if (!child->IsFloat() && !inner.Contains(p)) continue;
    if (Control* found = child->HitTest(p)) return found;
  }
  return mouse_ ? this : nullptr;
}

void Container::Paint(Canvas& canvas, const Rect& dirty) {
  if (!IsVisible() || !pos_.Intersects(dirty)) return;
  bool round = borderRound_.cx > 0 && borderRound_.cy > 0;
  const Scale scale = CurrentScale();
  if (round) canvas.PushRoundClip(pos_, scale.Edge(borderRound_.cx), scale.Edge(borderRound_.cy));
  PaintLayers(canvas, dirty);
  // Children are clipped to the rectangle less the inset, never beyond the rectangle: a
  // negative inset lays children out past the edges, but they draw only inside.
  Rect inner = InnerRect().Intersect(pos_);
  Rect innerDirty = inner.Intersect(dirty);
  Rect wholeDirty = pos_.Intersect(dirty);
  bool innerClip = false, wholeClip = false;
  for (Control* child : items_) {
    if (!child->IsVisible()) continue;
    bool floating = child->IsFloat();
    // Floating children clip to the whole rectangle and others to the inner one, matching HitTest.
    const Rect& clip = floating ? pos_ : inner;
    const Rect& childDirty = floating ? wholeDirty : innerDirty;
    if (!child->Pos().Intersects(childDirty)) continue;
    // A child wholly inside the clip rectangle that draws only inside its own needs no clip.
    const Rect& p = child->Pos();
    if (!child->MayDrawOutside() && p.left >= clip.left && p.top >= clip.top && p.right <= clip.right &&
        p.bottom <= clip.bottom) {
      child->Paint(canvas, childDirty);
      continue;
    }
    // At most one of the two clips is on the canvas at a time. Switching between floating and
    // non-floating children pops the other clip first, and a clip already pushed is reused by
    // later children that need it.
    bool& pushed = floating ? wholeClip : innerClip;
    bool& other = floating ? innerClip : wholeClip;
    if (other) {
      canvas.PopClip();
      other = false;
    }
    if (!pushed) {
      canvas.PushClip(clip);
      pushed = true;
    }
    child->Paint(canvas, childDirty);
  }
  // Pops whichever clip is still on, then the rounded clip, in the reverse of their pushing order.
  if (innerClip || wholeClip) canvas.PopClip();
  if (round) canvas.PopClip();
}

void VerticalLayout::LayoutChildren(const Rect& inner) {
  LinearLayout(items_, inner, childPadding_, childAlign_, false, this);
}

void HorizontalLayout::LayoutChildren(const Rect& inner) {
  LinearLayout(items_, inner, childPadding_, childVAlign_, true, this);
}

bool TabLayout::Add(Control* control) {
  if (!Container::Add(control)) return false;
  // The first visible child becomes the selection. Every other child, including an invisible first
  // one, goes through SetVisible(false).
  if (selected_ < 0 && control->IsVisible()) {
    selected_ = Count() - 1;
  } else {
    control->SetVisible(false);
  }
  return true;
}

bool TabLayout::SelectPage(int index, bool notify) {
  if (index < 0 || index >= Count() || index == selected_) return false;
  int old = selected_;
  selected_ = index;
  // Sets each page's own visible flag, so exactly the selected page shows.
  for (int i = 0; i < Count(); ++i) items_[static_cast<size_t>(i)]->SetVisible(i == index);
  if (site_ != nullptr) {
    // Without a site the selection changes, but no focus, layout or notification follows. The
    // notification carries the new index and the old one, which is -1 when nothing was selected.
    site_->RequestFocus(items_[static_cast<size_t>(index)]);
    site_->NeedLayout();
    if (notify) site_->Notify(this, L"tabselect", static_cast<uintptr_t>(index), old);
  }
  return true;
}

void TabLayout::LayoutChildren(const Rect& inner) {
  // Code may show a page that is not selected; only the selected one takes the inner rectangle.
  for (int i = 0; i < Count(); ++i) {
    Control* child = items_[static_cast<size_t>(i)];
    if (!child->IsVisible()) continue;
    if (child->IsFloat()) {
      PlaceFloating(child);
      continue;
    }
    // Floating children are placed whatever the selection. Pages that code shows without selecting
    // them keep their previous position.
    if (i != selected_) continue;
    const Rect& pad = child->Padding();
    Size estimate = child->EstimateSize(Size{inner.Width(), inner.Height()});
    // With inner width 300, padding 10 on each side and no estimated width, the width is 300-10-10
    // = 280, which is then clamped to min and max.
    int w = estimate.cx != 0 ? estimate.cx : std::max(0, inner.Width() - pad.left - pad.right);
    int h = estimate.cy != 0 ? estimate.cy : std::max(0, inner.Height() - pad.top - pad.bottom);
    w = Clamp(w, child->MinWidth(), child->MaxWidth());
    h = Clamp(h, child->MinHeight(), child->MaxHeight());
    int left = inner.left + pad.left, top = inner.top + pad.top;
    child->SetPos(Rect{left, top, left + w, top + h});
  }
}

}  // namespace kit
