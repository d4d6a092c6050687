#pragma once
// The Canvas on a GDI device context, normally the BackBuffer's memory DC. Create one per paint;
// it restores the DC's clip and font when it goes.
#include <windows.h>

#include <vector>

#include "kit/core/canvas.h"
#include "kit/win/dib.h"
#include "kit/win/font_cache.h"

namespace kit {

class GdiCanvas : public Canvas {
 public:
  // images may be null: each DrawImage then converts the image anew. With resampled, an image
  // part drawn at another size than its own is resized with a proper filter (display scales);
  // without, it is stretched by the blit itself. target, the pixels of the DIB selected into dc
  // (a back buffer), lets opaque parts be resized straight into it, with no copy held.
  GdiCanvas(HDC dc, FontCache& fonts, ImageDibCache* images = nullptr, ResampledDibCache* resampled = nullptr,
            DibPixels target = DibPixels{});
  ~GdiCanvas() override;
  GdiCanvas(const GdiCanvas&) = delete;
  GdiCanvas& operator=(const GdiCanvas&) = delete;

  void FillRect(const Rect& rect, uint32_t argb) override;
  void DrawImage(const DecodedImage& image, const Rect& source, const Rect& dest, const Rect& corners,
                 uint8_t fade = 255, const Rect& destCorners = Rect{}) override;
  void DrawText(const Rect& rect, const std::wstring& text, const FontDesc& font, uint32_t argb,
                unsigned style) override;
  void DrawBorder(const Rect& rect, const Rect& widths, uint32_t argb, int roundCx = 0, int roundCy = 0) override;
  void PushClip(const Rect& rect) override;
  void PushRoundClip(const Rect& rect, int roundCx, int roundCy) override;
  void PopClip() override;
  void* NativeHandle() override { return dc_; }

 private:
  void SaveClip();
  void FillOpaque(const Rect& rect, COLORREF color);
  void Blend(HBITMAP bitmap, const Rect& source, const Rect& dest, bool sourceAlpha, uint8_t constantAlpha);
  void BlendImagePart(const DecodedImage& image, HBITMAP bitmap, const Rect& source, const Rect& dest, uint8_t fade);
  bool ResampleOntoTarget(HBITMAP bitmap, const Rect& source, const Rect& dest);

  HDC dc_;
  FontCache& fonts_;
  ImageDibCache* images_;
  ResampledDibCache* resampled_;
  DibPixels target_;
  HDC sourceDc_;  // holds the bitmap being blended from
  HGDIOBJ sourceOriginal_;
  HGDIOBJ originalFont_;
  HBITMAP pixel_ = nullptr;  // one pixel of the colour being blended over a rectangle
  uint32_t* pixelBits_ = nullptr;
  std::vector<HRGN> savedClips_;  // the clip before each push; null for "no clip"
};

// 0xAARRGGBB to a GDI colour, alpha dropped.
inline COLORREF ToColorRef(uint32_t argb) {
  return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

}  // namespace kit
