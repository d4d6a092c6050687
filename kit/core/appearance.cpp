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
  const int inset = design.Height() >= 30 ? 3 : 1;
  const Rect device = scale.Edges(design);
  const Rect insets = scale.Insets(design, Rect{inset, inset, inset, inset});
  FocusCue cue;
  cue.rect = Rect{device.left + insets.left, device.top + insets.top, device.right - insets.right,
                  device.bottom - insets.bottom};
  cue.width = std::max(1, scale.Edge(1));
  if (appearance.highContrast) cue.outer = cue.inner = appearance.colors.highlight;
  // A control too small for both rings shows no cue rather than a blot.
  if (cue.InnerRect().IsEmpty()) cue.rect = Rect{};
  return cue;
}

}  // namespace kit
