#pragma once
// Measuring text for layout. GDI on Windows; a fixed fake in native tests.
#include <string>

#include "font_desc.h"

namespace kit {

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // Height of one line of text in this font, in pixels.
  virtual int LineHeight(const FontDesc& font) = 0;
  // Width of the text on one line in this font, in pixels.
  virtual int TextWidth(const FontDesc& font, const std::wstring& text) = 0;
};

}  // namespace kit
