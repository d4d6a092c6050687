// A skin's own focus cue: its colour, inset and rounding, and the cue a focused image hides
// unless the skin asks for both.
#include <gtest/gtest.h>

#include "fakes/test_window.h"
#include "kit/core/appearance.h"
#include "kit/core/ui/label.h"

using fakes::XYWH;

namespace {

// Builds a one-button window at the given DPI with a 200x40 client scaled to match, then paints
// all of it and keeps only the focus-cue draw calls. The markup must name its button "b", since
// that is the control given focus.
std::vector<fakes::DrawOp> FocusCuesOf(const wchar_t* button, int dpi) {
  fakes::TestWindow w;
  w.pm.SetScale(kit::Scale(dpi));
  w.Load(std::wstring(L"<Window><HorizontalLayout>") + button + L"</HorizontalLayout></Window>",
         kit::Scale(dpi).Sizes(kit::Size{200, 40}));
  // Focus is set and the cue display is turned on before painting, so the cue can be drawn.
  w.pm.SetFocus(w.Find(L"b"));
  w.pm.SetFocusCueShown(true);
  fakes::RecordingCanvas canvas;
  w.pm.Paint(canvas, kit::Rect{0, 0, w.pm.ClientSize().cx, w.pm.ClientSize().cy});
  std::vector<fakes::DrawOp> cues;
  for (const fakes::DrawOp& op : canvas.ops) {
    if (op.kind == "focus") cues.push_back(op);
  }
  return cues;
}

TEST(FocusStyle, TheSkinsColourInsetAndRoundingAtEveryScale) {
  for (int dpi : {96, 192}) {
    const kit::Scale scale(dpi);
    const auto cues = FocusCuesOf(L"<Button name=\"b\" width=\"120\" height=\"40\" text=\"完成\" borderround=\"8,8\" "
                                  L"focusround=\"true\" focuscolor=\"#E05500\" focusinset=\"2\" />",
                                  dpi);
    ASSERT_EQ(cues.size(), 1u) << dpi;
    // At 96 DPI the 120x40 button inset by 2 gives (2,2,116,36). At 192 DPI the same rect is run
    // through Edges, so the inset also scales.
    EXPECT_EQ(cues[0].rect, scale.Edges(XYWH(2, 2, 116, 36))) << dpi;
    EXPECT_EQ(cues[0].color, 0xFFE05500u);
    EXPECT_EQ(cues[0].innerColor, 0xFFFFFFFFu) << "white stands out from a dark orange";
    // At 96 DPI: 8 - 2*2 = 4. Each side moves in by the inset, so the cue's corner radius shrinks
    // by twice the inset.
    EXPECT_EQ(cues[0].round, scale.Edge(8) - 2 * scale.Edge(2)) << "concentric with the button's corners";
  }
  // Without a style: the kit's square black and white rings, 3 units in.
  const auto plain = FocusCuesOf(L"<Button name=\"b\" width=\"120\" height=\"40\" borderround=\"8,8\" />", 96);
  ASSERT_EQ(plain.size(), 1u);
  // The default inset is 3: 120 - 6 = 114 wide and 40 - 6 = 34 high.
  EXPECT_EQ(plain[0].rect, XYWH(3, 3, 114, 34));
  EXPECT_EQ(plain[0].round, 0);
  EXPECT_EQ(plain[0].color, 0xFF000000u);
}

TEST(FocusStyle, AFocusedImageHidesTheCueUnlessBothAreAskedFor) {
  const wchar_t* image = L"focusedimage=\"focus.png\"";
  // The first and third calls expect no cue and the middle one expects exactly one. A focused
  // image with no focuscue gives no cue, focuscue="true" with the image gives one, and
  // focuscue="false" alone gives none.
  EXPECT_TRUE(FocusCuesOf((std::wstring(L"<Button name=\"b\" width=\"99\" ") + image + L" />").c_str(), 96).empty());
  EXPECT_EQ(FocusCuesOf((std::wstring(L"<Button name=\"b\" width=\"99\" focuscue=\"true\" ") + image + L" />").c_str(), 96).size(),
            1u);
  EXPECT_TRUE(FocusCuesOf(L"<Button name=\"b\" width=\"99\" focuscue=\"false\" />", 96).empty());
}

}  // namespace
