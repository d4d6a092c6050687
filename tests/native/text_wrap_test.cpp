// Wrapped and ellipsised labels: where lines break (Chinese between any characters, other text
// at blanks, never before a closing mark) and what the label hands the canvas.
#include <gtest/gtest.h>

#include "fakes/test_window.h"
#include "kit/core/text_wrap.h"
#include "kit/core/ui/label.h"

namespace {

// One unit per character: widths are character counts.
int Count(std::wstring_view text) { return static_cast<int>(text.size()); }

TEST(TextWrap, BreaksWhereTheRulesAllow) {
  const struct {
    const char* why;
    std::wstring text;
    int width;
    std::vector<std::wstring> lines;
  } kCases[] = {
      {"Chinese breaks between any two characters", L"我已阅读并同意", 3, {L"我已阅", L"读并同", L"意"}},
      {"a closing mark stays with the character before it", L"阅读条款，同意", 4, {L"阅读条", L"款，同意"}},
      {"an opening mark stays with the character after it", L"请读《条款》", 3, {L"请读", L"《条", L"款》"}},
      {"Latin text breaks at blanks, dropping them", L"read the terms", 9, {L"read the", L"terms"}},
      {"a word wider than the line breaks between letters", L"Tessalybrowser", 6, {L"Tessal", L"ybrows", L"er"}},
      {"Latin beside Chinese breaks at the change", L"安装Tessaly浏览器", 8, {L"安装", L"Tessaly浏", L"览器"}},
      {"a line break always breaks", L"一\n二三", 9, {L"一", L"二三"}},
      {"a text that fits is one line", L"同意", 9, {L"同意"}},
      {"nothing to draw, no lines", L"", 9, {}},
      {"even a width of nothing takes a character a line", L"同意", 0, {L"同", L"意"}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(kit::BreakIntoLines(c.text, c.width, Count), c.lines) << c.why;
  }
}

// The label draws each wrapped line in its own row, and asks for "…" where a line is cut.
TEST(TextWrap, LabelsDrawWrappedLinesAndEllipsis) {
  fakes::TestWindow w;  // 7 pixels a character, lines 16 high for the default size 12
  w.Load(L"<Window><HorizontalLayout><Label name=\"wrap\" width=\"30\" height=\"40\" valign=\"top\" wordwrap=\"true\" "
         L"text=\"我已阅读并同意\" /><Label name=\"cut\" width=\"30\" endellipsis=\"true\" text=\"我已阅读并同意\" />"
         L"</HorizontalLayout></Window>",
         kit::Size{100, 40});
  fakes::RecordingCanvas canvas;
  w.pm.Paint(canvas, kit::Rect{0, 0, 100, 40});
  std::vector<std::wstring> wrapped;
  unsigned cutStyle = 0;
  for (const fakes::DrawOp& op : canvas.ops) {
    if (op.kind != "text") continue;
    if (op.rect.left == 0) {
      wrapped.push_back(op.text);
      EXPECT_EQ(op.rect.Height(), 16);
      EXPECT_EQ(op.rect.top, 16 * (static_cast<int>(wrapped.size()) - 1));
    } else {
      cutStyle = op.style;
    }
  }
  // Three lines fit 40 pixels only in part: the third starts inside and is cut by the clip.
  EXPECT_EQ(wrapped, (std::vector<std::wstring>{L"我已阅读", L"并同意"}));
  EXPECT_NE(cutStyle & kit::kTextEndEllipsis, 0u);
  auto* label = dynamic_cast<kit::Label*>(w.Find(L"wrap"));
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->Wraps());
}

}  // namespace
