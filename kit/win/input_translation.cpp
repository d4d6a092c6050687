// Window messages to the kit's input events and back.
#include "kit/win/input_translation.h"

#include <windowsx.h>

namespace kit {
namespace {

struct KindOfMessage {
  UINT message;
  InputKind kind;
};

// Messages whose parameters the kit carries as they are (code: wParam, detail: lParam).
constexpr KindOfMessage kCarried[] = {
    {WM_KEYDOWN, InputKind::kKeyDown},
    {WM_KEYUP, InputKind::kKeyUp},
    {WM_CHAR, InputKind::kChar},
    {WM_SYSCHAR, InputKind::kSystemChar},
    {WM_IME_STARTCOMPOSITION, InputKind::kCompositionStart},
    {WM_IME_COMPOSITION, InputKind::kComposition},
    {WM_IME_ENDCOMPOSITION, InputKind::kCompositionEnd},
    {WM_IME_CHAR, InputKind::kCompositionChar},
    {WM_IME_NOTIFY, InputKind::kInputMethodNotify},
    {WM_IME_SETCONTEXT, InputKind::kInputMethodContext},
    {WM_TIMER, InputKind::kTimer},
};

constexpr KindOfMessage kPointer[] = {
    {WM_LBUTTONDOWN, InputKind::kPointerDown},
    {WM_LBUTTONDBLCLK, InputKind::kPointerDoubleClick},
    {WM_MOUSEMOVE, InputKind::kPointerMove},
    {WM_LBUTTONUP, InputKind::kPointerUp},
};

// GetKeyState's high bit marks a key as down, so the SHORT is negative; it gives the state when
// the message being handled was queued, not the key's state now.
bool Held(int key) { return ::GetKeyState(key) < 0; }

}  // namespace

// Both tables are searched in order. A message found in neither, such as a right-button message,
// gives nullopt.
std::optional<InputEvent> TranslateInput(UINT message, WPARAM wParam, LPARAM lParam) {
  for (const KindOfMessage& entry : kCarried) {
    if (entry.message != message) continue;
    InputEvent event{entry.kind, static_cast<unsigned>(wParam), static_cast<intptr_t>(lParam)};
    // Timer events leave ctrl and shift as the InputEvent initializer sets them.
    if (entry.kind != InputKind::kTimer) {
      event.ctrl = Held(VK_CONTROL);
      event.shift = Held(VK_SHIFT);
    }
    // Limited to WM_KEYDOWN because bit 30 is always set on WM_KEYUP, so every key-up would
    // otherwise count as a repeat.
    event.repeat = message == WM_KEYDOWN && (lParam & (1 << 30)) != 0;  // the key was already down
    return event;
  }
  for (const KindOfMessage& entry : kPointer) {
    if (entry.message != message) continue;
    InputEvent event{entry.kind};
    // The signed macros keep points left of or above the client area negative, for example under
    // capture.
    event.point = Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    event.ctrl = (wParam & MK_CONTROL) != 0;
    event.shift = (wParam & MK_SHIFT) != 0;
    event.buttonHeld = (wParam & MK_LBUTTON) != 0;
    return event;
  }
  return std::nullopt;
}

WindowMessage MessageFor(const InputEvent& input) {
  for (const KindOfMessage& entry : kCarried) {
    // The ctrl and shift flags of carried kinds are not put back; the original wParam and lParam
    // already hold what the system sent.
    if (entry.kind == input.kind) return WindowMessage{entry.message, input.code, input.detail};
  }
  for (const KindOfMessage& entry : kPointer) {
    if (entry.kind != input.kind) continue;
    // For example, buttonHeld with shift gives MK_LBUTTON | MK_SHIFT, which is 0x0005.
    WPARAM buttons = (input.buttonHeld ? MK_LBUTTON : 0) | (input.ctrl ? MK_CONTROL : 0) | (input.shift ? MK_SHIFT : 0);
    return WindowMessage{entry.message, buttons, MAKELPARAM(input.point.x, input.point.y)};
  }
  // A kind that is in neither table gives message 0 with zero parameters.
  return WindowMessage{};
}

}  // namespace kit
