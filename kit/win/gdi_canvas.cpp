// The Canvas on a GDI device context.
#include "kit/win/gdi_canvas.h"

#include <algorithm>

#include "kit/core/image_resample.h"

namespace kit {
namespace {

// The image part actually available: all zero means the whole image; right and bottom are cut
// to the image, left and top kept inside it.
Rect CutToImage(const Rect& source, const DecodedImage& image) {
  const Rect whole{0, 0, image.width, image.height};
  if (source == Rect{}) return whole;
  return source.Intersect(whole);
}

// One of the three spans along an axis of a nine-grid: [begin, end).
struct Span {
  int begin;
  int end;
};

// Splits a source span and a destination span into head, middle and tail. On the destination the
// head and tail are dstHeadWanted and dstTailWanted long (the source lengths when those are not
// above 0), shrunk only when the destination is too small to hold them.
void SplitSpans(int srcBegin, int srcEnd, int head, int tail, int dstBegin, int dstEnd, int dstHeadWanted,
                int dstTailWanted, Span src[3], Span dst[3]) {
  const int srcLength = srcEnd - srcBegin;
  const int dstLength = dstEnd - dstBegin;
  const int srcHead = std::clamp(head, 0, srcLength);
  const int srcTail = std::clamp(tail, 0, srcLength - srcHead);
  const int wantHead = srcHead > 0 && dstHeadWanted > 0 ? dstHeadWanted : srcHead;
  const int wantTail = srcTail > 0 && dstTailWanted > 0 ? dstTailWanted : srcTail;
  const int dstHead = std::clamp(wantHead, 0, dstLength);
  const int dstTail = std::clamp(wantTail, 0, dstLength - dstHead);
  src[0] = {srcBegin, srcBegin + srcHead};
  src[1] = {srcBegin + srcHead, srcEnd - srcTail};
  src[2] = {srcEnd - srcTail, srcEnd};
  dst[0] = {dstBegin, dstBegin + dstHead};
  dst[1] = {dstBegin + dstHead, dstEnd - dstTail};
  dst[2] = {dstEnd - dstTail, dstEnd};
}

bool IsEmptySpan(const Span& s) { return s.end <= s.begin; }

// The rectangle with elliptic corners of the given size. A round-rectangle region leaves out its
// last column and row; one more keeps the same straight edges as a plain rectangle region.
HRGN RoundRectRegion(const Rect& rect, int roundCx, int roundCy) {
  return CreateRoundRectRgn(rect.left, rect.top, rect.right + 1, rect.bottom + 1, roundCx, roundCy);
}

}  // namespace

GdiCanvas::GdiCanvas(HDC dc, FontCache& fonts, ImageDibCache* images, ResampledDibCache* resampled,
                     DibPixels target)
    : dc_(dc),
      fonts_(fonts),
      images_(images),
      resampled_(resampled),
      target_(target),
      sourceDc_(CreateCompatibleDC(dc)),
      sourceOriginal_(GetCurrentObject(sourceDc_, OBJ_BITMAP)),
      originalFont_(GetCurrentObject(dc, OBJ_FONT)) {}

GdiCanvas::~GdiCanvas() {
  while (!savedClips_.empty()) PopClip();
  SelectObject(dc_, originalFont_);
  SelectObject(sourceDc_, sourceOriginal_);
  DeleteDC(sourceDc_);
  if (pixel_) DeleteObject(pixel_);
}

void GdiCanvas::FillOpaque(const Rect& rect, COLORREF color) {
  const RECT r{rect.left, rect.top, rect.right, rect.bottom};
  const COLORREF previous = SetDCBrushColor(dc_, color);
  ::FillRect(dc_, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  SetDCBrushColor(dc_, previous);
}

void GdiCanvas::Blend(HBITMAP bitmap, const Rect& source, const Rect& dest, bool sourceAlpha,
                      uint8_t constantAlpha) {
  if (source.IsEmpty() || dest.IsEmpty()) return;
  HGDIOBJ previous = SelectObject(sourceDc_, bitmap);
  if (!sourceAlpha && constantAlpha == 0xFF) {
    // Opaque pixels replace what is below: a plain copy gives the same pixels as the blend
    // without its per-pixel arithmetic (a window-sized background is most of a first paint).
    if (source.Width() == dest.Width() && source.Height() == dest.Height()) {
      BitBlt(dc_, dest.left, dest.top, dest.Width(), dest.Height(), sourceDc_, source.left, source.top, SRCCOPY);
    } else {
      const int previousMode = SetStretchBltMode(dc_, COLORONCOLOR);
      StretchBlt(dc_, dest.left, dest.top, dest.Width(), dest.Height(), sourceDc_, source.left, source.top,
                 source.Width(), source.Height(), SRCCOPY);
      SetStretchBltMode(dc_, previousMode);
    }
    SelectObject(sourceDc_, previous);
    return;
  }
  BLENDFUNCTION blend{AC_SRC_OVER, 0, constantAlpha, static_cast<BYTE>(sourceAlpha ? AC_SRC_ALPHA : 0)};
  // gdi32's own export: no need for msimg32, which is not a known DLL.
  GdiAlphaBlend(dc_, dest.left, dest.top, dest.Width(), dest.Height(), sourceDc_, source.left, source.top,
                source.Width(), source.Height(), blend);
  SelectObject(sourceDc_, previous);
}

void GdiCanvas::FillRect(const Rect& rect, uint32_t argb) {
  const uint8_t alpha = argb >> 24;
  if (alpha == 0 || rect.IsEmpty()) return;
  if (alpha == 0xFF) {
    FillOpaque(rect, ToColorRef(argb));
    return;
  }
  // Constant-alpha blend of a one-pixel bitmap stretched over the rectangle: the result depends
  // only on the destination's colour, never on its alpha (text drawing zeroes that).
  if (!pixel_) pixel_ = CreateDib32(1, 1, &pixelBits_);
  if (!pixel_) return;
  GdiFlush();  // the pixel may still be the source of a pending blend
  pixelBits_[0] = argb | 0xFF000000u;
  Blend(pixel_, Rect{0, 0, 1, 1}, rect, false, alpha);
}

bool GdiCanvas::ResampleOntoTarget(HBITMAP bitmap, const Rect& source, const Rect& dest) {
  // Only where the clip is one rectangle: the pixels are written past GDI, which would have
  // kept them inside any shape.
  RECT box;
  if (!target_.bits || GetClipBox(dc_, &box) != SIMPLEREGION) return false;
  const DibPixels pixels = PixelsOf(bitmap);  // flushes the drawing below as well
  if (!pixels.bits || source.Intersect(Rect{0, 0, pixels.width, pixels.height}) != source) return false;
  const Rect visible =
      dest.Intersect(Rect{box.left, box.top, box.right, box.bottom}).Intersect(Rect{0, 0, target_.width, target_.height});
  if (visible.IsEmpty()) return true;
  return ResampleRegionInto(pixels.bits, pixels.width, source, dest.Width(), dest.Height(),
                            visible.Offset(-dest.left, -dest.top),
                            target_.bits + static_cast<size_t>(visible.top) * target_.width + visible.left, target_.width);
}

void GdiCanvas::BlendImagePart(const DecodedImage& image, HBITMAP bitmap, const Rect& source, const Rect& dest,
                               uint8_t fade) {
  if (resampled_ && (source.Width() != dest.Width() || source.Height() != dest.Height())) {
    // An opaque part covers what is below it: resized straight into the picture, it needs no
    // copy of its own (a window-sized background at 200 % would hold megabytes).
    if (!image.hasAlpha && fade == 0xFF && ResampleOntoTarget(bitmap, source, dest)) return;
    if (HBITMAP resized = resampled_->Get(image, bitmap, source, dest.Width(), dest.Height())) {
      Blend(resized, Rect{0, 0, dest.Width(), dest.Height()}, dest, image.hasAlpha, fade);
      return;
    }
  }
  Blend(bitmap, source, dest, image.hasAlpha, fade);
}

void GdiCanvas::DrawImage(const DecodedImage& image, const Rect& source, const Rect& dest, const Rect& corners,
                          uint8_t fade, const Rect& destCorners) {
  if (fade == 0 || dest.IsEmpty()) return;
  const Rect part = CutToImage(source, image);
  if (part.IsEmpty()) return;
  HBITMAP owned = nullptr;
  HBITMAP bitmap = AdoptedDib(image);
  if (!bitmap) bitmap = images_ ? images_->Get(image) : (owned = CreateImageDib(image));
  if (!bitmap) return;

  if (corners == Rect{}) {
    BlendImagePart(image, bitmap, part, dest, fade);
  } else {
    Span srcX[3], dstX[3], srcY[3], dstY[3];
    SplitSpans(part.left, part.right, corners.left, corners.right, dest.left, dest.right, destCorners.left,
               destCorners.right, srcX, dstX);
    SplitSpans(part.top, part.bottom, corners.top, corners.bottom, dest.top, dest.bottom, destCorners.top,
               destCorners.bottom, srcY, dstY);
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col) {
        if (IsEmptySpan(srcX[col]) || IsEmptySpan(srcY[row]) || IsEmptySpan(dstX[col]) || IsEmptySpan(dstY[row])) {
          continue;
        }
        BlendImagePart(image, bitmap, Rect{srcX[col].begin, srcY[row].begin, srcX[col].end, srcY[row].end},
                       Rect{dstX[col].begin, dstY[row].begin, dstX[col].end, dstY[row].end}, fade);
      }
    }
  }
  if (owned) DeleteObject(owned);
}

void GdiCanvas::DrawText(const Rect& rect, const std::wstring& text, const FontDesc& font, uint32_t argb,
                         unsigned style) {
  if (text.empty() || rect.IsEmpty()) return;
  SelectObject(dc_, fonts_.Get(font));
  const int previousMode = SetBkMode(dc_, TRANSPARENT);
  const COLORREF previousColor = SetTextColor(dc_, ToColorRef(argb));
  // Always clipped to the rectangle, never measuring only, and "&" is an ordinary character.
  const UINT flags = (style & ~static_cast<UINT>(DT_NOCLIP | DT_CALCRECT)) | DT_NOPREFIX;
  RECT r{rect.left, rect.top, rect.right, rect.bottom};
  ::DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &r, flags);
  SetTextColor(dc_, previousColor);
  SetBkMode(dc_, previousMode);
}

void GdiCanvas::DrawBorder(const Rect& rect, const Rect& widths, uint32_t argb, int roundCx, int roundCy) {
  if (rect.IsEmpty()) return;
  const COLORREF color = ToColorRef(argb);
  const int left = std::max(widths.left, 0), top = std::max(widths.top, 0);
  const int right = std::max(widths.right, 0), bottom = std::max(widths.bottom, 0);
  const bool sameWidths = left == top && left == right && left == bottom;
  if (sameWidths && left > 0 && (roundCx > 0 || roundCy > 0)) {
    // The ring between the rounded clip shape and the same shape inset by the width: the outline
    // covers exactly the pixels a rounded clip of rect keeps at its edge.
    HRGN ring = RoundRectRegion(rect, roundCx, roundCy);
    const Rect inner{rect.left + left, rect.top + left, rect.right - left, rect.bottom - left};
    if (ring && !inner.IsEmpty()) {
      HRGN hole = RoundRectRegion(inner, std::max(roundCx - 2 * left, 0), std::max(roundCy - 2 * left, 0));
      if (hole) {
        CombineRgn(ring, ring, hole, RGN_DIFF);
        DeleteObject(hole);
      }
    }
    if (ring) {
      const COLORREF previous = SetDCBrushColor(dc_, color);
      FillRgn(dc_, ring, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
      SetDCBrushColor(dc_, previous);
      DeleteObject(ring);
    }
    return;
  }
  if (left > 0) FillOpaque(Rect{rect.left, rect.top, std::min(rect.left + left, rect.right), rect.bottom}, color);
  if (top > 0) FillOpaque(Rect{rect.left, rect.top, rect.right, std::min(rect.top + top, rect.bottom)}, color);
  if (right > 0) FillOpaque(Rect{std::max(rect.right - right, rect.left), rect.top, rect.right, rect.bottom}, color);
  if (bottom > 0) FillOpaque(Rect{rect.left, std::max(rect.bottom - bottom, rect.top), rect.right, rect.bottom}, color);
}

void GdiCanvas::SaveClip() {
  HRGN saved = CreateRectRgn(0, 0, 0, 0);
  if (GetClipRgn(dc_, saved) != 1) {  // 0: the DC has no clip region
    DeleteObject(saved);
    saved = nullptr;
  }
  savedClips_.push_back(saved);
}

void GdiCanvas::PushClip(const Rect& rect) {
  SaveClip();
  IntersectClipRect(dc_, rect.left, rect.top, rect.right, rect.bottom);
}

void GdiCanvas::PushRoundClip(const Rect& rect, int roundCx, int roundCy) {
  SaveClip();
  HRGN round = RoundRectRegion(rect, roundCx, roundCy);
  if (!round) {
    IntersectClipRect(dc_, rect.left, rect.top, rect.right, rect.bottom);
    return;
  }
  ExtSelectClipRgn(dc_, round, RGN_AND);
  DeleteObject(round);
}

void GdiCanvas::PopClip() {
  if (savedClips_.empty()) return;
  HRGN saved = savedClips_.back();
  savedClips_.pop_back();
  SelectClipRgn(dc_, saved);  // null removes the clip again
  if (saved) DeleteObject(saved);
}

}  // namespace kit
