#pragma once
// Painting in dark mode: a canvas that hands everything on to the window's canvas with each
// colour resolved through the skin's dark colours, by what it is drawn as (a filled rectangle is
// a background, text is text, an outline a border). Controls paint as in light mode and know
// nothing of it; the focus cue's rings, which show on any colour, pass unchanged.
#include "kit/core/canvas.h"
#include "kit/core/ui/dark_variant.h"

namespace kit {

class DarkCanvas final : public Canvas {
 public:
  DarkCanvas(Canvas& inner, const DarkColors& colors) : inner_(inner), colors_(colors) {}

  void FillRect(const Rect& rect, uint32_t argb) override {
    inner_.FillRect(rect, colors_.Resolve(ColorRole::kBackground, argb));
  }
  void DrawImage(const DecodedImage& image, const Rect& source, const Rect& dest, const Rect& corners, uint8_t fade,
                 const Rect& destCorners) override {
    inner_.DrawImage(image, source, dest, corners, fade, destCorners);
  }
  void DrawText(const Rect& rect, const std::wstring& text, const FontDesc& font, uint32_t argb,
                unsigned style) override {
    inner_.DrawText(rect, text, font, colors_.Resolve(ColorRole::kText, argb), style);
  }
  void DrawBorder(const Rect& rect, const Rect& widths, uint32_t argb, int roundCx, int roundCy) override {
    inner_.DrawBorder(rect, widths, colors_.Resolve(ColorRole::kBorder, argb), roundCx, roundCy);
  }
  void PushClip(const Rect& rect) override { inner_.PushClip(rect); }
  void PushRoundClip(const Rect& rect, int roundCx, int roundCy) override { inner_.PushRoundClip(rect, roundCx, roundCy); }
  void PopClip() override { inner_.PopClip(); }
  void DrawFocusCue(const FocusCue& cue) override { inner_.DrawFocusCue(cue); }
  void* NativeHandle() override { return inner_.NativeHandle(); }

 private:
  Canvas& inner_;
  const DarkColors& colors_;
};

}  // namespace kit
