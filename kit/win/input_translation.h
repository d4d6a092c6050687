#pragma once
// The one translation between window messages and the kit's input events: messages of keys,
// characters, the pointer, the input method and the editors' timers become InputEvents, and
// the editor behind a text box turns them back into the messages the text services read.
#include <windows.h>

#include <optional>

#include "kit/core/input_event.h"

namespace kit {

// The kit's event for a message, or nothing for messages that are not input.
std::optional<InputEvent> TranslateInput(UINT message, WPARAM wParam, LPARAM lParam);

// A window message with its parameters.
struct WindowMessage {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

// The message an event was made from (its parameters as the system gave them, or made again
// from the event: a pointer's buttons and position).
WindowMessage MessageFor(const InputEvent& input);

}  // namespace kit
