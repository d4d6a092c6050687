#pragma once
// What the control tree needs from the window it lives in. The Windows window base implements
// it; native tests use a fake.
#include <memory>

#include "kit/core/image.h"

#include "kit/core/edit_backend.h"
#include "kit/core/font_desc.h"
#include "kit/core/geometry.h"

namespace kit {

class ControlTreeHost {
 public:
  virtual ~ControlTreeHost() = default;
  virtual void InvalidateRect(const Rect& rect) = 0;
  virtual void CaptureMouse(bool capture) = 0;
  // The window attribute "size": the client area becomes size (the window is not moved).
  virtual void ResizeClient(Size size) = 0;
  virtual std::unique_ptr<EditBackend> CreateEditBackend(EditBackendClient* client) = 0;
  // Creates the real font for a description the skin registers; false when the platform cannot,
  // and the font is then not registered.
  virtual bool RealizeFont(const FontDesc& font) {
    (void)font;
    return true;
  }
  // Memory of the platform's own for an image of the window's image table about to be decoded
  // (its width and height set), so its pixels are written where they are drawn from; null keeps
  // them in the image.
  virtual uint32_t* ImagePixels(DecodedImage& image) {
    (void)image;
    return nullptr;
  }
  // Something that assistive technology may see changed (text, state, visibility, focus, size);
  // the host tells its listeners once the change has settled.
  virtual void ElementsChanged() {}
};

}  // namespace kit
