// Text measures with the fonts the canvas draws with.
#include "kit/win/text_metrics_gdi.h"

namespace kit {

GdiTextMetrics::GdiTextMetrics(FontCache& fonts)
    : fonts_(fonts), dc_(CreateCompatibleDC(nullptr)), originalFont_(GetCurrentObject(dc_, OBJ_FONT)) {}

GdiTextMetrics::~GdiTextMetrics() {
  // The fonts belong to the cache: deselect before the DC goes.
  SelectObject(dc_, originalFont_);
  DeleteDC(dc_);
}

void GdiTextMetrics::Select(const FontDesc& font) { SelectObject(dc_, fonts_.Get(font)); }

int GdiTextMetrics::LineHeight(const FontDesc& font) {
  Select(font);
  TEXTMETRICW tm{};
  if (!GetTextMetricsW(dc_, &tm)) return 0;
  return tm.tmHeight;
}

int GdiTextMetrics::TextWidth(const FontDesc& font, const std::wstring& text) {
  if (text.empty()) return 0;
  Select(font);
  SIZE size{};
  if (!GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size)) return 0;
  return size.cx;
}

}  // namespace kit
