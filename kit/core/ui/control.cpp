// The base control: shared properties, attributes, painting layers and requests to its window.
#include "kit/core/ui/control.h"

#include <algorithm>

#include "kit/core/ui/control_class.h"
#include "kit/core/values.h"

namespace kit {

using S = ValueSyntax;

// Plain decoration (backgrounds, images, spacers): no element for assistive technology.
const ControlClass Control::kClass{L"Control", nullptr, NewControl<Control>,
    {{L"name", S::kText},       {L"text", S::kText},        {L"width", S::kInt},        {L"height", S::kInt},
     {L"minwidth", S::kInt},    {L"minheight", S::kInt},    {L"maxwidth", S::kInt},     {L"maxheight", S::kInt},
     {L"pos", S::kRect},        {L"float", S::kFloat},      {L"padding", S::kRect},     {L"visible", S::kBool},
     {L"enabled", S::kBool},    {L"mouse", S::kBool},       {L"bkcolor", S::kColor},    {L"bkimage", S::kImage},
     {L"bordersize", S::kBorderSize}, {L"bordercolor", S::kColor}, {L"borderround", S::kSize},
     {L"accessiblename", S::kText}},
    false, AccessibleRole::kGrouping, true};

Control::Control() = default;

// Reads the name through the virtual Class(), so a derived control reports its own class name.
const wchar_t* Control::ClassName() const { return Class().name; }

Control::~Control() {
  // Reports the control to its site before it is destroyed. A control that was never given a site
  // reports nothing.
  if (site_ != nullptr) site_->ControlRemoved(this);
}

void Control::SetText(const std::wstring& text) {
  // Setting the same text again causes no repaint.
  if (text_ == text) return;
  text_ = text;
  Invalidate();
}

void Control::SetVisible(bool visible) {
  if (visible_ == visible) return;
  bool wasVisible = IsVisible();
  // The old area is invalidated while the control is still visible, because Invalidate does
  // nothing once the control is hidden.
  if (wasVisible) Invalidate();
  visible_ = visible;
  // The content learns first, so that the layout below places a shown container's children.
  PassVisibilityToChildren();
  // The site hears only of a change from shown to hidden, judged on both flags. Hiding a control
  // already inside a hidden container therefore reports nothing.
  if (wasVisible && !IsVisible() && site_ != nullptr) site_->ControlHidden(this);
  // Visibility changes the parent's layout. The final Invalidate repaints a newly shown control
  // and does nothing for a hidden one.
  NeedParentUpdate();
  Invalidate();
}

void Control::SetInternVisible(bool visible) {
  // Unlike SetVisible, this has no early return, layout request or repaint, so callers must ask
  // for those themselves.
  bool wasVisible = IsVisible();
  internVisible_ = visible;
  PassVisibilityToChildren();
  if (wasVisible && !IsVisible() && site_ != nullptr) site_->ControlHidden(this);
}

void Control::PassVisibilityToChildren() {}

void Control::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Invalidate();
  // The site is told only when the control becomes disabled.
  if (!enabled && site_ != nullptr) site_->ControlDisabled(this);
}

void Control::SetPos(const Rect& rect) {
  // Each edge is bounded by kMaxPosition, and then right and bottom are raised to left and top.
  // For example, {10,10,5,20} becomes {10,10,10,20}, which has zero width.
  Rect normalized{ClampToRange(rect.left, kMaxPosition), ClampToRange(rect.top, kMaxPosition),
                  ClampToRange(rect.right, kMaxPosition), ClampToRange(rect.bottom, kMaxPosition)};
  if (normalized.right < normalized.left) normalized.right = normalized.left;
  if (normalized.bottom < normalized.top) normalized.bottom = normalized.top;
  const Rect device = ToDevice(normalized);
  // Pixels are compared as well as the design rectangle, because the same design rectangle maps to
  // other pixels after the scale changes.
  if (normalized == designPos_ && device == pos_) return;
  Rect old = pos_;
  designPos_ = normalized;
  pos_ = device;
  if (site_ != nullptr) {
    // Repaints both the old and the new pixel rectangles, so nothing is left drawn where the
    // control was.
    site_->Invalidate(old);
    site_->Invalidate(pos_);
  }
}

Scale Control::CurrentScale() const { return site_ != nullptr ? site_->GetScale() : Scale(); }

const Appearance& Control::CurrentAppearance() const {
  // The fallback is a function-level static, so the returned reference outlives the call when
  // there is no site.
  static const Appearance normal;
  return site_ != nullptr ? site_->GetAppearance() : normal;
}

// A fixed size of 0 reports that axis as flexible to the linear layouts.
Size Control::EstimateSize(Size) { return Size{fixedWidth_, fixedHeight_}; }

void Control::SetFixedWidth(int width) {
  // Negative sizes are ignored, and an unchanged size requests no layout.
  if (width < 0 || width == fixedWidth_) return;
  fixedWidth_ = width;
  NeedParentUpdate();
}

void Control::SetFixedHeight(int height) {
  if (height < 0 || height == fixedHeight_) return;
  fixedHeight_ = height;
  NeedParentUpdate();
}

void Control::SetAttribute(const std::wstring& name, const std::wstring& value) {
  // Names are compared exactly. Each known name stops here, and derived classes such as Container
  // pass the names they do not handle down to this method.
  if (name == L"name") {
    name_ = value;
  } else if (name == L"text") {
    SetText(value);
  } else if (name == L"accessiblename") {
    accessibleName_ = value;
  } else if (name == L"width") {
    SetFixedWidth(ParseCoordinate(value));
  } else if (name == L"height") {
    SetFixedHeight(ParseCoordinate(value));
  } else if (name == L"minwidth") {
    // Minimum and maximum values are floored at 0. A minimum above the maximum wins in the
    // layouts' clamping.
    minWidth_ = std::max(0, ParseCoordinate(value));
  } else if (name == L"minheight") {
    minHeight_ = std::max(0, ParseCoordinate(value));
  } else if (name == L"maxwidth") {
    maxWidth_ = std::max(0, ParseCoordinate(value));
  } else if (name == L"maxheight") {
    maxHeight_ = std::max(0, ParseCoordinate(value));
  } else if (name == L"pos") {
    // pos sets the fixed top-left and size directly, so a reversed rectangle yields size 0. For
    // example, "10,20,110,70" gives x 10, y 20 and a size of 100 by 50.
    Rect r = ParseRect(value);
    fixedXY_ = Point{r.left, r.top};
    fixedWidth_ = std::max(0, r.right - r.left);
    fixedHeight_ = std::max(0, r.bottom - r.top);
    NeedParentUpdate();
  } else if (name == L"float") {
    // The form with commas gives fractions of the parent's size added to the four edges of the
    // fixed position; it makes the control float too.
    floatFractions_ = FloatFractions{};
    // The comma form always makes the control float, even when all four fractions are 0. A plain
    // value sets float_ and leaves the fractions at zero.
    if (value.find(L',') != std::wstring::npos) {
      float_ = true;
      double f[4];
      ParseDecimals(value, f, 4);
      floatFractions_ = FloatFractions{f[0], f[1], f[2], f[3]};
    } else {
      float_ = ParseControlBool(value);
    }
    NeedParentUpdate();
  } else if (name == L"padding") {
    padding_ = ParseRect(value);
    NeedParentUpdate();
  } else if (name == L"visible") {
    SetVisible(ParseControlBool(value));
  } else if (name == L"enabled") {
    SetEnabled(ParseControlBool(value));
  } else if (name == L"mouse") {
    SetMouseEnabled(ParseControlBool(value));
  } else if (name == L"bkcolor") {
    bkColor_ = ParseColor(value, true);
    Invalidate();
  } else if (name == L"bkimage") {
    SetImage(bkImage_, value);
  } else if (name == L"bordersize") {
    if (value.find(L',') != std::wstring::npos) {
      borderWidths_ = ParseRect(value);
    } else {
      // A single number applies to all four sides, so "2" gives {2,2,2,2}.
      int w = ParseCoordinate(value);
      borderWidths_ = Rect{w, w, w, w};
    }
    Invalidate();
  } else if (name == L"bordercolor") {
    borderColor_ = ParseColor(value);
    Invalidate();
  } else if (name == L"borderround") {
    borderRound_ = ParseSize(value);
    Invalidate();
  } else {
    // An unknown name keeps its first value, and later values for that name are dropped.
    for (const auto& entry : recorded_) {
      if (entry.first == name) return;  // the first value stays
    }
    recorded_.emplace_back(name, value);
  }
}

void Control::SetImage(ImageAttr& image, const std::wstring& value) {
  image.Set(value);
  // Only right and bottom of a dest are cut to the control: a negative left or top draws over
  // whatever lies above or left of it.
  if (image.parsed.dest.left < 0 || image.parsed.dest.top < 0) mayDrawOutside_ = true;
  Invalidate();
}

void Control::ApplyAttributeList(const std::wstring& list) {
  // Attributes apply in list order, so a later known name overrides an earlier one.
  for (const auto& [name, value] : ParseAttributeList(list)) SetAttribute(name, value);
}

const std::wstring* Control::RecordedAttribute(const std::wstring& name) const {
  for (const auto& entry : recorded_) {
    // The pointer addresses an element of recorded_. Recording a later unknown attribute can grow
    // the vector and leave the pointer dangling.
    if (entry.first == name) return &entry.second;
  }
  return nullptr;
}

void Control::SetSite(ControlSite* site, Control* parent) {
  site_ = site;
  parent_ = parent;
}

Control* Control::FindByName(const std::wstring& name) { return name_ == name ? this : nullptr; }

Control* Control::HitTest(Point p) {
  // A plain control needs mouse_ to be hit, but its enabled state does not matter.
  if (!IsVisible() || !mouse_ || !pos_.Contains(p)) return nullptr;
  return this;
}

void Control::DoEvent(UiEvent&) {}

void Control::Paint(Canvas& canvas, const Rect& dirty) {
  if (!IsVisible() || !pos_.Intersects(dirty)) return;
  bool round = borderRound_.cx > 0 && borderRound_.cy > 0;
  const Scale scale = CurrentScale();
  if (round) canvas.PushRoundClip(pos_, scale.Edge(borderRound_.cx), scale.Edge(borderRound_.cy));
  PaintLayers(canvas, dirty);
  if (round) canvas.PopClip();
}

void Control::PaintLayers(Canvas& canvas, const Rect& dirty) {
  const Appearance& look = CurrentAppearance();
  // High contrast replaces the five layers, but the focus cue is drawn in both modes.
  if (look.highContrast) {
    PaintHighContrast(canvas, dirty, look.colors);
  } else {
    PaintBkColor(canvas);
    PaintBkImage(canvas, dirty);
    PaintStatusImage(canvas, dirty);
    PaintText(canvas);
    PaintBorder(canvas);
  }
  PaintFocusCue(canvas);
}

void Control::PaintHighContrast(Canvas& canvas, const Rect& dirty, const SystemColors& colors) {
  const bool picture = !bkImage_.IsEmpty() && BkImageIsContent();
  // A colour with nonzero alpha, or an image that is only a backdrop, becomes a fill in the system
  // window colour.
  if (bkColor_ > 0x00FFFFFF || (!bkImage_.IsEmpty() && !picture)) canvas.FillRect(pos_, colors.window);
  if (picture) DrawImage(canvas, bkImage_, dirty);
  // State images (a check box's tick) carry the state; controls whose images are decoration
  // paint high contrast their own way.
  PaintStatusImage(canvas, dirty);
  PaintText(canvas);
  if (borderColor_ != 0) DrawOutline(canvas, borderWidths_, colors.windowText);
}

void Control::PaintFocusCue(Canvas& canvas) {
  // The cue is drawn only when the control has the focus, the site shows keyboard cues, the
  // control accepts focus and it does not draw its own cue.
  if (!focused_ || site_ == nullptr || !site_->FocusCueShown() || !AcceptsFocus() || DrawsOwnFocusCue()) return;
  const FocusCue cue = MakeFocusCue(designPos_, CurrentScale(), CurrentAppearance(), FocusCueStyle());
  if (!cue.rect.IsEmpty()) canvas.DrawFocusCue(cue);
}

void Control::PaintBkColor(Canvas& canvas) {
  // With #AARRGGBB colours, any value up to 0x00FFFFFF has alpha 0, so no background is painted.
  if (bkColor_ > 0x00FFFFFF) canvas.FillRect(pos_, bkColor_);
}

void Control::PaintBkImage(Canvas& canvas, const Rect& dirty) {
  if (!bkImage_.IsEmpty()) DrawImage(canvas, bkImage_, dirty);
}

void Control::PaintStatusImage(Canvas&, const Rect&) {}
void Control::PaintText(Canvas&) {}

void Control::PaintBorder(Canvas& canvas) {
  if (borderColor_ != 0) DrawOutline(canvas, borderWidths_, borderColor_);
}

void Control::DrawOutline(Canvas& canvas, const Rect& w, uint32_t color) {
  // Nothing is drawn when no side is wider than 0.
  if (w.left <= 0 && w.top <= 0 && w.right <= 0 && w.bottom <= 0) return;
  const Scale scale = CurrentScale();
  canvas.DrawBorder(pos_, scale.Insets(designPos_, w), color, scale.Edge(borderRound_.cx), scale.Edge(borderRound_.cy));
}

bool Control::DrawImage(Canvas& canvas, const ImageAttr& image, const Rect& dirty) {
  const ImageString& s = image.parsed;
  Rect dest = designPos_;
  // An empty dest fills the whole control. Otherwise dest is relative to the design top-left and
  // cut at the control's right and bottom, so a control at 100,50,200,90 with dest 10,5,150,30
  // draws at 110,55,200,80.
  if (s.dest != Rect{}) {
    dest = s.dest.Offset(designPos_.left, designPos_.top);
    dest.right = std::min(dest.right, designPos_.right);
    dest.bottom = std::min(dest.bottom, designPos_.bottom);
  }
  return DrawImagePart(canvas, s, dest, dirty);
}

bool Control::DrawImagePart(Canvas& canvas, const ImageString& image, const Rect& designDest, const Rect& dirty) {
  if (site_ == nullptr || image.file.empty()) return false;
  int factor = 1;  // image pixels per skin pixel of the picked file
  // ScaledImage can change factor when it picks a larger file. Source and corners are given in
  // skin pixels and are multiplied by factor.
  const DecodedImage* decoded = site_->ScaledImage(image, factor);
  if (decoded == nullptr || decoded->width <= 0 || decoded->height <= 0) return false;
  const Scale scale = CurrentScale();
  const Rect dest = scale.Edges(designDest);
  // Nothing is drawn when the scaled destination misses the control or the dirty area.
  if (!dest.Intersects(pos_) || !dest.Intersects(dirty)) return false;
  const Rect& s = image.source;
  // With factor 2, a source of 0,0,16,16 reads 0,0,32,32 from the file, and an empty source takes
  // the whole image. The right and bottom edges are then cut to the decoded size.
  Rect source = s == Rect{} ? Rect{0, 0, decoded->width, decoded->height}
                            : Rect{s.left * factor, s.top * factor, s.right * factor, s.bottom * factor};
  source.right = std::min(source.right, decoded->width);
  source.bottom = std::min(source.bottom, decoded->height);
  if (source.IsEmpty()) return false;
  const Rect& c = image.corner;
  const Rect corners{c.left * factor, c.top * factor, c.right * factor, c.bottom * factor};
  // At scale 1 with the 1x file the corners keep their source size, as they always did.
  const Rect destCorners = scale.IsIdentity() && factor == 1
                               ? Rect{}
                               : Rect{scale.Edge(c.left), scale.Edge(c.top), scale.Edge(c.right), scale.Edge(c.bottom)};
  canvas.DrawImage(*decoded, source, dest, corners, image.fade, destCorners);
  return true;
}

void Control::SendNotify(const std::wstring& type, uintptr_t value, intptr_t previous) {
  // Without a site the notification is dropped.
  if (site_ != nullptr) site_->Notify(this, type, value, previous);
}

void Control::Invalidate() {
  // Nothing is invalidated for hidden controls or controls without a site.
  if (site_ != nullptr && IsVisible()) site_->Invalidate(pos_);
}

void Control::NeedParentUpdate() {
  // This and NeedUpdate make the same request, a layout from the site.
  if (site_ != nullptr) site_->NeedLayout();
}

void Control::NeedUpdate() {
  if (site_ != nullptr) site_->NeedLayout();
}

}  // namespace kit
