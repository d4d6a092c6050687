#pragma once
// Everything a control needs to paint itself. One GDI implementation draws into the window's
// back buffer; native tests use a recording one.
#include <cstdint>
#include <string>

#include "appearance.h"
#include "font_desc.h"
#include "geometry.h"
#include "image.h"

namespace kit {

// Text styles; the values match the Win32 DT_* flags so the GDI canvas passes them through.
enum TextStyle : unsigned {
  kTextLeft = 0x0,
  kTextCenter = 0x1,
  kTextRight = 0x2,
  kTextTop = 0x0,
  kTextVCenter = 0x4,
  kTextBottom = 0x8,
  kTextWordBreak = 0x10,
  kTextSingleLine = 0x20,
  kTextNoPrefix = 0x800,
  kTextEndEllipsis = 0x8000,
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  // Colour rules: alpha 0 (any colour <= 0x00FFFFFF) draws nothing; alpha 0xFF fills opaquely;
  // any other alpha blends with that constant alpha.
  virtual void FillRect(const Rect& rect, uint32_t argb) = 0;

  // Draws the source part of the image into dest. corners (left, top, right, bottom widths of the
  // source part) all zero: stretched; otherwise nine-grid, the corner pieces drawn destCorners
  // wide and high (all zero: at their source size). fade is a constant alpha 0..255 applied on
  // top of the image's own (premultiplied) alpha.
  virtual void DrawImage(const DecodedImage& image, const Rect& source, const Rect& dest, const Rect& corners,
                         uint8_t fade = 255, const Rect& destCorners = Rect{}) = 0;

  // Draws text with a transparent background, clipped to rect. Only RGB of colour is used.
  virtual void DrawText(const Rect& rect, const std::wstring& text, const FontDesc& font, uint32_t argb,
                        unsigned style) = 0;

  // An outline inside rect: widths per side (left, top, right, bottom); when roundCx/roundCy are
  // above 0 and all widths equal, a rounded outline of that corner size. Only RGB is used.
  virtual void DrawBorder(const Rect& rect, const Rect& widths, uint32_t argb, int roundCx = 0, int roundCy = 0) = 0;

  // Clipping, as a stack: each push intersects with the current clip.
  virtual void PushClip(const Rect& rect) = 0;
  virtual void PushRoundClip(const Rect& rect, int roundCx, int roundCy) = 0;
  virtual void PopClip() = 0;

  // The keyboard-focus cue: its two rings, solid, so it shows on any artwork and at any scale.
  virtual void DrawFocusCue(const FocusCue& cue) {
    const Rect w{cue.width, cue.width, cue.width, cue.width};
    DrawBorder(cue.rect, w, cue.outer, cue.roundCx, cue.roundCy);
    const int inner = 2 * cue.width;  // the inner ring's corners, one ring width further in
    DrawBorder(cue.InnerRect(), w, cue.inner, cue.roundCx > inner ? cue.roundCx - inner : 0,
               cue.roundCy > inner ? cue.roundCy - inner : 0);
  }

  // The platform's native drawing handle (an HDC on Windows), for components such as the
  // windowless rich edit that draw themselves; null where there is none.
  virtual void* NativeHandle() { return nullptr; }
};

}  // namespace kit
