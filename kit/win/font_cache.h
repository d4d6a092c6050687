#pragma once
// Real GDI fonts for the skin's font descriptions: one HFONT per distinct description, created
// on first use and deleted with the cache. Lives as long as the window that draws with it.
#include <windows.h>

#include <utility>
#include <vector>

#include "kit/core/font_desc.h"

namespace kit {

class FontCache {
 public:
  FontCache() = default;
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The font for this description; the system's default GUI font for systemDefault at the
  // system DPI, and as the fallback when a font cannot be created. The cache owns the handle.
  HFONT Get(const FontDesc& desc);
  // Creates (and keeps) the font for this description now; false when it cannot be created.
  bool Create(const FontDesc& desc);

  // The LOGFONT a description turns into: the default GUI font's description with the face
  // replaced (at most 31 characters), the default character set, a height of -size (scaled by
  // dpi / 96), the GUI weight + 700 when bold (at most 1000), underline and italic as asked.
  // The system default is the GUI font's own description, its height (made for the system DPI)
  // scaled by dpi / system DPI.
  static LOGFONTW Describe(const FontDesc& desc);

 private:
  HFONT Find(const FontDesc& desc) const;

  std::vector<std::pair<FontDesc, HFONT>> fonts_;
};

}  // namespace kit
