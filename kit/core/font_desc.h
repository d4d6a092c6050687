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

  bool operator==(const FontDesc& o) const {
    return systemDefault == o.systemDefault && face == o.face && size == o.size && bold == o.bold &&
           underline == o.underline && italic == o.italic;
  }
};

}  // namespace kit
