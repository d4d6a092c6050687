// Sizes and places children the way the layout rules give them.
#include <gtest/gtest.h>

#include "fakes/test_window.h"
#include "kit/core/ui/container.h"
#include "kit/core/ui/label.h"

using fakes::TestWindow;
using fakes::XYWH;
using kit::Rect;

// With no fixed sizes, 100 pixels split three ways give each flexible child 100 / 3 = 33
// truncated, and the last takes the remaining 100 - 66 = 34; the cross axis is filled whole.
TEST(LinearLayout, FlexibleChildrenShareTruncatedAndLastTakesTheRest) {
  for (const wchar_t* kind : {L"VerticalLayout", L"HorizontalLayout"}) {
    TestWindow w;
    std::wstring doc = std::wstring(L"<W><") + kind +
                       L"><Control name=\"a\"/><Control name=\"b\"/><Control name=\"c\"/></" + kind + L"></W>";
    ASSERT_NE(w.Load(doc, {100, 100}), nullptr);
    bool vertical = std::wstring(kind) == L"VerticalLayout";
    int sizes[3];
    const wchar_t* names[3] = {L"a", L"b", L"c"};
    for (int i = 0; i < 3; ++i) {
      const Rect& r = w.Find(names[i])->Pos();
      sizes[i] = vertical ? r.Height() : r.Width();
      EXPECT_EQ(vertical ? r.Width() : r.Height(), 100) << kind;
    }
    EXPECT_EQ(sizes[0], 33) << kind;
    EXPECT_EQ(sizes[1], 33) << kind;
    EXPECT_EQ(sizes[2], 34) << kind;
  }
}

// Padding is read as left, top, right, bottom: fixed sits at 5 + 3 = 8, 5 + 4 = 9 and keeps its
// own width of 30 instead of the full inner width.
TEST(LinearLayout, FixedSizesPaddingsAndClamping) {
  TestWindow w;
  w.Load(L"<W><VerticalLayout inset=\"5,5,5,5\" childpadding=\"2\">"
         L"<Control name=\"fixed\" height=\"20\" width=\"30\" padding=\"3,4,0,1\"/>"
         L"<Control name=\"flex\" maxheight=\"10\"/>"
         L"<Control name=\"last\"/>"
         L"<Control name=\"small\" height=\"5\" minheight=\"8\" minwidth=\"200\"/>"
         L"</VerticalLayout></W>",
         {110, 110});
  // inner 5..105; fixed: 20 + 4 + 1 pad, small: 8 (clamped), 3 child paddings: F = 39.
  EXPECT_EQ(w.Find(L"fixed")->Pos(), XYWH(8, 9, 30, 20));
  // flexible share (100 - 39) / 2 = 30, clamped to the maximum 10.
  EXPECT_EQ(w.Find(L"flex")->Pos(), XYWH(5, 32, 100, 10));
  // the last flexible child takes the rest: 100 - (25 + 2) - (10 + 2) - 2 - 8 = 51.
  EXPECT_EQ(w.Find(L"last")->Pos(), XYWH(5, 44, 100, 51));
  // the minimum width wins over the available width.
  EXPECT_EQ(w.Find(L"small")->Pos(), XYWH(5, 97, 200, 8));
}

// Fixed widths 80 + 40 exceed the 100 available, so the flexible share (100 - 120) / 2 is cut to
// 0, and the last flexible child's remainder is 0 as well.
TEST(LinearLayout, NegativeShareIsZero) {
  TestWindow w;
  w.Load(L"<W><HorizontalLayout><Control width=\"80\"/><Control name=\"f1\"/><Control width=\"40\"/>"
         L"<Control name=\"f2\"/></HorizontalLayout></W>",
         {100, 10});
  EXPECT_EQ(w.Find(L"f1")->Pos().Width(), 0);
  EXPECT_EQ(w.Find(L"f2")->Pos().Width(), 0);
}

// Padding, width and child padding are each the largest int, the float fractions lie outside the
// int range, and the pos runs from the largest to the smallest int.
TEST(LinearLayout, NumbersAtTheEndsOfTheIntegerRangeStayInOrder) {
  TestWindow w;
  w.Load(L"<W><HorizontalLayout childpadding=\"2147483647\"><Control name=\"a\" width=\"2147483647\" "
         L"padding=\"2147483647,0,2147483647,0\"/><Control name=\"b\" width=\"2147483647\"/><Control name=\"c\"/>"
         L"<Control name=\"f\" float=\"99999999999999999999,0,-99999999999999999999,0\" pos=\"2147483647,0,-2147483648,10\"/>"
         L"</HorizontalLayout></W>",
         {100, 10});
  const Rect& a = w.Find(L"a")->Pos();
  const Rect& b = w.Find(L"b")->Pos();
  const Rect& c = w.Find(L"c")->Pos();
  // Sums that would wrap around in int keep their order, cut to the position range.
  EXPECT_EQ(a.left, kit::kMaxCoordinate);
  EXPECT_LE(a.right, b.left);
  EXPECT_LE(b.left, b.right);
  EXPECT_LE(b.right, c.left);
  // The float child's left edge is cut to kit::kMaxPosition and its width comes out 0 rather than
  // negative.
  EXPECT_EQ(w.Find(L"f")->Pos().left, kit::kMaxPosition);
  EXPECT_EQ(w.Find(L"f")->Pos().Width(), 0);
}

// Controls without a height get one estimated from their class and font, and the vertical layout
// stacks them at 0, 24, 56.
TEST(EstimatedSize, ButtonLabelAndSliderByClass) {
  TestWindow w;
  w.Load(L"<W><Font id=\"0\" name=\"F\" size=\"12\" default=\"true\"/><Font id=\"1\" name=\"F\" size=\"20\"/>"
         L"<VerticalLayout>"
         L"<Button name=\"b\" text=\"abc\"/>"
         L"<Button name=\"b1\" font=\"1\" width=\"50\"/>"
         L"<Label name=\"l\" text=\"abcd\" textpadding=\"1,2,3,4\"/>"
         L"<Slider name=\"s\"/>"
         L"<HorizontalLayout height=\"30\"><Label name=\"hl\" text=\"long text here\"/><Control width=\"10\"/>"
         L"<Label name=\"hl2\" text=\"x\"/></HorizontalLayout>"
         L"</VerticalLayout></W>",
         {200, 400});
  // Button without height: line height (12 + 4) + 8, full width.
  EXPECT_EQ(w.Find(L"b")->Pos(), XYWH(0, 0, 200, 24));
  // Font 1 has size 20, so b1's estimated height is 20 + 4 + 8 = 32 under its fixed width of 50.
  EXPECT_EQ(w.Find(L"b1")->Pos(), XYWH(0, 24, 50, 32));
  // Label: line height + 8 + vertical text padding.
  EXPECT_EQ(w.Find(L"l")->Pos(), XYWH(0, 56, 200, 30));
  // Slider's fixed height starts at 12.
  EXPECT_EQ(w.Find(L"s")->Pos().Height(), 12);
  // In a horizontal layout a label without width is flexible, whatever its text.
  EXPECT_EQ(w.Find(L"hl")->Pos().Width(), 95);
  // The 200-pixel row minus the 10-pixel control leaves 190 for the two labels: the first gets 190
  // / 2 = 95 and the last the remaining 95.
  EXPECT_EQ(w.Find(L"hl2")->Pos().Width(), 95);
}

// pos gives left, top, right, bottom, so 3,4,53,24 is a 50 x 20 box at 3,4 with the inset ignored;
// a and b split the inner 100 x 40 as if f were absent.
TEST(FloatingChildren, PlacedFromParentTopLeftIgnoringInsetAndSiblings) {
  TestWindow w;
  w.Load(L"<W><HorizontalLayout inset=\"10,10,10,10\">"
         L"<Control name=\"a\"/><Label name=\"f\" float=\"true\" pos=\"3,4,53,24\"/><Control name=\"b\"/>"
         L"</HorizontalLayout></W>",
         {120, 60});
  EXPECT_EQ(w.Find(L"f")->Pos(), XYWH(3, 4, 50, 20));
  EXPECT_EQ(w.Find(L"a")->Pos(), XYWH(10, 10, 50, 40));
  EXPECT_EQ(w.Find(L"b")->Pos(), XYWH(60, 10, 50, 40));
}

TEST(FloatingChildren, FourFractionsOfTheParentSizeAddToTheEdges) {
  TestWindow w;
  w.Load(L"<W><VerticalLayout><Control height=\"50\"/><HorizontalLayout inset=\"7,7,7,7\">"
         L"<Control name=\"f\" float=\"0.5,.25,0.5,1\" pos=\"10,20,30,40\"/>"
         L"<Control name=\"n\" float=\"-0.1,0,0,0\" pos=\"30,0,40,10\"/>"
         L"<Control name=\"b\"/></HorizontalLayout></VerticalLayout></W>",
         {200, 150});
  // Parent 0,50 200x100: left 10 + 100, top 50 + 20 + 25, right 30 + 100, bottom 50 + 40 + 100.
  EXPECT_TRUE(w.Find(L"f")->IsFloat());
  EXPECT_EQ(w.Find(L"f")->Pos(), XYWH(110, 95, 20, 95));
  // A negative fraction moves the edge the other way: left 30 - 0.1 * 200 = 10, right 40 + 0, so n
  // is 30 wide at 10,50.
  EXPECT_EQ(w.Find(L"n")->Pos(), XYWH(10, 50, 30, 10));
  // Floating children take no room from their siblings.
  EXPECT_EQ(w.Find(L"b")->Pos(), XYWH(7, 57, 186, 86));
}

TEST(ChildAlignment, CentredAndEndAlignedOnTheCrossAxis) {
  TestWindow w;
  w.Load(L"<W><VerticalLayout><VerticalLayout height=\"20\" childalign=\"center\"><Control name=\"c\" width=\"40\"/>"
         L"</VerticalLayout><HorizontalLayout height=\"50\" childvalign=\"bottom\"><Control name=\"b\" height=\"10\" "
         L"padding=\"0,0,0,5\"/></HorizontalLayout></VerticalLayout></W>",
         {100, 100});
  // Centred across a 100-wide column, a 40-wide child starts at (100 - 40) / 2 = 30 and fills the
  // 20-pixel height.
  EXPECT_EQ(w.Find(L"c")->Pos(), XYWH(30, 0, 40, 20));
  // Bottom-aligned in the row at y = 20 with height 50, the 10-pixel child sits above its 5-pixel
  // bottom padding: 20 + 50 - 5 - 10 = 55.
  EXPECT_EQ(w.Find(L"b")->Pos(), XYWH(0, 55, 100, 10));
}

TEST(TabLayout, FirstVisibleChildSelectedOthersHiddenSelectionRules) {
  TestWindow w;
  w.Load(L"<W><TabLayout name=\"tab\" inset=\"2,2,2,2\"><Control name=\"p0\"/><Control name=\"p1\" width=\"30\" "
         L"padding=\"1,1,0,0\"/><Control name=\"p2\"/></TabLayout></W>",
         {50, 50});
  auto* tab = static_cast<kit::TabLayout*>(w.Find(L"tab"));
  EXPECT_EQ(tab->Count(), 3);
  EXPECT_EQ(tab->SelectedIndex(), 0);
  EXPECT_TRUE(w.Find(L"p0")->IsVisible());
  EXPECT_FALSE(w.Find(L"p1")->IsVisible());
  EXPECT_EQ(w.Find(L"p0")->Pos(), XYWH(2, 2, 46, 46));

  // Out-of-range indexes and the already selected page are refused and send no notification.
  EXPECT_FALSE(tab->SelectPage(3));
  EXPECT_FALSE(tab->SelectPage(-1));
  EXPECT_FALSE(tab->SelectPage(0));
  EXPECT_TRUE(w.recorder.events.empty());

  EXPECT_TRUE(tab->SelectPage(1));
  EXPECT_FALSE(w.Find(L"p0")->IsVisible());
  // p1 keeps its fixed width of 30; its padding of 1,1 moves it to 3,3 and takes 1 from the inner
  // height of 46, leaving 45.
  EXPECT_EQ(w.Find(L"p1")->Pos(), XYWH(3, 3, 30, 45));
  ASSERT_EQ(w.recorder.events.size(), 1u);
  EXPECT_EQ(w.recorder.events[0].type, L"tabselect");
  EXPECT_EQ(w.recorder.events[0].value, 1u);
  EXPECT_EQ(w.recorder.events[0].previous, 0);
  EXPECT_EQ(w.pm.Focus(), w.Find(L"p1"));

  // With false as the second argument the page is still selected, but no tabselect event is
  // recorded.
  EXPECT_TRUE(tab->SelectPage(2, false));
  EXPECT_EQ(w.recorder.events.size(), 1u);
}

TEST(TabLayout, OnlyTheSelectedPageIsPlacedWhenCodeShowsAnother) {
  TestWindow w;
  w.Load(L"<W><TabLayout name=\"tab\"><Control name=\"p0\"/><Control name=\"p1\"/>"
         L"<Control name=\"f\" float=\"true\" pos=\"5,5,15,15\" visible=\"false\"/></TabLayout></W>",
         {50, 50});
  w.Find(L"p1")->SetVisible(true);
  EXPECT_TRUE(w.Find(L"p1")->IsVisible());
  // Making a second page visible from code does not lay it out: it keeps an empty rect while the
  // selected page keeps the whole area.
  EXPECT_EQ(w.Find(L"p1")->Pos(), Rect{});
  EXPECT_EQ(w.Find(L"p0")->Pos(), XYWH(0, 0, 50, 50));
  // A floating child is placed by its own position.
  w.Find(L"f")->SetVisible(true);
  EXPECT_EQ(w.Find(L"f")->Pos(), XYWH(5, 5, 10, 10));
}

TEST(Visibility, HidingRelayoutsParentAndHidesContent) {
  TestWindow w;
  w.Load(L"<W><VerticalLayout><VerticalLayout name=\"box\" height=\"40\"><Button name=\"inner\"/></VerticalLayout>"
         L"<Control name=\"rest\"/></VerticalLayout></W>",
         {100, 100});
  EXPECT_EQ(w.Find(L"rest")->Pos(), XYWH(0, 40, 100, 60));
  w.pm.SetFocus(w.Find(L"inner"));
  // Hiding the box hides its content, takes the focus away from the button inside it, and lets
  // rest grow into the freed 40 pixels.
  w.Find(L"box")->SetVisible(false);
  EXPECT_FALSE(w.Find(L"inner")->IsVisible());
  EXPECT_EQ(w.pm.Focus(), nullptr);
  EXPECT_EQ(w.Find(L"rest")->Pos(), XYWH(0, 0, 100, 100));
  w.Find(L"box")->SetVisible(true);
  EXPECT_TRUE(w.Find(L"inner")->IsVisible());
  EXPECT_EQ(w.Find(L"rest")->Pos(), XYWH(0, 40, 100, 60));
}

TEST(Visibility, ContainerHiddenAtBuildShownAlonePlacesItsChildren) {
  TestWindow w;
  w.Load(L"<W><VerticalLayout><VerticalLayout name=\"box\" height=\"40\" visible=\"false\">"
         L"<Control name=\"a\" height=\"10\"/><HorizontalLayout><Button name=\"b\" width=\"20\"/></HorizontalLayout>"
         L"</VerticalLayout><Control name=\"rest\"/></VerticalLayout></W>",
         {100, 100});
  // Children of a container hidden at build time are not placed and keep the empty rect until it
  // is shown.
  EXPECT_EQ(w.Find(L"a")->Pos(), Rect{});
  w.Find(L"box")->SetVisible(true);
  EXPECT_EQ(w.Find(L"box")->Pos(), XYWH(0, 0, 100, 40));
  EXPECT_EQ(w.Find(L"a")->Pos(), XYWH(0, 0, 100, 10));
  // b's horizontal layout, with no height, takes what is left of box's 40 pixels under a: 40 - 10
  // = 30.
  EXPECT_EQ(w.Find(L"b")->Pos(), XYWH(0, 10, 20, 30));
  EXPECT_EQ(w.Find(L"rest")->Pos(), XYWH(0, 40, 100, 60));
}

TEST(PlainContainer, ChildrenGetTheInnerRectClamped) {
  TestWindow w;
  w.Load(L"<W><Container inset=\"1,2,3,4\"><Control name=\"a\"/><Control name=\"b\" maxwidth=\"10\"/></Container></W>",
         {50, 50});
  // The inset 1,2,3,4 leaves 50 - 1 - 3 = 46 by 50 - 2 - 4 = 44 at 1,2; each child gets that whole
  // rect, b cut to its maximum width of 10.
  EXPECT_EQ(w.Find(L"a")->Pos(), XYWH(1, 2, 46, 44));
  EXPECT_EQ(w.Find(L"b")->Pos(), XYWH(1, 2, 10, 44));
}
