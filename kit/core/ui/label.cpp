// Labels, text blocks, buttons, options, check boxes, progress bars and sliders.
#include "kit/core/ui/label.h"

#include <algorithm>

#include "kit/core/text_wrap.h"
#include "kit/core/ui/control_class.h"
#include "kit/core/values.h"

namespace kit {

using S = ValueSyntax;

// Each class entry gives the name, the base class, the factory and the attribute syntaxes checked
// for it. Per the comment below Label, the last flag is false for the controls that take the mouse
// in the caption band (Text, Button, Option).
const ControlClass Label::kClass{L"Label", &Control::kClass, NewControl<Label>,
    {{L"font", S::kFontId}, {L"textcolor", S::kColor}, {L"disabledtextcolor", S::kColor}, {L"align", S::kText},
     {L"valign", S::kText}, {L"textpadding", S::kRect}, {L"showhtml", S::kBool}, {L"endellipsis", S::kBool},
     {L"wordwrap", S::kBool}},
    true, AccessibleRole::kStaticText, true};
// Text blocks, buttons and options take the mouse inside the caption band; a check box, whose
// box is small beside its caption, lets the band drag through it.
const ControlClass Text::kClass{L"Text", &Label::kClass, NewControl<Text>,
    {}, true, AccessibleRole::kStaticText, false};
const ControlClass Button::kClass{L"Button", &Label::kClass, NewControl<Button>,
    {{L"normalimage", S::kImage}, {L"hotimage", S::kImage}, {L"pushedimage", S::kImage},
     {L"focusedimage", S::kImage}, {L"disabledimage", S::kImage}, {L"foreimage", S::kImage},
     {L"focuscue", S::kBool}, {L"focuscolor", S::kColor}, {L"focusinset", S::kInt}, {L"focusround", S::kBool}},
    true, AccessibleRole::kPushButton, false};
const ControlClass Option::kClass{L"Option", &Button::kClass, NewControl<Option>,
    {{L"selected", S::kBool}, {L"selectedimage", S::kImage}, {L"selectedhotimage", S::kImage},
     {L"selectedtextcolor", S::kColor}},
    true, AccessibleRole::kRadioButton, false};
const ControlClass CheckBox::kClass{L"CheckBox", &Option::kClass, NewControl<CheckBox>,
    {}, true, AccessibleRole::kCheckButton, true};
const ControlClass Progress::kClass{L"Progress", &Label::kClass, NewControl<Progress>,
    {{L"foreimage", S::kImage}, {L"hor", S::kBool}, {L"min", S::kInt}, {L"max", S::kInt}, {L"value", S::kInt}},
    true, AccessibleRole::kProgressBar, true};
const ControlClass Slider::kClass{L"Slider", &Progress::kClass, NewControl<Slider>,
    {{L"thumbsize", S::kSize}},
    true, AccessibleRole::kProgressBar, true};

namespace {

// These are used when no colour attribute was set. A stored colour of 0 counts as unset.
constexpr uint32_t kDefaultTextColor = 0xFF000000;
constexpr uint32_t kDefaultDisabledTextColor = 0xFFA7A6AA;

// "align" and "valign" look for each keyword in turn; a later one found overrides.
unsigned ApplyAlign(unsigned style, const std::wstring& value) {
  // The value is searched for each keyword in turn, and each match clears the other horizontal
  // bits, so the last one found wins. For example, "left right" gives right.
  if (value.find(L"left") != std::wstring::npos) style = (style & ~(kTextCenter | kTextRight)) | kTextLeft;
  if (value.find(L"center") != std::wstring::npos) style = (style & ~(kTextCenter | kTextRight)) | kTextCenter;
  if (value.find(L"right") != std::wstring::npos) style = (style & ~(kTextCenter | kTextRight)) | kTextRight;
  return style;
}

// Vertical keywords follow the same rule, in the order top, vcenter, bottom. For example, "top
// bottom" gives bottom.
unsigned ApplyVAlign(unsigned style, const std::wstring& value) {
  if (value.find(L"top") != std::wstring::npos) style = (style & ~(kTextVCenter | kTextBottom)) | kTextTop;
  if (value.find(L"vcenter") != std::wstring::npos) style = (style & ~(kTextVCenter | kTextBottom)) | kTextVCenter;
  if (value.find(L"bottom") != std::wstring::npos) style = (style & ~(kTextVCenter | kTextBottom)) | kTextBottom;
  return style;
}

}  // namespace

// A plain label is one line, left-aligned and vertically centred.
Label::Label() : textStyle_(kTextLeft | kTextVCenter | kTextSingleLine) {}

void Label::SetAttribute(const std::wstring& name, const std::wstring& value) {
  // A font or padding change can change the label's measured size, so the parent lays out again.
  // Colour and alignment changes only repaint.
  if (name == L"font") {
    font_ = ParseInt(value);
    NeedParentUpdate();
  } else if (name == L"textcolor") {
    textColor_ = ParseColor(value, true);
    Invalidate();
  } else if (name == L"disabledtextcolor") {
    disabledTextColor_ = ParseColor(value, true);
    Invalidate();
  } else if (name == L"align") {
    textStyle_ = ApplyAlign(textStyle_, value);
    Invalidate();
  } else if (name == L"valign") {
    textStyle_ = ApplyVAlign(textStyle_, value);
    Invalidate();
  } else if (name == L"textpadding") {
    textPadding_ = ParseRect(value);
    NeedParentUpdate();
  } else if (name == L"showhtml") {
    showHtml_ = ParseControlBool(value);
  } else if (name == L"endellipsis") {
    endEllipsis_ = ParseControlBool(value);
    Invalidate();
  } else if (name == L"wordwrap") {
    wordWrap_ = ParseControlBool(value);
    Invalidate();
  } else {
    Control::SetAttribute(name, value);
  }
}

Size Label::EstimateSize(Size) {
  // When both sides are fixed, they are returned without measuring. Otherwise only the sides left
  // at 0 are measured, and only when the site can measure text; without one they stay 0.
  if (fixedWidth_ > 0 && fixedHeight_ > 0) return Size{fixedWidth_, fixedHeight_};
  Size size{fixedWidth_, fixedHeight_};
  if (site_ == nullptr || !site_->MeasuresText()) return size;
  // Height is the design line height plus 8 plus the vertical padding. For example, a line height
  // of 16 with padding 2 above and 2 below gives 28.
  if (size.cy == 0) size.cy = site_->DesignLineHeight(font_) + 8 + textPadding_.top + textPadding_.bottom;
  if (size.cx == 0) {
    // The width is measured on the text after ExpandTexts, the same expansion the label draws,
    // plus the left and right padding.
    std::wstring text = site_->ExpandTexts(GetText());
    size.cx = site_->DesignTextWidth(font_, text) + textPadding_.left + textPadding_.right;
  }
  return size;
}

bool Label::MayDrawOutside() const {
  const Rect& p = textPadding_;
  // Negative padding pushes the text rectangle past the control's bounds, so the label may draw
  // outside them.
  return Control::MayDrawOutside() || p.left < 0 || p.top < 0 || p.right < 0 || p.bottom < 0;
}

uint32_t Label::CurrentTextColor() const {
  const Appearance& look = CurrentAppearance();
  // In high contrast, the skin's colours are ignored: enabled text takes the class's system
  // colour, and disabled text takes the gray text colour.
  if (look.highContrast) return IsEnabled() ? HighContrastTextColor(look.colors) : look.colors.grayText;
  // A colour of 0 counts as unset and falls back to the default.
  if (!IsEnabled()) return disabledTextColor_ != 0 ? disabledTextColor_ : kDefaultDisabledTextColor;
  return textColor_ != 0 ? textColor_ : kDefaultTextColor;
}

void Label::PaintText(Canvas& canvas) { DrawTextIn(canvas, GetText(), CurrentTextColor()); }

Rect Label::TextRectPixels() const {
  // The padding shrinks the design-unit position before the conversion to device pixels, so
  // padding scales with the window.
  const Rect& p = designPos_;
  return ToDevice(Rect{p.left + textPadding_.left, p.top + textPadding_.top, p.right - textPadding_.right,
                       p.bottom - textPadding_.bottom});
}

std::vector<std::wstring> Label::WrapLines(const std::wstring& text) const {
  if (site_ == nullptr) return {};
  const int font = font_;
  const ControlSite* site = site_;
  // Lines are broken to the text rectangle's width in device pixels, measured with the label's
  // font in pixels, so wrapping matches what is drawn.
  return BreakIntoLines(text, TextRectPixels().Width(),
                        [site, font](std::wstring_view piece) { return site->PixelTextWidth(font, piece); });
}

void Label::DrawTextIn(Canvas& canvas, const std::wstring& text, uint32_t color) {
  if (text.empty() || site_ == nullptr) return;
  const Rect rect = TextRectPixels();
  if (rect.IsEmpty()) return;
  // Wrapped drawing needs a site that measures text. Otherwise the text goes to the canvas in one
  // call with the label's style, with prefix characters drawn as they are.
  if (wordWrap_ && site_->MeasuresText()) {
    DrawWrapped(canvas, rect, site_->ExpandTexts(text), color);
    return;
  }
  unsigned style = textStyle_ | kTextNoPrefix;
  if (endEllipsis_) style |= kTextEndEllipsis;
  canvas.DrawText(rect, site_->ExpandTexts(text), site_->DrawingFont(font_), color, style);
}

void Label::DrawWrapped(Canvas& canvas, const Rect& rect, const std::wstring& text, uint32_t color) {
  const std::vector<std::wstring> lines = WrapLines(text);
  const int lineHeight = site_->PixelLineHeight(font_);
  // The block is aligned as a whole. For example, a 50-pixel rectangle with three 20-pixel lines
  // is vertically centred at top - 5, which the clamp below moves back to rect.top.
  const int height = lineHeight * static_cast<int>(lines.size());
  int top = rect.top;
  if ((textStyle_ & kTextVCenter) != 0) top += (rect.Height() - height) / 2;
  else if ((textStyle_ & kTextBottom) != 0) top = rect.bottom - height;
  // Lines that do not fit below are cut by the rectangle; the first line always shows.
  top = std::max(top, rect.top);
  // Only the horizontal alignment carries over; each line is drawn as a single line in its own
  // band.
  const unsigned style = (textStyle_ & (kTextCenter | kTextRight)) | kTextSingleLine | kTextNoPrefix |
                         (endEllipsis_ ? kTextEndEllipsis : 0u);
  // The clip cuts the last partly fitting line at the rectangle's bottom.
  canvas.PushClip(rect);
  for (const std::wstring& line : lines) {
    // Drawing stops at the first line that starts at or below the bottom.
    if (top >= rect.bottom) break;
    canvas.DrawText(Rect{rect.left, top, rect.right, top + lineHeight}, line, site_->DrawingFont(font_), color, style);
    top += lineHeight;
  }
  canvas.PopClip();
}

Text::Text() {
  // A text block starts at the top left, breaks words, and has 2 pixels of padding at each side.
  textStyle_ = kTextLeft | kTextTop | kTextWordBreak;
  textPadding_ = Rect{2, 0, 2, 0};
}

Button::Button() { textStyle_ = kTextCenter | kTextVCenter | kTextSingleLine; }

void Button::SetAttribute(const std::wstring& name, const std::wstring& value) {
  ImageAttr* image = nullptr;
  // The six image attributes share one setter; every other name goes on to the focus-cue
  // attributes and then to Label.
  if (name == L"normalimage") image = &normalImage_;
  else if (name == L"hotimage") image = &hotImage_;
  else if (name == L"pushedimage") image = &pushedImage_;
  else if (name == L"focusedimage") image = &focusedImage_;
  else if (name == L"disabledimage") image = &disabledImage_;
  else if (name == L"foreimage") image = &foreImage_;
  if (image != nullptr) {
    SetImage(*image, value);
  } else if (name == L"focuscue") {
    focusCue_ = ParseControlBool(value) ? 1 : 0;
    Invalidate();
  } else if (name == L"focuscolor") {
    focusStyle_.colour = ParseColor(value, true);
    Invalidate();
  } else if (name == L"focusinset") {
    // Negative insets become 0.
    focusStyle_.inset = std::max(0, ParseInt(value));
    Invalidate();
  } else if (name == L"focusround") {
    focusRound_ = ParseControlBool(value);
    Invalidate();
  } else {
    Label::SetAttribute(name, value);
  }
}

FocusStyle Button::FocusCueStyle() const {
  FocusStyle style = focusStyle_;
  // With focusround set, the cue follows the border's rounding rather than its own style.
  if (focusRound_) style.round = borderRound_;
  return style;
}

Size Button::EstimateSize(Size) {
  // Only the height is estimated: the design line height plus 8, unless fixed. The width stays the
  // fixed width and is never measured from the caption.
  if (fixedHeight_ > 0) return Size{fixedWidth_, fixedHeight_};
  int line = site_ != nullptr ? site_->DesignLineHeight(font_) : 0;
  return Size{fixedWidth_, line + 8};
}

void Button::SetEnabled(bool enabled) {
  // Disabling clears every hot, pushed, captured and Space state, so a button enabled again shows
  // none of them.
  if (!enabled) state_ = 0;
  Label::SetEnabled(enabled);
}

void Button::DoEvent(UiEvent& event) {
  // A disabled button ignores every event, including focus changes.
  if (!IsEnabled()) return;
  switch (event.type) {
    case UiEventType::kMouseEnter:
      state_ |= kStateHot;
      Invalidate();
      break;
    case UiEventType::kMouseLeave:
      state_ &= ~kStateHot;
      Invalidate();
      break;
    case UiEventType::kButtonDown:
      // The button is pushed only when the press lands inside its device rectangle.
      if (pos_.Contains(event.point)) {
        state_ |= kStatePushed | kStateCaptured;
        Invalidate();
      }
      break;
    case UiEventType::kMouseMove:
      // While pressed, the pushed look follows the pointer in and out of the button, with a
      // repaint only when it changes.
      if ((state_ & kStateCaptured) != 0) {
        unsigned old = state_;
        if (pos_.Contains(event.point)) state_ |= kStatePushed;
        else state_ &= ~kStatePushed;
        if (old != state_) Invalidate();
      }
      break;
    case UiEventType::kButtonUp:
      if ((state_ & kStateCaptured) != 0) {
        state_ &= ~(kStatePushed | kStateCaptured);
        Invalidate();
        // A release inside the button activates it; a release outside only ends the press.
        if (pos_.Contains(event.point)) Activate();
      }
      break;
    // As native buttons: Space shows the button pressed while it is down and acts once, when it
    // is released; Enter acts at once. Keys the keyboard repeats while held do nothing.
    case UiEventType::kKeyDown:
      if (event.repeat) break;
      if (event.key == kKeySpace) {
        state_ |= kStatePushed | kStateSpaceDown;
        Invalidate();
      } else if (event.key == kKeyReturn) {
        Activate();
      }
      break;
    case UiEventType::kKeyUp:
      // Only a Space pressed on this button activates it. A Space pressed elsewhere and released
      // here does nothing.
      if (event.key == kKeySpace && (state_ & kStateSpaceDown) != 0) {
        state_ &= ~(kStatePushed | kStateSpaceDown);
        Invalidate();
        Activate();
      }
      break;
    case UiEventType::kSetFocus:
      Invalidate();
      break;
    case UiEventType::kKillFocus:
      // A Space released elsewhere presses nothing.
      if ((state_ & kStateSpaceDown) != 0) state_ &= ~(kStatePushed | kStateSpaceDown);
      Invalidate();
      break;
  }
}

bool Button::Activate() {
  // Keys, clicks and InputState::Click all go through this check, so a hidden or disabled button
  // never sends click.
  if (!IsVisible() || !IsEnabled()) return false;
  SendNotify(L"click");
  return true;
}

void Button::PaintButtonLook(Canvas& canvas, const Rect& dirty, bool showPushed) {
  const ImageAttr* image = nullptr;
  // The image is chosen in this order: disabled, pushed (only when showPushed), hot or pushed,
  // then focused. The normal image is drawn when the chosen one is empty or fails to draw. With
  // showPushed false, a pushed button shows its hot image.
  if (!IsEnabled()) image = &disabledImage_;
  else if (showPushed && (state_ & kStatePushed) != 0) image = &pushedImage_;
  else if ((state_ & (kStateHot | kStatePushed)) != 0) image = &hotImage_;
  else if (focused_) image = &focusedImage_;
  if (image == nullptr || image->IsEmpty() || !DrawImage(canvas, *image, dirty)) {
    if (!normalImage_.IsEmpty()) DrawImage(canvas, normalImage_, dirty);
  }
}

void Button::PaintStatusImage(Canvas& canvas, const Rect& dirty) {
  PaintButtonLook(canvas, dirty, true);
  if (!foreImage_.IsEmpty()) DrawImage(canvas, foreImage_, dirty);
}

bool Button::IsLink() const {
  // Whether a button is a link depends only on the site's annotator; without one it is a button.
  const IAccessibleAnnotator* annotator = site_ != nullptr ? site_->Annotator() : nullptr;
  return annotator != nullptr && annotator->IsLink(*this);
}

uint32_t Button::HighContrastTextColor(const SystemColors& colors) const {
  return IsLink() ? colors.link : colors.buttonText;
}

void Button::PaintHighContrast(Canvas& canvas, const Rect& dirty, const SystemColors& colors) {
  std::wstring caption = GetText();
  const IAccessibleAnnotator* annotator = site_ != nullptr ? site_->Annotator() : nullptr;
  // An image-only button shows its caption in its images; the name it gives assistive
  // technology is those words.
  if (caption.empty()) caption = AccessibleNameInSkin();
  // The annotator's accessible name is the last fallback, used after the caption and the name
  // written in the skin.
  if (caption.empty() && annotator != nullptr) caption = annotator->AccessibleName(this);
  // A link gets no face fill and no outline, only its text (and images).
  if (!IsLink()) canvas.FillRect(pos_, colors.buttonFace);
  // Images placed in a part of the button are icons beside its caption (an arrow); images that
  // fill it are its face, decoration, unless they are all the button shows.
  const bool icon = normalImage_.parsed.dest != Rect{};
  if (icon || caption.empty()) PaintStatusImage(canvas, dirty);
  DrawTextIn(canvas, caption, CurrentTextColor());
  if (!IsLink()) DrawOutline(canvas, Rect{1, 1, 1, 1}, colors.buttonText);
}

void Option::PaintHighContrast(Canvas& canvas, const Rect& dirty, const SystemColors& colors) {
  // Options and check boxes paint as plain controls in high contrast, skipping the button face,
  // images and outline.
  Control::PaintHighContrast(canvas, dirty, colors);
}

void Option::SetAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"selected") {
    SetSelected(ParseControlBool(value));
  } else if (name == L"selectedimage") {
    SetImage(selectedImage_, value);
  } else if (name == L"selectedhotimage") {
    SetImage(selectedHotImage_, value);
  } else if (name == L"selectedtextcolor") {
    selectedTextColor_ = ParseColor(value, true);
    Invalidate();
  } else {
    Button::SetAttribute(name, value);
  }
}

void Option::SetSelected(bool selected, bool notify) {
  // Setting the current value again sends no notification.
  if (selected_ == selected) return;
  selected_ = selected;
  Invalidate();
  if (notify) SendNotify(L"selectchanged");
}

bool Option::Activate() {
  if (!Button::Activate()) return false;
  // The click notification is sent before the toggle, so click arrives before selectchanged.
  SetSelected(!selected_);
  return true;
}

uint32_t Option::CurrentTextColor() const {
  // The selected text colour applies only when selected, enabled, set, and not in high contrast;
  // otherwise the button's rules apply.
  if (selected_ && IsEnabled() && selectedTextColor_ != 0 && !CurrentAppearance().highContrast) {
    return selectedTextColor_;
  }
  return Button::CurrentTextColor();
}

void Option::PaintStatusImage(Canvas& canvas, const Rect& dirty) {
  if (selected_) {
    // A selected option tries the selected hot image when hot, then the selected image, and falls
    // back to the unselected look. That look never shows the pushed image.
    if ((state_ & kStateHot) != 0 && !selectedHotImage_.IsEmpty() && DrawImage(canvas, selectedHotImage_, dirty)) return;
    if (!selectedImage_.IsEmpty() && DrawImage(canvas, selectedImage_, dirty)) return;
  }
  PaintButtonLook(canvas, dirty, false);
  if (!foreImage_.IsEmpty()) DrawImage(canvas, foreImage_, dirty);
}

void Progress::SetAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"foreimage") {
    SetImage(foreImage_, value);
  } else if (name == L"hor") {
    horizontal_ = ParseControlBool(value);
    Invalidate();
  } else if (name == L"min") {
    SetMinValue(ParseInt(value));
  } else if (name == L"max") {
    SetMaxValue(ParseInt(value));
  } else if (name == L"value") {
    SetValue(ParseInt(value));
  } else {
    Label::SetAttribute(name, value);
  }
}

void Progress::SetValue(int value) {
  // The setters store any value without clamping; FilledRect clamps when drawing.
  if (value == value_) return;
  value_ = value;
  Invalidate();
}

void Progress::SetMinValue(int value) {
  min_ = value;
  Invalidate();
}

void Progress::SetMaxValue(int value) {
  max_ = value;
  Invalidate();
}

Rect Progress::FilledRect() const {
  // A maximum at or below the minimum is taken as minimum + 1, so the span is at least 1 and never
  // divides by zero. long long keeps the products from overflowing. For example, min 0, max 100,
  // value 25 and width 200 give a filled width of 50.
  long long maximum = max_ <= min_ ? static_cast<long long>(min_) + 1 : max_;
  long long value = std::max<long long>(min_, std::min<long long>(value_, maximum));
  long long span = maximum - min_;
  const Rect& p = designPos_;
  if (horizontal_) {
    int width = static_cast<int>((value - min_) * p.Width() / span);
    return Rect{p.left, p.top, p.left + width, p.bottom};
  }
  // A vertical bar fills from the bottom up.
  int height = static_cast<int>((value - min_) * p.Height() / span);
  return Rect{p.left, p.bottom - height, p.right, p.bottom};
}

void Progress::PaintStatusImage(Canvas& canvas, const Rect& dirty) {
  // Only the filled part is drawn; the empty part shows whatever was painted beneath.
  if (foreImage_.IsEmpty() || site_ == nullptr) return;
  const Rect filled = FilledRect();
  if (filled.IsEmpty()) return;
  // The whole fore image (or its source part) is stretched into the filled part.
  DrawImagePart(canvas, foreImage_.parsed, filled, dirty);
}

void Progress::PaintHighContrast(Canvas& canvas, const Rect&, const SystemColors& colors) {
  // High contrast uses only system colours: a window fill, the highlight over the filled part, the
  // text, and a one-pixel outline.
  canvas.FillRect(pos_, colors.window);
  const Rect filled = FilledRect();
  if (!filled.IsEmpty()) canvas.FillRect(ToDevice(filled), colors.highlight);
  PaintText(canvas);
  DrawOutline(canvas, Rect{1, 1, 1, 1}, colors.windowText);
}

Slider::Slider() {
  // A slider centres its text on one line and is 12 design units high unless set otherwise.
  textStyle_ = kTextCenter | kTextSingleLine;
  fixedHeight_ = 12;
}

void Slider::SetAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"thumbsize") {
    thumbSize_ = ParseSize(value);
    Invalidate();
  } else {
    Progress::SetAttribute(name, value);
  }
}

}  // namespace kit
