#pragma once
// The editing engine behind RichEdit. On Windows it is the system's windowless rich-edit
// text services; native tests use a plain string. The control owns the backend.
#include <cstdint>
#include <string>

#include "kit/core/canvas.h"
#include "kit/core/font_desc.h"
#include "kit/core/geometry.h"
#include "kit/core/input_event.h"

namespace kit {

// What the backend reports back to its control.
class EditBackendClient {
 public:
  virtual ~EditBackendClient() = default;
  virtual void OnEditTextChanged() = 0;   // every change, typed or set by code
  virtual void OnEditInvalidate(const Rect& rect) = 0;  // part of the edit area needs repainting
};

struct EditOptions {
  bool multiline = true;
  bool autoHScroll = false;
  bool wantReturn = true;      // Enter inserts a line break
  bool wantCtrlReturn = true;  // Ctrl+Enter inserts a line break
  int maxLength = 32767;
  uint32_t textColor = 0xFF000000;
  FontDesc font;
};

class EditBackend {
 public:
  virtual ~EditBackend() = default;
  virtual void SetOptions(const EditOptions& options) = 0;
  virtual void SetText(const std::wstring& text) = 0;
  virtual std::wstring GetText() const = 0;
  // The rectangle the text is drawn and edited in, in client coordinates.
  virtual void SetRect(const Rect& rect) = 0;
  virtual void SetFocus(bool focused) = 0;
  // Selects the whole text, as a text box reached by Tab does.
  virtual void SelectAll() = 0;
  virtual void Paint(Canvas& canvas, const Rect& dirty) = 0;
  // Input for the editor: keys, characters, the pointer, the input method's steps, its timers.
  // Returns true when the editor consumed it.
  virtual bool HandleInput(const InputEvent& input) = 0;
};

}  // namespace kit
