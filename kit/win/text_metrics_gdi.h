#pragma once
// Measuring text with the fonts the canvas draws with, on a private memory DC.
#include <windows.h>

#include "kit/core/text_metrics.h"
#include "kit/win/font_cache.h"

namespace kit {

class GdiTextMetrics : public TextMetrics {
 public:
  explicit GdiTextMetrics(FontCache& fonts);
  ~GdiTextMetrics() override;
  GdiTextMetrics(const GdiTextMetrics&) = delete;
  GdiTextMetrics& operator=(const GdiTextMetrics&) = delete;

  int LineHeight(const FontDesc& font) override;  // tmHeight of the font
  int TextWidth(const FontDesc& font, const std::wstring& text) override;

 private:
  void Select(const FontDesc& font);

  FontCache& fonts_;
  HDC dc_;
  HGDIOBJ originalFont_;
};

}  // namespace kit
