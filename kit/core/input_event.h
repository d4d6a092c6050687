#pragma once
// Input as the kit sees it: one event per key, character, pointer, input-method or timer step,
// made once from the window's message by the platform layer and read by the control tree and
// the editors behind text boxes.
#include <cstdint>

#include "kit/core/geometry.h"

namespace kit {

// Key codes the kit itself decides on (the Win32 virtual-key values).
enum : unsigned { kKeyTab = 0x09 };

enum class InputKind {
  kKeyDown,
  kKeyUp,
  kChar,
  kSystemChar,          // a character typed with Alt held
  kPointerDown,         // the primary button
  kPointerDoubleClick,  // the primary button, pressed again soon after a click
  kPointerMove,
  kPointerUp,
  kCompositionStart,  // an input method starts composing text
  kComposition,       // the composition changed: code holds what changed
  kCompositionEnd,
  kCompositionChar,  // a character the input method gives: code
  kInputMethodNotify,   // code: the input method's command, detail its data
  kInputMethodContext,  // the window's input context is (code != 0) or is not active; detail: what to show
  kTimer,               // code: the timer's id
};

struct InputEvent {
  InputKind kind = InputKind::kKeyDown;
  unsigned code = 0;  // key code, character, timer id or input-method value, by kind
  intptr_t detail = 0;  // the input method's second value
  Point point;          // pointer events: client pixels
  bool ctrl = false;
  bool shift = false;
  bool repeat = false;  // a key-down the keyboard repeats while the key is held
  bool buttonHeld = false;  // pointer moves: the primary button is down

  bool IsKey() const { return kind == InputKind::kKeyDown || kind == InputKind::kKeyUp; }
  bool IsPointer() const {
    return kind == InputKind::kPointerDown || kind == InputKind::kPointerDoubleClick ||
           kind == InputKind::kPointerMove || kind == InputKind::kPointerUp;
  }
  // Keys, characters and the input method's steps: what goes to the focused control.
  bool IsKeyboard() const { return !IsPointer() && kind != InputKind::kTimer; }
};

}  // namespace kit
