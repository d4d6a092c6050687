#pragma once
// Image strings: a plain file name, or key='value' pairs.
#include <cstdint>
#include <string>
#include <string_view>

#include "geometry.h"

namespace kit {

struct ImageString {
  std::wstring file;
  std::wstring res;
  std::wstring resType;
  Rect source;   // all zero: whole image
  Rect dest;     // all zero: the control's whole rectangle
  Rect corner;   // nine-grid borders (also from scale9)
  bool hasMask = false;
  uint32_t mask = 0;
  uint8_t fade = 255;
  bool hole = false;
  bool xTiled = false;
  bool yTiled = false;
  bool hsl = false;
  uint32_t color = 0;
};

ImageString ParseImageString(std::wstring_view text);
// What the reading above would skip or misread in text (an unknown key, a value that is not of
// its key's syntax, a pair where reading stops); empty when nothing.
std::string CheckImageString(std::wstring_view text);

}  // namespace kit
