// The input and focus state of one window's controls and the rules that route input to them.
#include "kit/core/ui/input_state.h"

#include "kit/core/ui/control.h"
#include "kit/core/ui/control_tree_host.h"
#include "kit/core/ui/label.h"
#include "kit/core/ui/rich_edit.h"
#include "kit/core/ui/tab_order.h"

namespace kit {
namespace {

// A text box is any RichEdit. It receives the raw input events rather than UiEvents.
RichEdit* AsTextBox(Control* control) { return dynamic_cast<RichEdit*>(control); }

bool Usable(const Control* control) { return control != nullptr && control->IsVisible() && control->IsEnabled(); }

// The walk starts at control itself, so a control counts as containing itself.
bool Contains(const Control* ancestor, const Control* control) {
  for (const Control* c = control; c != nullptr; c = c->Parent()) {
    if (c == ancestor) return true;
  }
  return false;
}

// The character the keyboard makes of a key, when the kit drops the key.
bool IsCharOf(unsigned key, unsigned ch) {
  if (key == kKeyTab) return ch == L'\t';
  if (key == kKeyReturn) return ch == L'\r' || ch == L'\n';  // Ctrl+Enter types '\n'
  return false;
}

}  // namespace

bool InputState::PreviewKeyDown(const InputEvent& key, DefaultKeyResponder& responder) {
  // Only Enter and Escape key-downs reach the default response. Other keys return false and are
  // dispatched as usual.
  if (key.kind != InputKind::kKeyDown || (key.code != kKeyReturn && key.code != kKeyEscape)) return false;
  // A held key acts once: its repeats go on to the focused control, which ignores them too.
  if (key.repeat) return false;
  if (Blocked()) return true;
  return responder.OnDefaultKey(key.code);
}

bool InputState::FocusTakesEnter(bool ctrl) const {
  if (!Usable(focus_)) return false;
  // A text box decides from ctrl whether Enter is a line break for it; any other control answers
  // through TakesEnter.
  if (RichEdit* box = AsTextBox(focus_)) return box->WantsLineBreak(ctrl);
  return focus_->TakesEnter();
}

bool InputState::OnKeyboard(const InputEvent& input) {
  // While blocked, every key and character is swallowed. Only input-method context steps still
  // reach the focus.
  if (Blocked() && input.kind != InputKind::kInputMethodContext) return true;
  if (input.kind == InputKind::kKeyDown) {
    // Each key-down clears a pending drop, so only the character of the key just consumed is
    // dropped. For example, Tab sets dropChar_ to kKeyTab, the '\t' that follows is swallowed and
    // clears it, and Ctrl+Tab is never caught here and goes to the focus.
    dropChar_ = 0;
    if (input.code == kKeyTab && !input.ctrl) {
      MoveFocus(input.shift);
      dropChar_ = kKeyTab;
      return true;
    }
    if (input.code == kKeyReturn && !FocusTakesEnter(input.ctrl)) {
      dropChar_ = kKeyReturn;  // neither the key nor its character reaches anything
      return true;
    }
  }
  if (input.kind == InputKind::kChar && dropChar_ != 0 && IsCharOf(dropChar_, input.code)) {
    dropChar_ = 0;
    return true;
  }
  return ToFocus(input);
}

bool InputState::ToFocus(const InputEvent& input) {
  // A text box receives every input kind. One that is hidden or disabled consumes nothing.
  if (RichEdit* box = AsTextBox(focus_)) return Usable(box) && box->HandleInput(input);
  if (!input.IsKey()) return false;  // characters and compositions are only a text box's
  // Keys for a control that is not a text box count as consumed even when there is no usable
  // focus, so they reach nothing else.
  if (Usable(focus_)) {
    UiEvent event{input.kind == InputKind::kKeyDown ? UiEventType::kKeyDown : UiEventType::kKeyUp, Point{},
                  input.code, input.ctrl, input.repeat};
    focus_->DoEvent(event);
  }
  return true;
}

void InputState::MoveFocus(bool backward) {
  // The focus changes only when the tab order gives a next control. Tab always turns on the
  // keyboard cue and leaves the system's setting as it is.
  Control* next = NextInTabOrder(root_, area_, focus_, backward);
  if (next != nullptr) SetFocus(next);
  if (RichEdit* box = AsTextBox(next)) {
    if (EditBackend* backend = box->EnsureBackend()) backend->SelectAll();
  }
  SetCueShown(systemShowsCues_, true);
}

Control* InputState::ControlAt(Point p) const { return root_ != nullptr ? root_->HitTest(p) : nullptr; }

bool InputState::OnPointer(const InputEvent& input) {
  // A control's event may run a nested loop in which the window, and this state with it, goes
  // (a click that asks a question): after it only the text box found beforehand is touched.
  const Point p = input.point;
  // box is found before the control's event, because after that event the window may be gone and
  // only this pointer is used.
  RichEdit* box = nullptr;
  switch (input.kind) {
    case InputKind::kPointerMove: {
      Control* control = ControlAt(p);
      // Leave and enter are sent whenever the control under the pointer changes, including to or
      // from no control.
      if (control != hot_) {
        if (hot_ != nullptr) {
          UiEvent leave{UiEventType::kMouseLeave, p};
          hot_->DoEvent(leave);
        }
        hot_ = control;
        if (hot_ != nullptr) {
          UiEvent enter{UiEventType::kMouseEnter, p};
          hot_->DoEvent(enter);
        }
      }
      // Moves reach the control under the pointer only as enter and leave; the move event itself
      // goes to the captured control alone.
      if (captured_ != nullptr) {
        box = AsTextBox(captured_);
        UiEvent move{UiEventType::kMouseMove, p};
        captured_->DoEvent(move);
      }
      break;
    }
    case InputKind::kPointerDown:
    case InputKind::kPointerDoubleClick: {
      if (Blocked()) return false;  // a question or picker of the window is open
      Control* control = ControlAt(p);
      // A press on no control or on a disabled one is consumed, with no focus change and no
      // capture.
      if (control == nullptr || !control->IsEnabled()) return true;
      SetFocus(control);
      captured_ = control;
      if (host_ != nullptr) host_->CaptureMouse(true);
      box = AsTextBox(control);
      UiEvent down{UiEventType::kButtonDown, p};
      control->DoEvent(down);
      break;
    }
    case InputKind::kPointerUp: {
      // The capture is cleared and released before the release event, since that event may be a
      // click that destroys the window.
      Control* control = captured_;
      captured_ = nullptr;
      if (host_ != nullptr) host_->CaptureMouse(false);
      if (control == nullptr) return true;
      box = AsTextBox(control);
      UiEvent up{UiEventType::kButtonUp, p};
      control->DoEvent(up);  // a click: the window may be gone afterwards
      break;
    }
    default:
      return false;
  }
  // The editor selects with the pointer it was pressed with, to its release.
  if (box != nullptr && Usable(box)) box->HandleInput(input);
  return true;
}

void InputState::OnPointerLeave() {
  // While a control holds the capture, leaving the window keeps it hot, so the pressed control is
  // not told the pointer left. (-1, -1) lies outside the client area.
  if (hot_ != nullptr && captured_ == nullptr) {
    UiEvent leave{UiEventType::kMouseLeave, Point{-1, -1}};
    Control* old = hot_;
    // hot_ is cleared before the event, so a handler that reads Hot() already sees none.
    hot_ = nullptr;
    old->DoEvent(leave);
  }
}

// The host is not asked to release the capture here, since the window has already lost it. The
// release event at (-1, -1) lies outside the client area.
void InputState::OnCaptureLost() {
  if (captured_ == nullptr) return;
  Control* control = captured_;
  captured_ = nullptr;
  UiEvent up{UiEventType::kButtonUp, Point{-1, -1}};
  control->DoEvent(up);
}

PointerShape InputState::ShapeAt(Point p) const {
  // The walk goes from the control under the point up through its parents, and the first text box
  // decides. It gives the text shape only inside its text rectangle; elsewhere the hand or arrow
  // rule applies.
  for (Control* c = ControlAt(p); c != nullptr; c = c->Parent()) {
    if (RichEdit* box = AsTextBox(c)) {
      if (box->TextRect().Contains(p)) return PointerShape::kText;
      break;
    }
  }
  return WantsHandCursorAt(p) ? PointerShape::kHand : PointerShape::kArrow;
}

bool InputState::WantsHandCursorAt(Point p) const {
  Control* control = ControlAt(p);
  return control != nullptr && control->IsEnabled() && control->WantsHandCursor();
}

void InputState::OnWindowFocus(bool gained) {
  if (!gained) OnCaptureLost();
  // Only a text box whose editor already exists is told; no editor is created for this.
  if (RichEdit* box = AsTextBox(focus_); box != nullptr && box->Backend() != nullptr) box->Backend()->SetFocus(gained);
}

void InputState::SetFocus(Control* control) {
  // Setting the same control again sends nothing.
  if (control == focus_) return;
  Control* old = focus_;
  focus_ = control;
  // The old control's flag is cleared and its kill-focus event sent before the new one is flagged,
  // so at most one control is flagged focused. A null control just clears the focus.
  if (old != nullptr) {
    old->SetFocusedFlag(false);
    UiEvent kill{UiEventType::kKillFocus};
    old->DoEvent(kill);
  }
  if (focus_ != nullptr) {
    focus_->SetFocusedFlag(true);
    UiEvent set{UiEventType::kSetFocus};
    focus_->DoEvent(set);
  }
  if (host_ != nullptr) host_->ElementsChanged();
}

bool InputState::Click(Control* control) {
  if (Blocked()) return false;
  // Option and CheckBox derive from Button, so check boxes and options are clicked the same way.
  // Any other control returns false.
  auto* button = dynamic_cast<Button*>(control);
  if (button == nullptr || !Usable(button)) return false;
  SetFocus(button);
  return button->Activate();
}

void InputState::SetSystemShowsCues(bool always) { SetCueShown(always, keyboardShowsCues_); }
void InputState::SetKeyboardCues(bool shown) { SetCueShown(systemShowsCues_, shown); }

void InputState::SetCueShown(bool system, bool keyboard) {
  // The focused control is repainted only when the combined answer of the two flags changes.
  const bool was = FocusCueShown();
  systemShowsCues_ = system;
  keyboardShowsCues_ = keyboard;
  if (FocusCueShown() != was && focus_ != nullptr) focus_->Invalidate();
}

void InputState::ReleaseCapture() {
  captured_ = nullptr;
  if (host_ != nullptr) host_->CaptureMouse(false);
}

// No event is sent to a control being removed. The focus is cleared without a kill-focus event or
// an ElementsChanged call.
void InputState::ControlRemoved(Control* control) {
  if (hot_ == control) hot_ = nullptr;
  if (captured_ == control) ReleaseCapture();
  if (focus_ == control) focus_ = nullptr;
}

void InputState::ControlHidden(Control* control) {
  // The focus is moved first, then the hot and captured controls inside the hidden subtree are let
  // go, each with its leave or release event at a point outside the client area.
  if (focus_ != nullptr && Contains(control, focus_)) MoveFocusToNearest();
  if (hot_ != nullptr && Contains(control, hot_)) {
    Control* old = hot_;
    hot_ = nullptr;
    UiEvent leave{UiEventType::kMouseLeave, Point{-1, -1}};
    old->DoEvent(leave);
  }
  if (captured_ != nullptr && Contains(control, captured_)) {
    Control* old = captured_;
    ReleaseCapture();
    UiEvent up{UiEventType::kButtonUp, Point{-1, -1}};
    old->DoEvent(up);
  }
}

void InputState::ControlDisabled(Control* control) {
  if (focus_ == control) MoveFocusToNearest();
}

// NearestInTabOrder may give no control, which clears the focus through SetFocus.
void InputState::MoveFocusToNearest() { SetFocus(NearestInTabOrder(root_, area_, focus_)); }

}  // namespace kit
