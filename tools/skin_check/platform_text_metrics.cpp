// The real fonts' measures on Windows (GDI, as the dialogs draw), none elsewhere.
#include "platform_text_metrics.h"

#ifdef _WIN32
#include "kit/win/font_cache.h"
#include "kit/win/text_metrics_gdi.h"
#endif

namespace skin_tools {

#ifdef _WIN32
namespace {

// GDI measures with a font cache of their own.
class OwnFontsMetrics : public kit::TextMetrics {
 public:
  int LineHeight(const kit::FontDesc& font) override { return gdi_.LineHeight(font); }
  int TextWidth(const kit::FontDesc& font, const std::wstring& text) override { return gdi_.TextWidth(font, text); }

 private:
  kit::FontCache fonts_;
  kit::GdiTextMetrics gdi_{fonts_};
};

}  // namespace

std::unique_ptr<kit::TextMetrics> PlatformTextMetrics() { return std::make_unique<OwnFontsMetrics>(); }
#else
std::unique_ptr<kit::TextMetrics> PlatformTextMetrics() { return nullptr; }
#endif

}  // namespace skin_tools
