#pragma once
// What a control sees of the window it lives in: a read-only context for painting and measuring,
// and a small sink for the requests it makes. The control tree gives each control one; controls
// know nothing else of the tree.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "kit/core/appearance.h"
#include "kit/core/edit_backend.h"
#include "kit/core/font_desc.h"
#include "kit/core/geometry.h"
#include "kit/core/image.h"
#include "kit/core/image_string.h"
#include "kit/core/scale.h"
#include "kit/core/ui/accessible_annotator.h"
#include "kit/core/ui/dark_variant.h"

namespace kit {

class Control;
class RichEdit;

// Reads while painting or measuring. Nothing here changes what the window shows.
class ControlContext {
 public:
  virtual ~ControlContext() = default;
  virtual const Scale& GetScale() const = 0;
  virtual const Appearance& GetAppearance() const = 0;
  virtual bool FocusCueShown() const = 0;
  // A skin colour as drawn in the window's appearance (dark mode resolves it; see dark_variant.h).
  // For what the control draws past the canvas (a text box's editor); the canvas it paints on
  // resolves the rest.
  virtual uint32_t ShownColor(ColorRole, uint32_t color) const { return color; }
  // The image to draw at the window's scale (its 2x file when there is one); factor receives the
  // image pixels per design unit of the image returned (1 or 2). Decodes on first use.
  virtual const DecodedImage* ScaledImage(const ImageString& image, int& factor) const = 0;
  // The font to draw with at the window's scale.
  virtual FontDesc DrawingFont(int fontId) const = 0;
  // Whether text can be measured at all (a window without text metrics measures nothing).
  virtual bool MeasuresText() const = 0;
  // Text measures of a font in design units (measured at the window's scale, rounded up).
  virtual int DesignLineHeight(int fontId) const = 0;
  virtual int DesignTextWidth(int fontId, const std::wstring& text) const = 0;
  // The same in device pixels at the window's scale, where a line is filled to the pixel.
  virtual int PixelLineHeight(int fontId) const = 0;
  virtual int PixelTextWidth(int fontId, std::wstring_view text) const = 0;
  // The text with every %{N} whose number the window's skin gives a text replaced.
  virtual std::wstring ExpandTexts(const std::wstring& text) const = 0;
  // What the window code tells assistive technology about its controls; may be null.
  virtual const IAccessibleAnnotator* Annotator() const = 0;
};

// Requests a control makes of its window.
class ControlSink {
 public:
  virtual ~ControlSink() = default;
  // In client pixels.
  virtual void Invalidate(const Rect& rect) = 0;
  // Something changed size or visibility: the layout is redone.
  virtual void NeedLayout() = 0;
  virtual void Notify(Control* sender, const std::wstring& type, uintptr_t value, intptr_t previous) = 0;
  virtual void RequestFocus(Control* control) = 0;
  // Lifecycle: a focused, hot or captured control that goes, hides or is disabled hands its role on.
  virtual void ControlRemoved(Control* control) = 0;
  virtual void ControlHidden(Control* control) = 0;
  virtual void ControlDisabled(Control* control) = 0;
  // Text boxes follow the window's scale and appearance and take part in its messages.
  virtual void RegisterRichEdit(RichEdit* edit) = 0;
  virtual void UnregisterRichEdit(RichEdit* edit) = 0;
  // The platform's editing services for a text box; null where the window has none.
  virtual std::unique_ptr<EditBackend> NewEditBackend(EditBackendClient* client) = 0;
};

// Both faces, as one pointer a control keeps.
class ControlSite : public ControlContext, public ControlSink {};

}  // namespace kit
