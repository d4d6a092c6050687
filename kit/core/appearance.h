#pragma once
// How the window is drawn: in the skin's own look (light, or its dark variant where the apps are
// set to dark), or in high contrast with the system's colours. The platform reads the settings and
// the colours; everything drawn from them is decided here and in the controls, so the decisions
// are tested without a window.
//
// High contrast wins over dark: a user who needs it gets the system's colours whatever the apps'
// mode. In dark the skin's colours and images are those of its dark variant, each falling back to
// the light one where the variant gives none (see ui/dark_variant.h).
//
// In high contrast the skin's colours and decorative images give way to the system's colours:
// - backgrounds (containers, filled controls) in the window colour, text in the window-text
//   colour, borders in the window-text colour;
// - push buttons as a face in the button colour with a frame and caption in the button-text
//   colour; an image-only button's caption is the name it gives assistive technology (the words
//   its images show); links without face or frame, in the link colour;
// - disabled text in the grey-text colour; the focus cue and a progress bar's filled part in the
//   highlight colour.
// Which images stay is decided from the kind of control, never from a file name:
// - images that fill a container, a button's face or a progress track are decoration: dropped;
// - a plain control or label that shows no text is a picture (a logo, say): its image stays;
// - a check box's or option's state images carry its state: they stay;
// - an image placed in a part of a button (an arrow beside its text) is an icon: it stays;
// - a button with neither text nor name keeps its image, its only content.
#include <cstdint>
#include <optional>

#include "geometry.h"
#include "scale.h"

namespace kit {

// The system colours high contrast draws with, as 0xFFRRGGBB; by default those of Windows'
// "High Contrast Black" theme.
struct SystemColors {
  uint32_t window = 0xFF000000;
  uint32_t windowText = 0xFFFFFFFF;
  uint32_t buttonFace = 0xFF000000;
  uint32_t buttonText = 0xFFFFFFFF;
  uint32_t link = 0xFFFFFF00;
  uint32_t grayText = 0xFF3FF23F;
  uint32_t highlight = 0xFF1AEBFF;

  bool operator==(const SystemColors& o) const {
    return window == o.window && windowText == o.windowText && buttonFace == o.buttonFace &&
           buttonText == o.buttonText && link == o.link && grayText == o.grayText && highlight == o.highlight;
  }
};

struct Appearance {
  bool highContrast = false;
  SystemColors colors;  // used only in high contrast
  bool dark = false;    // the skin's dark variant; never together with high contrast

  static Appearance Normal() { return Appearance{}; }
  static Appearance Dark() { return Appearance{false, SystemColors{}, true}; }
  static Appearance HighContrast(const SystemColors& colors) { return Appearance{true, colors, false}; }
  bool operator==(const Appearance& o) const {
    return highContrast == o.highContrast && dark == o.dark && (!highContrast || colors == o.colors);
  }
  bool operator!=(const Appearance& o) const { return !(*this == o); }
};

// What the system is set to, as the platform reads it.
struct SystemLook {
  bool highContrast = false;
  SystemColors colors;  // the system's colours, for high contrast
  // The apps' colour mode: AppsUseLightTheme as read, empty where the value is absent (Windows 7
  // and 8 have none) or no number.
  std::optional<uint32_t> appsUseLightTheme;
};

// Light, dark or high contrast: high contrast when it is on; otherwise dark when the apps are
// set to dark (AppsUseLightTheme 0), light for any other value and where there is none.
Appearance DecideAppearance(const SystemLook& look);

// Whether a WM_SETTINGCHANGE names the apps' colour mode ("ImmersiveColorSet"), the one change
// after which the mode is read again. setting may be null (changes that name nothing).
bool NamesColorMode(const wchar_t* setting);

// The keyboard-focus cue: two rings, one just inside the other, each width device pixels wide.
// Of black and white one always contrasts with a colour by at least 4.5:1, so the pair shows on
// any skin colour; in high contrast both are the highlight colour.
struct FocusCue {
  Rect rect;  // the outer edge of the outer ring
  int width = 1;
  uint32_t outer = 0xFF000000;
  uint32_t inner = 0xFFFFFFFF;

  // Corner rounding of the outer ring (device pixels, as DrawBorder takes it); 0: square.
  int roundCx = 0;
  int roundCy = 0;

  Rect InnerRect() const { return Rect{rect.left + width, rect.top + width, rect.right - width, rect.bottom - width}; }
};

// A skin's own focus cue for a control (all optional): its inset from the control's edge in
// design units (-1: the kit's rule below), the outer ring's colour (0: black; the inner ring is
// then white or black, whichever stands out from it) and the corner rounding the rings follow
// (the control's own "borderround", design units).
struct FocusStyle {
  int inset = -1;
  uint32_t colour = 0;
  Size round;
};

// The cue for a control placed at design (design units): inside its face by 3 units where it is
// at least 30 high (as on a native push button), by 1 on smaller rows; each ring 1 unit, so
// 2 device pixels at 100 % and twice that at 200 %. Empty rect when the control is too small.
FocusCue MakeFocusCue(const Rect& design, const Scale& scale, const Appearance& appearance);
// The same in the skin's style: its inset, its colour (high contrast keeps the highlight colour)
// and corners rounded as the control's, less the inset, so the rings stay inside its face.
FocusCue MakeFocusCue(const Rect& design, const Scale& scale, const Appearance& appearance, const FocusStyle& style);

}  // namespace kit
