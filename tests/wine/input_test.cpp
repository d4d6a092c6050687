// Mouse and keys through a real window: hot and pushed looks, activation, check boxes, mouse
// transparency, focus keys, the rich edit's typing and Enter, and the loop's default keys.
#include <gtest/gtest.h>

#include "kit_window_fixture.h"

using namespace kitwine;

namespace {
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    hwnd = Open(window);
    ASSERT_NE(hwnd, nullptr);
  }
  void TearDown() override { CloseAndPump(window); }
  FixtureWindow window{L"paint.xml"};
  HWND hwnd = nullptr;
};
}  // namespace

TEST_F(Input, HotAndPushedImagesThenClickOnRelease) {
  // "btn" at 105,5 30x30: normal green, hot red, pushed blue.
  MoveTo(hwnd, 120, 20);
  EXPECT_EQ(Screenshot(hwnd).At(120, 20), kRed);
  Press(hwnd, 120, 20);
  EXPECT_EQ(Screenshot(hwnd).At(120, 20), kBlue);
  EXPECT_TRUE(window.events.empty());
  // Held and dragged off: not pushed; released outside: no click.
  ::PostMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, At(200, 20));
  Pump(100);
  EXPECT_EQ(Screenshot(hwnd).At(120, 20), kGreen);
  Release(hwnd, 200, 20);
  EXPECT_TRUE(window.events.empty());
  Click(hwnd, 120, 20);
  ASSERT_EQ(window.events.size(), 1u);
  EXPECT_EQ(window.events[0], L"click:btn");
}

TEST_F(Input, MissingHotAndPushedImagesFallBackToNormal) {
  MoveTo(hwnd, 150, 20);
  EXPECT_EQ(Screenshot(hwnd).At(150, 20), kGreen);
  Press(hwnd, 150, 20);
  EXPECT_EQ(Screenshot(hwnd).At(150, 20), kGreen);
  Release(hwnd, 150, 20);
}

TEST_F(Input, CheckBoxClickThenSelectChanged) {
  auto* check = static_cast<kit::CheckBox*>(window.Find(L"check"));
  ASSERT_NE(check, nullptr);
  const kit::Rect& r = check->Pos();
  Click(hwnd, r.left + 5, r.top + 5);
  EXPECT_TRUE(check->IsSelected());
  ASSERT_EQ(window.events.size(), 2u);
  EXPECT_EQ(window.events[0], L"click:check");
  EXPECT_EQ(window.events[1], L"selectchanged:check");
  // Space with the focus activates it again.
  Key(hwnd, VK_SPACE);
  EXPECT_FALSE(check->IsSelected());
  EXPECT_EQ(window.events.size(), 4u);
}

TEST_F(Input, MouseFalsePassesTheClickToTheControlBeneath) {
  const kit::Rect& r = window.Find(L"cover")->Pos();
  Click(hwnd, r.left + 10, r.top + 10);
  ASSERT_EQ(window.events.size(), 1u);
  EXPECT_EQ(window.events[0], L"click:under");
}

TEST_F(Input, DisabledButtonTakesNothing) {
  window.Find(L"btn")->SetEnabled(false);
  Click(hwnd, 120, 20);
  EXPECT_TRUE(window.events.empty());
  // Enter with a focused button activates it; the loop also offers Enter as the default key.
  window.Find(L"btn")->SetEnabled(true);
  window.Manager().SetFocus(window.Find(L"btn"));
  Key(hwnd, VK_RETURN);
  ASSERT_EQ(window.events.size(), 1u);
  EXPECT_EQ(window.events[0], L"click:btn");
  ASSERT_EQ(window.defaultKeys.size(), 1u);
  EXPECT_EQ(window.defaultKeys[0], VK_RETURN);
  Key(hwnd, VK_ESCAPE);
  ASSERT_EQ(window.defaultKeys.size(), 2u);
  EXPECT_EQ(window.defaultKeys[1], VK_ESCAPE);
}

TEST_F(Input, DefaultKeyTakenByTheWindowDoesNotReachTheFocusedControl) {
  window.takeDefaultKeys = true;
  window.Manager().SetFocus(window.Find(L"btn"));
  int keyUps = window.keyUps;
  Key(hwnd, VK_RETURN);
  EXPECT_EQ(window.defaultKeys, (std::vector<int>{VK_RETURN}));
  EXPECT_TRUE(window.events.empty()) << "the focused button was activated as well";
  EXPECT_EQ(window.keyUps, keyUps + 1) << "the key release still reaches the window";

  auto* edit = static_cast<kit::RichEdit*>(window.Find(L"edit"));
  const kit::Rect& r = edit->Pos();
  Click(hwnd, r.left + 20, r.top + 10);
  window.events.clear();
  Key(hwnd, VK_RETURN);
  EXPECT_TRUE(window.events.empty()) << "the path box saw the key";
  window.takeDefaultKeys = false;  // other keys are never offered
  Key(hwnd, 'A');
  EXPECT_EQ(edit->GetText(), L"a");
}

// Whatever the window's code throws is caught where the system or the loop called it, reported,
// and the window closes: from a notification (window procedure), the default key (loop), and
// the rich edit's change notification (inside the text services).
TEST(InputGuard, ThrowInTheWindowsCodeClosesTheWindow) {
  enum Entry { kClick, kDefaultKey, kTyping };
  for (Entry entry : {kClick, kDefaultKey, kTyping}) {
    SCOPED_TRACE(entry);
    FixtureWindow window{L"paint.xml"};
    HWND hwnd = Open(window);
    ASSERT_NE(hwnd, nullptr);
    if (entry == kTyping) Click(hwnd, window.Find(L"edit")->Pos().left + 20, window.Find(L"edit")->Pos().top + 10);
    window.throwInHandlers = true;
    if (entry == kClick) Click(hwnd, 120, 20);
    if (entry == kDefaultKey) Key(hwnd, VK_ESCAPE);
    if (entry == kTyping) Key(hwnd, 'A');
    Pump(100);
    EXPECT_FALSE(::IsWindow(hwnd)) << "the window stayed open";
    EXPECT_EQ(window.exceptions, (std::vector<HRESULT>{entry == kDefaultKey ? E_OUTOFMEMORY : E_UNEXPECTED}));
    CloseAndPump(window);
  }
}

TEST(InputGuard, ThrowDuringCreationFailsTheCreation) {
  FixtureWindow window{L"paint.xml"};
  window.throwInHandlers = true;
  EXPECT_EQ(Open(window), nullptr);
  EXPECT_EQ(window.Hwnd(), nullptr);
  EXPECT_EQ(window.exceptions, (std::vector<HRESULT>{E_UNEXPECTED}));
}

TEST_F(Input, RichEditTypingSendsTextChangedAndEnterIsTheWindows) {
  auto* edit = static_cast<kit::RichEdit*>(window.Find(L"edit"));
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(edit->Backend(), nullptr);
  const kit::Rect& r = edit->Pos();
  Click(hwnd, r.left + 20, r.top + 10);
  EXPECT_EQ(window.Manager().Focus(), edit);
  window.events.clear();
  int keyUps = window.keyUps;
  POINT caretBefore{-1, -1};
  ASSERT_TRUE(::GetCaretPos(&caretBefore));
  Key(hwnd, 'A');
  Key(hwnd, 'B');
  EXPECT_EQ(edit->GetText(), L"ab");
  // The system caret, which readers and magnifiers follow, moves with the typing.
  POINT caret{-1, -1};
  ASSERT_TRUE(::GetCaretPos(&caret));
  EXPECT_GT(caret.x, caretBefore.x);
  EXPECT_TRUE(r.Contains(kit::Point{caret.x, caret.y}));
  EXPECT_EQ(window.events, (std::vector<std::wstring>{L"textchanged:edit", L"textchanged:edit"}));
  EXPECT_EQ(window.keyUps, keyUps + 2);  // keys pass through the top-level window
  window.events.clear();
  // The single-line box refuses the line break: Enter is offered to the window alone.
  Key(hwnd, VK_RETURN);
  EXPECT_EQ(edit->GetText(), L"ab");
  EXPECT_TRUE(window.events.empty());
  EXPECT_EQ(window.defaultKeys, (std::vector<int>{VK_RETURN}));
  // Code setting the text notifies too.
  window.events.clear();
  edit->SetText(L"C:\\x");
  EXPECT_EQ(edit->GetText(), L"C:\\x");
  EXPECT_EQ(window.events, (std::vector<std::wstring>{L"textchanged:edit"}));
  // The typed text is painted: dark pixels inside the edit.
  Pump(100);
  Screenshot shot(hwnd);
  int dark = 0;
  for (int y = r.top + 3; y < r.bottom - 3; ++y)
    for (int x = r.left + 3; x < r.left + 60; ++x)
      if ((shot.At(x, y) & 0xFF) < 0x60) ++dark;
  EXPECT_GT(dark, 5);
}

TEST_F(Input, TabLeavesTheRichEditWithoutATabAndShowsTheFocusCue) {
  // Tab order of paint.xml: btn, btn_missing, check, under, edit.
  auto* edit = static_cast<kit::RichEdit*>(window.Find(L"edit"));
  ASSERT_NE(edit, nullptr);
  const kit::Rect& r = edit->Pos();
  Click(hwnd, r.left + 10, r.top + 10);
  Key(hwnd, 'A');
  // The cue's outer ring lies three pixels inside the focused 30-pixel button: pixels of that
  // row of its green face that are no longer green.
  auto cuePixels = [this] {
    Screenshot shot(hwnd);
    int changed = 0;
    for (int x = 108; x < 132; ++x) changed += shot.At(x, 8) != kGreen;
    return changed;
  };
  EXPECT_EQ(cuePixels(), 0);
  Key(hwnd, VK_TAB);  // wraps from the last stop to the first
  EXPECT_EQ(window.Manager().Focus(), window.Find(L"btn"));
  EXPECT_EQ(edit->GetText(), L"a") << "Tab inserts nothing";
  EXPECT_GT(cuePixels(), 5);
  Key(hwnd, VK_TAB);
  EXPECT_EQ(window.Manager().Focus(), window.Find(L"btn_missing"));
  EXPECT_EQ(cuePixels(), 0);
  Key(hwnd, VK_TAB);
  Key(hwnd, VK_TAB);
  Key(hwnd, VK_TAB);
  EXPECT_EQ(window.Manager().Focus(), edit);
  Key(hwnd, 'B');
  EXPECT_EQ(edit->GetText(), L"b") << "Tab in selects the text, and the editor's typing replaces it";
  // Shift+Tab goes back, also out of the editor.
  BYTE keys[256] = {};
  ::GetKeyboardState(keys);
  keys[VK_SHIFT] = 0x80;
  ::SetKeyboardState(keys);
  Key(hwnd, VK_TAB);
  EXPECT_EQ(window.Manager().Focus(), window.Find(L"under"));
  Key(hwnd, VK_TAB);
  EXPECT_EQ(window.Manager().Focus(), window.Find(L"check"));
  keys[VK_SHIFT] = 0;
  ::SetKeyboardState(keys);
  EXPECT_EQ(edit->GetText(), L"b");
}

TEST_F(Input, HandCursorOverButtons) {
  MoveTo(hwnd, 120, 20);
  POINT pt{120, 20};
  ::ClientToScreen(hwnd, &pt);
  ::SendMessageW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_HAND));
  MoveTo(hwnd, 200, 120);
  ::SendMessageW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_ARROW));
  // Over a text box's text, the I-beam.
  const kit::Rect text = static_cast<kit::RichEdit*>(window.Find(L"edit"))->TextRect();
  MoveTo(hwnd, text.left + 5, text.top + 5);
  ::SendMessageW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_IBEAM));
}
