// The rich-edit backend on the system's windowless text services, in a real window.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "kit/win/dib.h"
#include "kit/win/gdi_canvas.h"
#include "kit/win/input_translation.h"
#include "kit/win/rich_edit_backend.h"

namespace kit {
namespace {

// Counts text-change notifications and keeps every rectangle the backend asks to repaint, so tests
// can check both how often edits are reported and where repainting lands.
class RecordingClient : public EditBackendClient {
 public:
  void OnEditTextChanged() override { ++changes; }
  void OnEditInvalidate(const Rect& rect) override { invalidated.push_back(rect); }
  int changes = 0;
  std::vector<Rect> invalidated;
};

// The window hands the editor's timers to the backend, as the window base does.
LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Timer messages go to the backend whose pointer SetUp stored in GWLP_USERDATA; once TearDown
  // clears that slot, timers fall through to DefWindowProcW. The proc returns 0 only when the
  // backend takes the timer.
  if (message == WM_TIMER) {
    auto* backend = reinterpret_cast<EditBackend*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (backend != nullptr && backend->HandleInput(*TranslateInput(message, wParam, lParam))) return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

const wchar_t* HostClass() {
  // The static lambda registers the class once per process, and every later call returns the same
  // name.
  static const wchar_t* name = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"RichEditTestHost";
    RegisterClassW(&wc);
    return wc.lpszClassName;
  }();
  return name;
}

class RichEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The 240x80 popup is never shown, and kEditRect (20,20 to 220,50) lies wholly inside it, so
    // paint and hit tests can tell inside from outside.
    window_ = CreateWindowExW(0, HostClass(), L"edit host", WS_POPUP, 0, 0, 240, 80, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window_, nullptr);
    edit_ = CreateRichEditBackend(window_, &client_);
    ASSERT_NE(edit_, nullptr);
    // The pointer is stored before any test runs, so editor timers reaching HostProc find the
    // backend.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(edit_.get()));
    edit_->SetRect(kEditRect);
  }
  void TearDown() override {
    // The slot is cleared before the backend is destroyed, so a late WM_TIMER cannot reach a freed
    // object.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    edit_.reset();
    DestroyWindow(window_);
  }

  // The default 32767 is the limit that LengthIsLimited expects for text set without an explicit
  // length.
  void SingleLine(int maxLength = 32767) {
    EditOptions options;
    options.multiline = false;
    options.autoHScroll = true;
    options.maxLength = maxLength;
    edit_->SetOptions(options);
  }
  // The message as the window base hands it on: translated once into the kit's event.
  bool Send(unsigned message, uintptr_t wParam, intptr_t lParam = 0) {
    // A message that TranslateInput does not map returns false without reaching the backend.
    const std::optional<InputEvent> input = TranslateInput(message, wParam, lParam);
    return input && edit_->HandleInput(*input);
  }
  void Type(const std::wstring& text) {
    // lParam 1 gives a repeat count of one for each character.
    for (wchar_t c : text) Send(WM_CHAR, c, 1);
  }
  void Key(UINT vk) {
    Send(WM_KEYDOWN, vk, 1);
    // 0xC0000001 is a key-up lParam: repeat count 1, with the previous-state and transition bits
    // set.
    Send(WM_KEYUP, vk, 0xC0000001);
  }

  const Rect kEditRect{20, 20, 220, 50};
  HWND window_ = nullptr;
  RecordingClient client_;
  std::unique_ptr<EditBackend> edit_;
};

TEST_F(RichEditTest, SetTextRoundTripsAndNotifiesOnce) {
  // The cases cover a path with non-ASCII text, an empty string and markup-like characters; each
  // must read back unchanged and cost exactly one notification.
  const std::wstring cases[] = {L"C:\\Program Files\\Tessaly 浏览器", L"", L"a&b <c> \"d\"", L"D:\\"};
  SingleLine();
  for (const std::wstring& text : cases) {
    const int before = client_.changes;
    edit_->SetText(text);
    EXPECT_EQ(edit_->GetText(), text);
    EXPECT_EQ(client_.changes, before + 1) << "one \"textchanged\" per SetText";
  }
}

TEST_F(RichEditTest, TypedCharactersAndDeletionsNotify) {
  SingleLine();
  edit_->SetFocus(true);
  edit_->SetText(L"C:\\");
  const int afterSet = client_.changes;
  // Only the key-down is sent; it moves the caret to the end, so the typed text is appended.
  Send(WM_KEYDOWN, VK_END, 1);
  Type(L"Tess");
  EXPECT_EQ(edit_->GetText(), L"C:\\Tess");
  // Each typed character notifies once, so the four letters add 4.
  EXPECT_EQ(client_.changes, afterSet + 4);
  Key(VK_BACK);
  EXPECT_EQ(edit_->GetText(), L"C:\\Tes");
  EXPECT_EQ(client_.changes, afterSet + 5);
  Key(VK_HOME);
  Key(VK_DELETE);
  // Home puts the caret before 'C', and Delete removes it, leaving ":\Tes".
  EXPECT_EQ(edit_->GetText(), L":\\Tes");
  EXPECT_EQ(client_.changes, afterSet + 6);
  // Moving the caret changes nothing.
  Key(VK_RIGHT);
  Key(VK_END);
  EXPECT_EQ(client_.changes, afterSet + 6);
  // Typing repaints part of the edit area, never outside it.
  ASSERT_FALSE(client_.invalidated.empty());
  for (const Rect& r : client_.invalidated) {
    // An intersection equal to r means r lies entirely inside the edit rect.
    EXPECT_EQ(r.Intersect(kEditRect), r) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
}

TEST_F(RichEditTest, SingleLineTakesNoLineBreak) {
  SingleLine();
  edit_->SetFocus(true);
  Type(L"ab");
  const int before = client_.changes;
  Key(VK_RETURN);
  // The Enter key, a carriage return and a line feed must all be swallowed without a notification.
  Send(WM_CHAR, L'\r', 1);
  Send(WM_CHAR, L'\n', 1);  // Ctrl+Enter
  EXPECT_EQ(edit_->GetText(), L"ab");
  EXPECT_EQ(client_.changes, before);
  // After the refused breaks, ordinary typing still works.
  Type(L"c");
  EXPECT_EQ(edit_->GetText(), L"abc");
}

TEST_F(RichEditTest, MultiLineTakesEnter) {
  // Without SingleLine, the backend keeps its multi-line default.
  edit_->SetFocus(true);  // multi-line by default
  Type(L"ab");
  Key(VK_RETURN);
  Type(L"c");
  const std::wstring text = edit_->GetText();
  // Only the presence of a carriage return is checked, not the exact form of the break.
  EXPECT_NE(text.find(L'\r'), std::wstring::npos);
  EXPECT_EQ(text.substr(0, 2), L"ab");
  EXPECT_EQ(text.back(), L'c');
}

TEST_F(RichEditTest, LengthIsLimited) {
  SingleLine();
  // 40000 characters are cut to the 32767 limit by SetText.
  edit_->SetText(std::wstring(40000, L'x'));
  EXPECT_EQ(edit_->GetText().size(), 32767u);
  edit_->SetText(std::wstring(32767, L'y'));
  edit_->SetFocus(true);
  Send(WM_KEYDOWN, VK_END, 1);
  // A character typed at the limit is dropped.
  Type(L"z");
  EXPECT_EQ(edit_->GetText(), std::wstring(32767, L'y'));

  // With the limit lowered to 5, typing seven letters keeps only the first five.
  SingleLine(5);
  edit_->SetText(L"");
  Type(L"abcdefg");
  EXPECT_EQ(edit_->GetText(), L"abcde");
}

TEST_F(RichEditTest, ClickPlacesTheCaret) {
  SingleLine();
  edit_->SetFocus(true);
  edit_->SetText(L"abcd");
  Send(WM_KEYDOWN, VK_END, 1);
  // One pixel inside the left edge and 10 pixels down the 30-pixel box lands before the first
  // character, so the 'x' goes in at the start even though the caret was at the end.
  const LPARAM atStart = MAKELPARAM(kEditRect.left + 1, kEditRect.top + 10);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, atStart);
  Send(WM_LBUTTONUP, 0, atStart);
  Type(L"x");
  EXPECT_EQ(edit_->GetText(), L"xabcd");
}

TEST_F(RichEditTest, FocusShowsTheCaretInTheEditRect) {
  // The system caret belongs to the focused window, and GetCaretPos reports it in the host's
  // client coordinates.
  SetFocus(window_);
  SingleLine();
  edit_->SetText(L"abc");
  edit_->SetFocus(true);
  POINT caret{-1, -1};
  ASSERT_TRUE(GetCaretPos(&caret));
  EXPECT_GE(caret.x, kEditRect.left);
  EXPECT_LT(caret.x, kEditRect.right);
  EXPECT_GE(caret.y, kEditRect.top);
  EXPECT_LT(caret.y, kEditRect.bottom);
}

TEST_F(RichEditTest, TheSystemCaretFollowsTypingAndGoesWithTheFocus) {
  SetFocus(window_);
  SingleLine();
  edit_->SetFocus(true);
  POINT start{-1, -1};
  ASSERT_TRUE(GetCaretPos(&start));
  Type(L"WWW");
  POINT typed{-1, -1};
  ASSERT_TRUE(GetCaretPos(&typed));
  // Three W's at the default font are expected to span more than 10 pixels.
  EXPECT_GT(typed.x, start.x + 10) << "three wide letters move the caret right";
  EXPECT_EQ(typed.y, start.y);
  Key(VK_HOME);
  POINT home{-1, -1};
  ASSERT_TRUE(GetCaretPos(&home));
  // Home must return the caret to the exact x it had in the empty field.
  EXPECT_EQ(home.x, start.x);
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &info));
  EXPECT_EQ(info.hwndCaret, window_) << "the caret lies on the host window, where readers look for it";
  edit_->SetFocus(false);
  ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &info));
  EXPECT_EQ(info.hwndCaret, nullptr) << "the caret goes with the focus";
}

TEST_F(RichEditTest, PaintDrawsTheTextInsideTheRect) {
  SingleLine();
  EditOptions options;
  options.multiline = false;
  options.textColor = 0xFF0000C0;  // dark blue
  options.font = FontDesc{false, L"微软雅黑", 16};
  edit_->SetOptions(options);
  // Forty W's at 16 pixels overflow the 200-pixel-wide box, which tests clipping at its right
  // edge.
  edit_->SetText(L"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
  BackBuffer buffer;
  ASSERT_TRUE(buffer.Resize(240, 80));
  FontCache fonts;
  GdiCanvas canvas(buffer.DC(), fonts);
  canvas.FillRect(Rect{0, 0, 240, 80}, 0xFFFFFFFF);
  edit_->Paint(canvas, Rect{0, 0, 240, 80});
  int inside = 0, outside = 0, bluish = 0;
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 240; ++x) {
      const uint32_t p = buffer.Pixel(x, y) & 0xFFFFFF;
      // A pixel counts as dark when both its red and green channels are below 0x80; the white
      // background never qualifies.
      const bool dark = ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80;
      if (!dark) continue;
      (kEditRect.Contains(Point{x, y}) ? inside : outside)++;
      // Bluish means blue exceeds red by more than 0x40; for example, 0x0000C0 gives C0 > 0 + 40.
      bluish += (p & 0xFF) > ((p >> 16) & 0xFF) + 0x40;
    }
  }
  EXPECT_GT(inside, 50);
  EXPECT_EQ(outside, 0) << "text longer than the box is cut at its edge";
  EXPECT_GT(bluish, inside / 2) << "drawn in the text colour";
}

TEST_F(RichEditTest, PaintingOnlyTheDirtyPart) {
  SingleLine();
  edit_->SetText(L"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
  BackBuffer buffer;
  ASSERT_TRUE(buffer.Resize(240, 80));
  FontCache fonts;
  GdiCanvas canvas(buffer.DC(), fonts);
  canvas.FillRect(Rect{0, 0, 240, 80}, 0xFFFFFFFF);
  // The dirty column is 40 pixels wide (x 20 to 60) over all rows and overlaps only the left part
  // of the edit box.
  const Rect dirty{20, 0, 60, 80};
  edit_->Paint(canvas, dirty);
  int inDirty = 0, elsewhere = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 240; ++x)
      if ((buffer.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) (dirty.Contains(Point{x, y}) ? inDirty : elsewhere)++;
  EXPECT_GT(inDirty, 10);
  EXPECT_EQ(elsewhere, 0);
}

TEST_F(RichEditTest, EditorTimersLiveAboveTheWindowsOwn) {
  // Id 1 lies below kEditTimerBase, so the backend refuses it and Send returns false.
  EXPECT_FALSE(Send(WM_TIMER, 1)) << "the window's own timer ids are not the editor's";
  // A host timer fires on the window with the editor's id moved up by the base.
  RichEditTextHost host(window_, &client_, EditOptions{});
  ASSERT_TRUE(host.TxSetTimer(7, 10));
  MSG msg{};
  bool fired = false;
  const DWORD deadline = GetTickCount() + 3000;
  while (!fired && GetTickCount() < deadline) {
    if (PeekMessageW(&msg, window_, WM_TIMER, WM_TIMER, PM_REMOVE)) {
      // Each message is removed without being dispatched, so HostProc never sees it; the loop
      // stops at the first one carrying the shifted id.
      fired = msg.wParam == kEditTimerBase + 7;
    } else {
      Sleep(5);
    }
  }
  // The timer is killed before the host goes out of scope, so it does not keep firing on the
  // window.
  host.TxKillTimer(7);
  EXPECT_TRUE(fired);
}

}  // namespace
}  // namespace kit
