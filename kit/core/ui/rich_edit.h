#pragma once
// The text box: a container whose content area is edited and drawn by an EditBackend (the
// system's rich-edit text services on Windows). The control keeps the attributes, among them
// whether Enter and Ctrl+Enter are line breaks (WantsLineBreak, read by the input rules). The backend is created when the box is first drawn, focused or
// sent input, not when the window is built: a box on a hidden page or panel costs no text
// services (nor the library behind them) until it is really used. Until then the control's own
// text is the box's content.
#include <memory>

#include "kit/core/edit_backend.h"
#include "kit/core/ui/container.h"

namespace kit {

class RichEdit : public Container, public EditBackendClient {
 public:
  RichEdit();
  ~RichEdit() override;
  static const ControlClass kClass;
  const ControlClass& Class() const override { return kClass; }

  std::wstring GetText() const override;
  // Replaces the text; sends "textchanged".
  void SetText(const std::wstring& text) override;
  void SetAttribute(const std::wstring& name, const std::wstring& value) override;
  void SetSite(ControlSite* site, Control* parent) override;
  void SetPos(const Rect& rect) override;
  void DoEvent(UiEvent& event) override;
  bool AcceptsFocus() const override { return true; }
  bool DrawsOwnFocusCue() const override { return true; }  // the caret
  const EditOptions& Options() const { return options_; }
  // Null until the box is first drawn, focused or sent input (see EnsureBackend).
  EditBackend* Backend() const { return backend_.get(); }
  // Creates the backend now if the control belongs to a window and has none yet; the backend
  // starts with the control's text and options. Returns the backend, null when none can be made.
  EditBackend* EnsureBackend();
  // The rectangle the text is drawn and edited in.
  Rect TextRect() const;
  // The window's display scale changed: the backend gets the font at the new size.
  void ScaleChanged();
  // High contrast turned on or off: the text colour follows.
  void AppearanceChanged() { PushOptions(); }

  // Whether Enter (Ctrl+Enter when ctrl) types a line break here: the box has several lines and
  // its options want it. Otherwise Enter is not the box's.
  bool WantsLineBreak(bool ctrl) const {
    return options_.multiline && (ctrl ? options_.wantCtrlReturn : options_.wantReturn);
  }
  // Input for the editor (keys, characters, the pointer, the input method's steps), creating it
  // first when needed. Returns true when consumed.
  bool HandleInput(const InputEvent& input);

  // EditBackendClient
  void OnEditTextChanged() override;
  void OnEditInvalidate(const Rect& rect) override;

 protected:
  void PaintText(Canvas& canvas) override;

 private:
  void PushOptions();

  EditOptions options_;
  int font_ = -1;
  Rect textPadding_;
  std::unique_ptr<EditBackend> backend_;
  bool settingUp_ = false;
};

}  // namespace kit
