// The appearance decided from the system's settings, and the focus cue drawn in each.
#include "kit/core/appearance.h"

#include <algorithm>
#include <cwchar>

namespace kit {

Appearance DecideAppearance(const SystemLook& look) {
  if (look.highContrast) return Appearance::HighContrast(look.colors);
  if (look.appsUseLightTheme.has_value() && *look.appsUseLightTheme == 0) return Appearance::Dark();
  return Appearance::Normal();
}

bool NamesColorMode(const wchar_t* setting) {
  return setting != nullptr && std::wcscmp(setting, L"ImmersiveColorSet") == 0;
}

FocusCue MakeFocusCue(const Rect& design, const Scale& scale, const Appearance& appearance) {
  return MakeFocusCue(design, scale, appearance, FocusStyle{});
}

FocusCue MakeFocusCue(const Rect& design, const Scale& scale, const Appearance& appearance, const FocusStyle& style) {
  const int inset = style.inset >= 0 ? style.inset : design.Height() >= 30 ? 3 : 1;
  const Rect device = scale.Edges(design);
  const Rect insets = scale.Insets(design, Rect{inset, inset, inset, inset});
  FocusCue cue;
  cue.rect = Rect{device.left + insets.left, device.top + insets.top, device.right - insets.right,
                  device.bottom - insets.bottom};
  cue.width = std::max(1, scale.Edge(1));
  if (style.colour != 0) {
    cue.outer = 0xFF000000u | style.colour;
    // The inner ring in black or white, whichever stands out from the skin's colour.
    const uint32_t r = (style.colour >> 16) & 0xFF, g = (style.colour >> 8) & 0xFF, b = style.colour & 0xFF;
    cue.inner = (299 * r + 587 * g + 114 * b) / 1000 < 128 ? 0xFFFFFFFFu : 0xFF000000u;
  }
  if (style.round.cx > 0 && style.round.cy > 0) {
    // Concentric with the control's corners: their ellipse less the inset on both sides.
    cue.roundCx = std::max(0, scale.Edge(style.round.cx) - 2 * insets.left);
    cue.roundCy = std::max(0, scale.Edge(style.round.cy) - 2 * insets.top);
  }
  if (appearance.highContrast) cue.outer = cue.inner = appearance.colors.highlight;
  // A control too small for both rings shows no cue rather than a blot.
  if (cue.InnerRect().IsEmpty()) cue.rect = Rect{};
  return cue;
}

}  // namespace kit
