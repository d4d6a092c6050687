// The input rules of a window's controls as tables: who answers Enter, where Tab moves the
// focus and what becomes of its character, when the focus cue shows, and where the pointer's
// press, moves and release go while a control holds the capture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fakes/test_window.h"
#include "kit/core/ui/label.h"
#include "kit/core/ui/rich_edit.h"

namespace {

using kit::InputEvent;
using kit::InputKind;

// ok (a button), check (a check box), line (a single-line box refusing Enter), lines (a box of
// several lines), off (a disabled button); 20 pixels each, lines 40.
const wchar_t kLayout[] =
    L"<W><VerticalLayout><Button name=\"ok\" height=\"20\"/><Option name=\"check\" height=\"20\"/>"
    L"<RichEdit name=\"line\" height=\"20\" multiline=\"false\" wantreturn=\"false\" wantctrlreturn=\"false\"/>"
    L"<RichEdit name=\"lines\" height=\"40\"/><Button name=\"off\" height=\"20\" enabled=\"false\"/>"
    L"</VerticalLayout></W>";

class Responder : public kit::DefaultKeyResponder {
 public:
  bool OnDefaultKey(unsigned key) override {
    keys.push_back(key);
    return takes;
  }
  bool takes = false;
  std::vector<unsigned> keys;
};

struct Window : fakes::TestWindow {
  Window() {
    Load(kLayout, kit::Size{100, 140});
    fakes::RecordingCanvas canvas;
    pm.Paint(canvas, kit::Rect{0, 0, 100, 140});  // every box gets its editor
  }
  kit::InputState& input() { return pm.Input(); }
  fakes::FakeEditBackend* Editor(const wchar_t* name) {
    return static_cast<fakes::FakeEditBackend*>(static_cast<kit::RichEdit*>(Find(name))->Backend());
  }
  std::wstring FocusName() { return pm.Focus() != nullptr ? pm.Focus()->Name() : L"(none)"; }
  // A key press as the loop delivers it: offered before dispatch, then dispatched unless taken,
  // with the character the keyboard makes of it.
  void Press(unsigned key, Responder& responder, bool ctrl = false, bool shift = false, wchar_t typed = 0) {
    InputEvent down{InputKind::kKeyDown, key};
    down.ctrl = ctrl;
    down.shift = shift;
    if (input().PreviewKeyDown(down, responder)) return;
    input().OnKeyboard(down);
    if (typed != 0) input().OnKeyboard(InputEvent{InputKind::kChar, static_cast<unsigned>(typed)});
    input().OnKeyboard(InputEvent{InputKind::kKeyUp, key});
  }
  InputEvent Pointer(InputKind kind, int x, int y) {
    InputEvent event{kind};
    event.point = kit::Point{x, y};
    return event;
  }
};

TEST(EnterRule, TheWindowFirstThenTheFocusedControlWhenItTakesEnterElseNowhere) {
  struct Case {
    const wchar_t* focus;
    bool ctrl;
    bool takes;  // the focused control takes Enter: a button, a box that wants the line break
  } cases[] = {
      {L"ok", false, true},     {L"check", false, false}, {L"line", false, false}, {L"line", true, false},
      {L"lines", false, true},  {L"lines", true, true},   {L"off", false, false},  {nullptr, false, false},
  };
  for (const Case& c : cases) {
    for (bool windowTakes : {false, true}) {
      SCOPED_TRACE(testing::Message() << (c.focus ? kit::WideToUtf8(c.focus) : "nothing") << (c.ctrl ? " Ctrl" : "")
                                      << (windowTakes ? ", the window takes it" : ""));
      Window w;
      w.pm.SetFocus(c.focus ? w.Find(c.focus) : nullptr);
      EXPECT_EQ(w.input().FocusTakesEnter(c.ctrl), c.takes);
      w.recorder.events.clear();
      Responder window;
      window.takes = windowTakes;
      const std::wstring linesText = w.Editor(L"lines")->text;
      w.Press(kit::kKeyReturn, window, c.ctrl, false, c.ctrl ? L'\n' : L'\r');
      EXPECT_EQ(window.keys, std::vector<unsigned>{kit::kKeyReturn}) << "always offered to the window first";
      const bool clicked = !w.recorder.events.empty() && w.recorder.events[0].type == L"click";
      const bool typed = w.Editor(L"lines")->text != linesText;
      EXPECT_EQ(clicked || typed, c.takes && !windowTakes) << "the control acted";
      for (InputKind seen : w.Editor(L"line")->inputs)  // its release alone, as any key's
        EXPECT_EQ(seen, InputKind::kKeyUp) << "a box that refuses Enter sees neither the key nor its character";
      EXPECT_FALSE(static_cast<kit::Option*>(w.Find(L"check"))->IsSelected()) << "Enter toggled the check box";
    }
  }
}

TEST(EnterRule, HeldKeysAndQuestionsOpen) {
  Window w;
  w.pm.SetFocus(w.Find(L"ok"));
  Responder window;
  InputEvent repeat{InputKind::kKeyDown, kit::kKeyReturn};
  repeat.repeat = true;
  EXPECT_FALSE(w.input().PreviewKeyDown(repeat, window));
  EXPECT_TRUE(window.keys.empty()) << "a held key is offered once, not on every repeat";
  // Escape is offered too; left by the window, it goes on to the focused control.
  w.Press(kit::kKeyEscape, window);
  EXPECT_EQ(window.keys, std::vector<unsigned>{kit::kKeyEscape});
  // Other keys are the focused control's alone.
  w.Press(kit::kKeySpace, window);
  EXPECT_EQ(window.keys.size(), 1u);
  EXPECT_EQ(w.recorder.Types(), std::vector<std::wstring>{L"click"});
  // While the window waits on a question of its own, the key is taken and nothing acts.
  w.recorder.events.clear();
  w.pm.BeginModal();
  EXPECT_TRUE(w.input().PreviewKeyDown(InputEvent{InputKind::kKeyDown, kit::kKeyReturn}, window));
  EXPECT_TRUE(w.input().OnKeyboard(InputEvent{InputKind::kKeyDown, kit::kKeyReturn}));
  EXPECT_EQ(window.keys.size(), 1u);
  EXPECT_TRUE(w.recorder.events.empty());
  w.pm.EndModal();
}

TEST(TabRule, MovesAlongTheOrderDropsItsCharacterAndShowsTheCue) {
  struct Step {
    bool shift;
    bool ctrl;
    const wchar_t* focus;  // afterwards
  } steps[] = {
      {false, false, L"ok"},    {false, false, L"check"}, {false, false, L"line"}, {false, false, L"lines"},
      {false, false, L"ok"},    {true, false, L"lines"},  {true, false, L"line"},
      {false, true, L"line"},  // Ctrl+Tab is the box's own key
  };
  Window w;
  Responder window;
  EXPECT_FALSE(w.pm.FocusCueShown());
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << (s.ctrl ? "Ctrl+" : "") << (s.shift ? "Shift+" : "") << "Tab to "
                                    << kit::WideToUtf8(s.focus));
    w.Editor(L"line")->inputs.clear();
    w.Press(kit::kKeyTab, window, s.ctrl, s.shift, s.ctrl ? 0 : L'\t');
    EXPECT_EQ(w.FocusName(), s.focus);
    EXPECT_TRUE(w.pm.FocusCueShown());
    EXPECT_EQ(w.Editor(L"line")->text.find(L'\t'), std::wstring::npos) << "the Tab character is typed nowhere";
    if (s.ctrl) EXPECT_FALSE(w.Editor(L"line")->inputs.empty()) << "Ctrl+Tab reaches the box";
  }
  EXPECT_TRUE(window.keys.empty()) << "Tab is never the window's default response";
  // A box reached by Tab holds its whole text selected, so typing replaces it.
  w.Editor(L"line")->text = L"old";
  w.Press(kit::kKeyTab, window);
  w.Press(kit::kKeyTab, window, false, true);
  ASSERT_EQ(w.FocusName(), L"line");
  w.input().OnKeyboard(InputEvent{InputKind::kChar, L'n'});
  EXPECT_EQ(w.Editor(L"line")->text, L"n");
}

TEST(FocusCue, TheSystemSettingAndTheKeyboard) {
  struct Case {
    bool systemAlways;
    int keyboard;  // -1 the system hides cues, 0 nothing, 1 the system shows them (after Alt), 2 Tab
    bool shown;
  } cases[] = {
      {false, 0, false}, {true, 0, true}, {false, 1, true}, {false, 2, true},
      {true, -1, true},  {false, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "system " << c.systemAlways << ", keyboard " << c.keyboard);
    Window w;
    w.pm.SetFocus(w.Find(L"ok"));
    w.input().SetSystemShowsCues(c.systemAlways);
    if (c.keyboard == 1 || c.keyboard == -1) w.input().SetKeyboardCues(c.keyboard == 1);
    if (c.keyboard == 2) w.input().MoveFocus(false);
    EXPECT_EQ(w.pm.FocusCueShown(), c.shown);
  }
  // Once shown by the keyboard, the system's hiding takes the cue away again, and the focused
  // control is repainted each time.
  Window w;
  w.pm.SetFocus(w.Find(L"ok"));
  w.host.invalidated.clear();
  w.input().SetKeyboardCues(true);
  EXPECT_FALSE(w.host.invalidated.empty());
  w.input().SetKeyboardCues(false);
  EXPECT_FALSE(w.pm.FocusCueShown());
}

TEST(Capture, PressMovesAndReleaseGoToThePressedControl) {
  struct Case {
    const char* what;
    kit::Point press, release;
    bool captureLost;  // the window lost the capture before the release
    bool clicked;
  } cases[] = {
      {"press and release on the button", {50, 10}, {50, 12}, false, true},
      {"released elsewhere", {50, 10}, {50, 70}, false, false},
      {"capture lost", {50, 10}, {50, 10}, true, false},
      {"pressed on the disabled button", {50, 110}, {50, 110}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Window w;
    w.recorder.events.clear();
    w.input().OnPointer(w.Pointer(InputKind::kPointerDown, c.press.x, c.press.y));
    EXPECT_EQ(w.host.captured, c.press.y < 100);
    w.input().OnPointer(w.Pointer(InputKind::kPointerMove, c.release.x, c.release.y));
    if (c.captureLost) w.input().OnCaptureLost();
    w.input().OnPointer(w.Pointer(InputKind::kPointerUp, c.release.x, c.release.y));
    EXPECT_FALSE(w.host.captured);
    EXPECT_EQ(w.pm.Captured(), nullptr);
    EXPECT_EQ(!w.recorder.events.empty() && w.recorder.events.back().type == L"click", c.clicked);
  }
  // A text box's editor sees the press, the moves while it holds the capture, and the release;
  // other boxes see nothing of it.
  Window w;
  auto* lines = w.Editor(L"lines");
  lines->inputs.clear();
  w.input().OnPointer(w.Pointer(InputKind::kPointerMove, 50, 70));
  EXPECT_TRUE(lines->inputs.empty()) << "a move without a press is the window's";
  w.input().OnPointer(w.Pointer(InputKind::kPointerDown, 50, 70));
  w.input().OnPointer(w.Pointer(InputKind::kPointerMove, 50, 10));
  w.input().OnPointer(w.Pointer(InputKind::kPointerUp, 50, 10));
  EXPECT_EQ(lines->inputs, (std::vector<InputKind>{InputKind::kPointerDown, InputKind::kPointerMove,
                                                   InputKind::kPointerUp}));
  EXPECT_EQ(w.FocusName(), L"lines");
  EXPECT_TRUE(w.Editor(L"line")->inputs.empty());
  // While a question is open a press does nothing.
  w.pm.BeginModal();
  EXPECT_FALSE(w.input().OnPointer(w.Pointer(InputKind::kPointerDown, 50, 10)));
  EXPECT_EQ(w.FocusName(), L"lines");
  EXPECT_FALSE(w.host.captured);
}

// A click may end the window inside the control's event (a question whose nested loop closes
// it): the rules touch nothing of the gone tree afterwards (run under a memory checker to see).
TEST(Capture, AClickThatEndsTheWindow) {
  struct Ender : kit::INotifyListener {
    std::unique_ptr<Window> window = std::make_unique<Window>();
    void Notify(kit::Notification& msg) override {
      if (msg.type == L"click") window.reset();
    }
  } ender;
  kit::InputState& input = ender.window->input();
  ender.window->pm.AddNotifier(&ender);
  input.OnPointer(ender.window->Pointer(InputKind::kPointerDown, 50, 10));
  EXPECT_TRUE(input.OnPointer(ender.window->Pointer(InputKind::kPointerUp, 50, 10)));
  EXPECT_EQ(ender.window, nullptr) << "the click was not delivered";
}

TEST(PointerShape, TextHandOrArrow) {
  Window w;
  EXPECT_EQ(w.input().ShapeAt({50, 70}), kit::PointerShape::kText);
  EXPECT_EQ(w.input().ShapeAt({50, 10}), kit::PointerShape::kHand);
  EXPECT_EQ(w.input().ShapeAt({50, 110}), kit::PointerShape::kArrow) << "a disabled button";
  EXPECT_EQ(w.input().ShapeAt({50, 130}), kit::PointerShape::kArrow);
}

}  // namespace
