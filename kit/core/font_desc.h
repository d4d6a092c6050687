#pragma once
// A font as the skin describes it. The platform layer turns it into a real font, starting
// from the system's default GUI font: face replaced, height -size, weight + 700 when bold.
#include <string>

namespace kit {

struct FontDesc {
  bool systemDefault = true;  // true: the system's default GUI font itself (no skin font)
  std::wstring face;          // at most 31 characters
  int size = 12;              // character height in pixels
  bool bold = false;
  bool underline = false;
  bool italic = false;
  // The display the font is made for: the character height becomes size * dpi / 96 pixels.
  // The skin's tables hold fonts at 96; the control tree sets its window's dpi when drawing.
  int dpi = 96;

  bool operator==(const FontDesc& o) const {
    return systemDefault == o.systemDefault && face == o.face && size == o.size && bold == o.bold &&
           underline == o.underline && italic == o.italic && dpi == o.dpi;
  }
};

}  // namespace kit
