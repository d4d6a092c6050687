#pragma once
// Text-drawing controls: labels, text blocks, buttons, check boxes, progress bars and sliders.
#include <string>
#include <vector>

#include "kit/core/ui/control.h"

namespace kit {

class Label : public Control {
 public:
  Label();
  static const ControlClass kClass;
  const ControlClass& Class() const override { return kClass; }
  void SetAttribute(const std::wstring& name, const std::wstring& value) override;
  Size EstimateSize(Size available) override;
  // A negative text padding puts the text past the label's rectangle.
  bool MayDrawOutside() const override;

  int FontId() const { return font_; }
  unsigned TextStyle() const { return textStyle_; }
  const Rect& TextPadding() const { return textPadding_; }
  uint32_t TextColor() const { return textColor_; }
  // "endellipsis": a single line that does not fit ends in "…".
  bool EndsInEllipsis() const { return endEllipsis_; }
  // Whether the text is drawn on as many lines as it needs: "wordwrap", or a style that breaks
  // words (a Text block's).
  bool Wraps() const { return wordWrap_ || (textStyle_ & (kTextWordBreak | kTextSingleLine)) == kTextWordBreak; }
  // Where the text goes, in client pixels: the rectangle less the text padding.
  Rect TextRectPixels() const;
  // The lines a wrapping label shows text on in its text rectangle (see text_wrap.h); the
  // window's text measures must be there.
  std::vector<std::wstring> WrapLines(const std::wstring& text) const;

 protected:
  void PaintText(Canvas& canvas) override;
  // Draws text in the label's text rectangle, font and style.
  void DrawTextIn(Canvas& canvas, const std::wstring& text, uint32_t color);
  // The colour the text is drawn in now, defaults applied; in high contrast a system colour.
  virtual uint32_t CurrentTextColor() const;
  // The system colour of enabled text in high contrast.
  virtual uint32_t HighContrastTextColor(const SystemColors& colors) const { return colors.windowText; }

  int font_ = -1;
  uint32_t textColor_ = 0;
  uint32_t disabledTextColor_ = 0;
  Rect textPadding_;
  unsigned textStyle_;
  bool showHtml_ = false;
  bool endEllipsis_ = false;
  bool wordWrap_ = false;

 private:
  // "wordwrap": the kit breaks the lines itself, so Chinese text breaks between any characters.
  void DrawWrapped(Canvas& canvas, const Rect& rect, const std::wstring& text, uint32_t color);
};

class Text : public Label {
 public:
  Text();
  static const ControlClass kClass;
  const ControlClass& Class() const override { return kClass; }
};

enum ButtonState : unsigned { kStateHot = 1, kStatePushed = 2, kStateCaptured = 4, kStateSpaceDown = 8 };

class Button : public Label {
 public:
  Button();
  static const ControlClass kClass;
  const ControlClass& Class() const override { return kClass; }
  void SetAttribute(const std::wstring& name, const std::wstring& value) override;
  Size EstimateSize(Size available) override;
  void SetEnabled(bool enabled) override;
  void DoEvent(UiEvent& event) override;
  bool WantsHandCursor() const override { return true; }
  bool AcceptsFocus() const override { return true; }
  bool TakesEnter() const override { return true; }
  // A focused image stands in for the kit's cue unless the skin asks for both (focuscue="true").
  bool DrawsOwnFocusCue() const override { return focusCue_ == 0 || (focusCue_ < 0 && !focusedImage_.IsEmpty()); }
  // focuscolor, focusinset and focusround="true" (the rings follow borderround).
  FocusStyle FocusCueStyle() const override;
  bool DrawsImageUnderText() const override { return Label::DrawsImageUnderText() || !normalImage_.IsEmpty(); }
  // Sends "click" when visible and enabled; check boxes then toggle.
  virtual bool Activate();
  bool IsHot() const { return (state_ & kStateHot) != 0; }
  bool IsPushed() const { return (state_ & kStatePushed) != 0; }

 protected:
  void PaintStatusImage(Canvas& canvas, const Rect& dirty) override;
  // A push button: a face in the button colour framed in the button-text colour, with its text
  // (or, without text, its accessible name) as caption; a link only its text, in the link colour.
  void PaintHighContrast(Canvas& canvas, const Rect& dirty, const SystemColors& colors) override;
  bool BkImageIsContent() const override { return false; }  // part of the face
  uint32_t HighContrastTextColor(const SystemColors& colors) const override;
  // Whether the window marks this button as a link (it only opens a web page).
  bool IsLink() const;
  // Draws the normal-state look family for the current state; showPushed false draws pushed as hot.
  void PaintButtonLook(Canvas& canvas, const Rect& dirty, bool showPushed);

  unsigned state_ = 0;
  ImageAttr normalImage_, hotImage_, pushedImage_, focusedImage_, disabledImage_, foreImage_;
  int focusCue_ = -1;  // "focuscue": 1 shown, 0 hidden, -1 as the focused image decides
  FocusStyle focusStyle_;
  bool focusRound_ = false;
};

class Option : public Button {
 public:
  static const ControlClass kClass;
  const ControlClass& Class() const override { return kClass; }
  void SetAttribute(const std::wstring& name, const std::wstring& value) override;
  bool IsSelected() const { return selected_; }
  void SetSelected(bool selected, bool notify = true);
  bool Activate() override;
  // Enter on a check box or option is the window's, as in native dialogs.
  bool TakesEnter() const override { return false; }

 protected:
  void PaintStatusImage(Canvas& canvas, const Rect& dirty) override;
  // Lies on the window like a label; its state images carry its state and stay.
  void PaintHighContrast(Canvas& canvas, const Rect& dirty, const SystemColors& colors) override;
  uint32_t HighContrastTextColor(const SystemColors& colors) const override { return colors.windowText; }
  uint32_t CurrentTextColor() const override;

  bool selected_ = false;
  uint32_t selectedTextColor_ = 0;
  ImageAttr selectedImage_, selectedHotImage_;
};

class CheckBox : public Option {
 public:
  static const ControlClass kClass;
  const ControlClass& Class() const override { return kClass; }
};

class Progress : public Label {
 public:
  static const ControlClass kClass;
  const ControlClass& Class() const override { return kClass; }
  // A bar that holds the focus is read, value and all, when the focus comes to it.
  bool AcceptsFocus() const override { return true; }
  // But it shows no focus cue: there is nothing to operate (a native bar takes no focus at all),
  // and a cue on a thin track would cover the fill it shows.
  bool DrawsOwnFocusCue() const override { return true; }
  void SetAttribute(const std::wstring& name, const std::wstring& value) override;
  int Value() const { return value_; }
  void SetValue(int value);
  int MinValue() const { return min_; }
  int MaxValue() const { return max_; }
  void SetMinValue(int value);
  void SetMaxValue(int value);
  // The filled part for the current value in design units (empty at the minimum).
  Rect FilledRect() const;

 protected:
  void PaintStatusImage(Canvas& canvas, const Rect& dirty) override;
  // A track in the window colour framed in the window-text colour, the filled part in the
  // highlight colour.
  void PaintHighContrast(Canvas& canvas, const Rect& dirty, const SystemColors& colors) override;
  bool BkImageIsContent() const override { return false; }  // the track

  int min_ = 0;
  int max_ = 100;
  int value_ = 0;
  bool horizontal_ = true;
  ImageAttr foreImage_;
};

class Slider : public Progress {
 public:
  Slider();
  static const ControlClass kClass;
  const ControlClass& Class() const override { return kClass; }
  void SetAttribute(const std::wstring& name, const std::wstring& value) override;

 private:
  Size thumbSize_{10, 10};
};

}  // namespace kit
