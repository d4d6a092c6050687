#pragma once
// The input and focus state of one window's controls, and the rules that route input to them:
// the control under the pointer (hot), the pressed one holding the capture, the focus and
// whether its cue shows, where Tab moves it, who answers Enter and Escape, which control
// receives a key, and the depth of the window's own questions, during which nothing acts.
#include "kit/core/geometry.h"
#include "kit/core/input_event.h"

namespace kit {

class Control;
class ControlTreeHost;

// The window's answer to Enter and Escape (its default response), offered before any control.
class DefaultKeyResponder {
 public:
  virtual ~DefaultKeyResponder() = default;
  // True when the key acted here; it then goes no further.
  virtual bool OnDefaultKey(unsigned key) = 0;
};

// The pointer's look over a point of the window.
enum class PointerShape { kArrow, kHand, kText };

class InputState {
 public:
  InputState() = default;
  InputState(const InputState&) = delete;
  InputState& operator=(const InputState&) = delete;

  // Where the controls are: the root, the client area the tab order lies in, the window.
  void SetRoot(Control* root) { root_ = root; }
  void SetArea(const Rect& area) { area_ = area; }
  void SetHost(ControlTreeHost* host) { host_ = host; }
  // The controls are going: no pointer to them is kept.
  void Forget() { hot_ = captured_ = focus_ = nullptr; }

  // Keys. The message loop offers each key-down here before it is dispatched: Enter and Escape
  // (not the repeats of a held key) go to the window's default response first. True takes the
  // key: it acted there, or the window waits on a question of its own and nothing acts.
  bool PreviewKeyDown(const InputEvent& key, DefaultKeyResponder& responder);
  // A key, character or input-method step once dispatched. Tab and Shift+Tab move the focus and
  // their character is dropped; Enter goes to the focused control when that takes it (a button,
  // a link, a text box that wants the line break) and is dropped otherwise, with its character;
  // everything else goes to the focused control. True when consumed.
  bool OnKeyboard(const InputEvent& input);
  // Whether Enter (with Ctrl when ctrl) now belongs to the focused control rather than to the
  // window's default response.
  bool FocusTakesEnter(bool ctrl = false) const;
  // Tab (backward: Shift+Tab): the focus moves along the tab order, and the focus cue is shown
  // from then on. A text box reached so holds its whole text selected, so typing replaces it.
  void MoveFocus(bool backward);

  // The pointer, in client pixels. A press focuses and captures the control under it; moves and
  // the release go to the captured control (a text box's editor sees them too). False when the
  // window waits on a question of its own and the press did nothing.
  bool OnPointer(const InputEvent& input);
  void OnPointerLeave();
  // The window lost the capture or the focus: the pressed control is let go.
  void OnCaptureLost();
  PointerShape ShapeAt(Point p) const;
  bool WantsHandCursorAt(Point p) const;
  // The window gained or lost the keyboard focus: the focused text box's editor follows.
  void OnWindowFocus(bool gained);

  void SetFocus(Control* control);
  Control* Focus() const { return focus_; }
  Control* Hot() const { return hot_; }
  Control* Captured() const { return captured_; }
  // The same path as a click on a button or check box: it takes the focus and is activated (a
  // "click" notification; a check box toggles). False when it is not shown or not enabled.
  bool Click(Control* control);

  // Focused controls show the focus cue where the system always shows keyboard cues, and once
  // the keyboard has been used (Tab, or the system asking after Alt) until the system hides them.
  bool FocusCueShown() const { return systemShowsCues_ || keyboardShowsCues_; }
  void SetSystemShowsCues(bool always);
  void SetKeyboardCues(bool shown);

  // While the window waits on a question or picker of its own, nested in one of its steps,
  // nothing in it may act: no key, click or default action. Calls nest. (No scope object: the
  // nested loop may destroy the window, and the tree with it, before the wait ends.)
  void BeginModal() { ++modalDepth_; }
  void EndModal() {
    if (modalDepth_ > 0) --modalDepth_;
  }
  bool Blocked() const { return modalDepth_ > 0; }

  // Bookkeeping the controls ask for. A focused control that is hidden or disabled hands the
  // focus to the nearest control that can take it.
  void ControlRemoved(Control* control);
  void ControlHidden(Control* control);
  void ControlDisabled(Control* control);

 private:
  Control* ControlAt(Point p) const;
  void ReleaseCapture();
  void SetCueShown(bool system, bool keyboard);
  // The focus leaves a control that can no longer hold it (see NearestInTabOrder).
  void MoveFocusToNearest();
  // Delivers a key event to the focused control, when it is shown and enabled.
  bool ToFocus(const InputEvent& input);

  Control* root_ = nullptr;
  Rect area_;
  ControlTreeHost* host_ = nullptr;
  Control* hot_ = nullptr;
  Control* captured_ = nullptr;
  Control* focus_ = nullptr;
  bool systemShowsCues_ = false;
  bool keyboardShowsCues_ = false;
  // The character the keyboard makes of a key-down the kit consumed (Tab, a refused Enter).
  unsigned dropChar_ = 0;
  int modalDepth_ = 0;
};

}  // namespace kit
