#pragma once
// The base of every control: properties shared by all classes, the attribute chain, estimated
// size, painting in a fixed order, and the input events the control tree delivers.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kit/core/appearance.h"
#include "kit/core/canvas.h"
#include "kit/core/geometry.h"
#include "kit/core/image_string.h"
#include "kit/core/scale.h"
#include "kit/core/ui/control_site.h"

namespace kit {

class Control;
class ControlSite;
struct ControlClass;

struct Notification {
  std::wstring type;
  Control* sender = nullptr;
  // Two numbers some notifications carry ("tabselect": the page selected and the one before).
  uintptr_t value = 0;
  intptr_t previous = 0;
};

class INotifyListener {
 public:
  virtual ~INotifyListener() = default;
  virtual void Notify(Notification& msg) = 0;
};

// Virtual-key codes the controls react to (the Win32 values).
enum : unsigned { kKeyReturn = 0x0D, kKeySpace = 0x20, kKeyEscape = 0x1B };

enum class UiEventType {
  kMouseEnter,
  kMouseLeave,
  kMouseMove,
  kButtonDown,
  kButtonUp,
  kKeyDown,
  kKeyUp,
  kSetFocus,
  kKillFocus
};

struct UiEvent {
  UiEventType type = UiEventType::kMouseMove;
  Point point;
  unsigned key = 0;
  bool ctrl = false;
  bool repeat = false;  // a key-down the keyboard repeats while the key is held
};

// An image attribute as written, with its parsed form kept so painting does not re-parse.
struct ImageAttr {
  std::wstring text;
  ImageString parsed;
  void Set(const std::wstring& value) {
    text = value;
    parsed = ParseImageString(value);
  }
  bool IsEmpty() const { return text.empty(); }
};

// Fractions of the parent's width (left, right) and height (top, bottom) added to the edges of a
// floating control's fixed position.
struct FloatFractions {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

class Control {
 public:
  Control();
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // The description of the control's class (see control_class.h).
  static const ControlClass kClass;
  virtual const ControlClass& Class() const { return kClass; }
  // The element name of the class, as layouts write it.
  const wchar_t* ClassName() const;

  const std::wstring& Name() const { return name_; }
  void SetName(const std::wstring& name) { name_ = name; }
  virtual std::wstring GetText() const { return text_; }
  // What the skin calls a control that shows no text (an image-only button), for assistive
  // technology; empty when the skin names it not.
  const std::wstring& AccessibleNameInSkin() const { return accessibleName_; }
  virtual void SetText(const std::wstring& text);

  // Visible means shown by its own flag and not inside a hidden container.
  bool IsVisible() const { return visible_ && internVisible_; }
  void SetVisible(bool visible);
  // Shown or hidden by the container around it.
  void SetInternVisible(bool visible);
  bool IsEnabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled);
  bool IsMouseEnabled() const { return mouse_; }
  void SetMouseEnabled(bool enabled) { mouse_ = enabled; }
  bool IsFloat() const { return float_; }
  const FloatFractions& Fractions() const { return floatFractions_; }
  bool IsFocused() const { return focused_; }

  // Where the control is, in client pixels of the window.
  const Rect& Pos() const { return pos_; }
  // Where the layout put it, in design units (the skin's numbers, before the display scale).
  const Rect& DesignPos() const { return designPos_; }
  // Places the control (and, for containers, its children) at rect in design units; its pixels
  // are the rectangle's edges scaled by the window's display scale.
  virtual void SetPos(const Rect& rect);
  // The size a layout asks of the control; 0 on an axis means "no preference" (flexible).
  virtual Size EstimateSize(Size available);

  int FixedWidth() const { return fixedWidth_; }
  int FixedHeight() const { return fixedHeight_; }
  void SetFixedWidth(int width);
  void SetFixedHeight(int height);
  Point FixedXY() const { return fixedXY_; }
  int MinWidth() const { return minWidth_; }
  int MinHeight() const { return minHeight_; }
  int MaxWidth() const { return maxWidth_; }
  int MaxHeight() const { return maxHeight_; }
  const Rect& Padding() const { return padding_; }
  uint32_t BkColor() const { return bkColor_; }
  // Whether the control draws an image under its text (so its colours tell nothing of contrast).
  virtual bool DrawsImageUnderText() const { return !bkImage_.IsEmpty(); }

  // Applies one layout attribute; names are case-sensitive. Unknown names are recorded.
  virtual void SetAttribute(const std::wstring& name, const std::wstring& value);
  void ApplyAttributeList(const std::wstring& list);
  // The value of an attribute no class knew, or null.
  const std::wstring* RecordedAttribute(const std::wstring& name) const;

  Control* Parent() const { return parent_; }
  ControlSite* Site() const { return site_; }
  virtual void SetSite(ControlSite* site, Control* parent);

  virtual Control* FindByName(const std::wstring& name);
  // Topmost visible control taking the mouse at p (this one or a descendant), enabled or not.
  virtual Control* HitTest(Point p);

  virtual void DoEvent(UiEvent& event);
  virtual bool WantsHandCursor() const { return false; }
  // Controls that take keys (buttons, check boxes, rich edits) can hold the focus.
  virtual bool AcceptsFocus() const { return false; }
  // Whether Enter, with the focus here, acts on this control (buttons and links) rather than on
  // the window's default response.
  virtual bool TakesEnter() const { return false; }
  void SetFocusedFlag(bool focused) { focused_ = focused; }
  // Whether the control shows its focus itself (a focused image, a caret); otherwise the kit
  // draws its focus cue while the window shows keyboard cues.
  virtual bool DrawsOwnFocusCue() const { return false; }
  // The skin's own style for the kit's focus cue on this control; the kit's by default.
  virtual FocusStyle FocusCueStyle() const { return FocusStyle{}; }

  // True when the control's drawing may reach outside its rectangle (an image dest with a
  // negative left or top; in labels a negative text padding): its parent must clip it even when
  // it lies wholly inside. False only where the drawing provably stays inside.
  virtual bool MayDrawOutside() const { return mayDrawOutside_; }

  // Paints the control (and children) where it overlaps dirty.
  virtual void Paint(Canvas& canvas, const Rect& dirty);

  void Invalidate();
  // Asks for the parent's layout to be redone (size or visibility changed).
  void NeedParentUpdate();
  void NeedUpdate();

 protected:
  // The control's own layers in painting order: background colour, background image, state
  // image, text, border; in high contrast the system-colour form of them; then the focus cue.
  void PaintLayers(Canvas& canvas, const Rect& dirty);
  // The layers in high contrast (see appearance.h): the plain control keeps a background in the
  // window colour where it has one, its image only where that is a picture, its state images,
  // its text in a system colour and its border in the window-text colour.
  virtual void PaintHighContrast(Canvas& canvas, const Rect& dirty, const SystemColors& colors);
  // Whether the background image is what the control shows (a picture such as a logo)
  // rather than a backdrop: so for a plain control or label without text.
  virtual bool BkImageIsContent() const { return GetText().empty(); }
  // Containers hand their own visibility down to their children.
  virtual void PassVisibilityToChildren();
  virtual void PaintBkColor(Canvas& canvas);
  virtual void PaintBkImage(Canvas& canvas, const Rect& dirty);
  virtual void PaintStatusImage(Canvas& canvas, const Rect& dirty);
  virtual void PaintText(Canvas& canvas);
  virtual void PaintBorder(Canvas& canvas);
  void PaintFocusCue(Canvas& canvas);
  // An outline of the given design widths in colour, with the control's corner rounding.
  void DrawOutline(Canvas& canvas, const Rect& widths, uint32_t color);
  // Sets an image attribute from its image string.
  void SetImage(ImageAttr& image, const std::wstring& value);
  // Draws an image attribute into this control; false when nothing could be drawn.
  bool DrawImage(Canvas& canvas, const ImageAttr& image, const Rect& dirty);
  // Draws the source part of an image file (whole image when empty) into a design rectangle,
  // with nine-grid corners as written in the skin: the window's scale picks the image (its 2x
  // file when there is one) and the pixels.
  bool DrawImagePart(Canvas& canvas, const ImageString& image, const Rect& designDest, const Rect& dirty);
  // The display scale of the window the control lives in (1 outside one).
  Scale CurrentScale() const;
  // Normal or high contrast, as the window's system asks (normal outside a window).
  const Appearance& CurrentAppearance() const;
  // A design rectangle inside this control in client pixels.
  Rect ToDevice(const Rect& design) const { return CurrentScale().Edges(design); }
  void SendNotify(const std::wstring& type, uintptr_t value = 0, intptr_t previous = 0);

  std::wstring name_;
  std::wstring text_;
  std::wstring accessibleName_;
  Rect pos_;        // client pixels
  Rect designPos_;  // design units
  Point fixedXY_;
  int fixedWidth_ = 0;
  int fixedHeight_ = 0;
  int minWidth_ = 0;
  int minHeight_ = 0;
  int maxWidth_ = 9999;
  int maxHeight_ = 9999;
  Rect padding_;
  bool float_ = false;
  FloatFractions floatFractions_;
  bool visible_ = true;
  bool internVisible_ = true;
  bool enabled_ = true;
  bool mouse_ = true;
  bool focused_ = false;
  bool mayDrawOutside_ = false;
  uint32_t bkColor_ = 0;
  ImageAttr bkImage_;
  Rect borderWidths_;  // per side; all equal when given as one number
  uint32_t borderColor_ = 0;
  Size borderRound_;
  std::vector<std::pair<std::wstring, std::wstring>> recorded_;
  Control* parent_ = nullptr;
  ControlSite* site_ = nullptr;
};

}  // namespace kit
