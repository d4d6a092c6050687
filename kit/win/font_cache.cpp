// Real GDI fonts for the skin's font descriptions, one per description.
#include "kit/win/font_cache.h"

#include <algorithm>

#include "kit/win/dpi_awareness.h"

namespace kit {
namespace {

constexpr size_t kMaxFaceLength = LF_FACESIZE - 1;  // 31 characters and the terminator
constexpr LONG kBoldExtraWeight = 700;
constexpr LONG kMaxWeight = 1000;  // the top of the range CreateFontIndirectW documents

HFONT DefaultGuiFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// The GUI font is made for the system DPI already: a window drawn at that DPI uses it as it is.
bool IsTheGuiFontItself(const FontDesc& desc) { return desc.systemDefault && desc.dpi == SystemDpi(); }

}  // namespace

FontCache::~FontCache() {
  for (auto& entry : fonts_) DeleteObject(entry.second);
}

LOGFONTW FontCache::Describe(const FontDesc& desc) {
  LOGFONTW lf{};
  GetObjectW(DefaultGuiFont(), sizeof(lf), &lf);
  const int dpi = desc.dpi > 0 ? desc.dpi : 96;
  if (desc.systemDefault) {
    // Its height already follows the system DPI; only a window at another DPI rescales it.
    lf.lfHeight = MulDiv(lf.lfHeight, dpi, SystemDpi());
    return lf;
  }
  const size_t length = std::min(desc.face.size(), kMaxFaceLength);
  std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), L'\0');
  std::copy_n(desc.face.c_str(), length, lf.lfFaceName);
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfHeight = -MulDiv(desc.size, dpi, 96);
  if (desc.bold) lf.lfWeight = std::min(lf.lfWeight + kBoldExtraWeight, kMaxWeight);
  lf.lfUnderline = desc.underline ? TRUE : FALSE;
  lf.lfItalic = desc.italic ? TRUE : FALSE;
  return lf;
}

HFONT FontCache::Get(const FontDesc& desc) {
  if (IsTheGuiFontItself(desc)) return DefaultGuiFont();
  HFONT font = Find(desc);
  if (!font && Create(desc)) font = Find(desc);
  return font ? font : DefaultGuiFont();
}

bool FontCache::Create(const FontDesc& desc) {
  if (IsTheGuiFontItself(desc) || Find(desc)) return true;
  const LOGFONTW lf = Describe(desc);
  HFONT font = CreateFontIndirectW(&lf);
  if (!font) return false;
  fonts_.emplace_back(desc, font);
  return true;
}

HFONT FontCache::Find(const FontDesc& desc) const {
  for (const auto& entry : fonts_) {
    if (entry.first == desc) return entry.second;
  }
  return nullptr;
}

}  // namespace kit
