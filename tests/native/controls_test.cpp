// Painting order, clipping and image strings through a recording canvas; the input state
// machine of buttons, check boxes and rich edits.
#include <gtest/gtest.h>

#include "fakes/test_window.h"
#include "kit/core/ui/container.h"
#include "kit/core/ui/folder_skin_source.h"
#include "kit/core/ui/label.h"
#include "kit/core/ui/rich_edit.h"

using fakes::DrawOp;
using fakes::RecordingCanvas;
using fakes::XYWH;
using kit::Rect;

namespace {

// A window whose images come from the skin's image folder (close.png is 29x78).
struct ImageWindow : fakes::TestWindow {
  kit::FolderSkinSource images{kit::Utf8ToWide(TESSALY_SOURCE_DIR "/res/images/")};
  ImageWindow() { pm.SetImageSource(&images); }
  RecordingCanvas PaintAll() {
    RecordingCanvas canvas;
    pm.Paint(canvas, Rect{0, 0, pm.ClientSize().cx, pm.ClientSize().cy});
    return canvas;
  }
};

std::vector<std::string> Kinds(const RecordingCanvas& c) {
  std::vector<std::string> out;
  for (const DrawOp& op : c.ops) out.push_back(op.kind);
  return out;
}

std::vector<DrawOp> OfKind(const RecordingCanvas& c, const std::string& kind) {
  std::vector<DrawOp> out;
  for (const DrawOp& op : c.ops) {
    if (op.kind == kind) out.push_back(op);
  }
  return out;
}

// The rectangle a drawing operation is clipped to: the clips pushed before it and not yet popped.
Rect EffectiveClip(const RecordingCanvas& c, size_t index) {
  std::vector<Rect> stack{Rect{-1000000, -1000000, 1000000, 1000000}};
  for (size_t i = 0; i < index; ++i) {
    const DrawOp& op = c.ops[i];
    if (op.kind == "clip" || op.kind == "roundclip") stack.push_back(stack.back().Intersect(op.rect));
    else if (op.kind == "pop" && stack.size() > 1) stack.pop_back();
  }
  return stack.back();
}

// Where a drawing of the given kind lands once clipped.
Rect ClippedDrawing(const RecordingCanvas& c, const std::string& kind) {
  for (size_t i = 0; i < c.ops.size(); ++i) {
    if (c.ops[i].kind == kind) return c.ops[i].rect.Intersect(EffectiveClip(c, i));
  }
  return Rect{};
}


}  // namespace

TEST(Painting, OrderAndClippingOfContainersAndFloatingChildren) {
  ImageWindow w;
  w.Load(L"<W><HorizontalLayout bkcolor=\"#FF010101\" bordersize=\"1\" bordercolor=\"#FF020202\" inset=\"4,4,4,4\">"
         L"<Button minwidth=\"120\" bkcolor=\"0xFF030303\" bkimage=\"close.png\" normalimage=\"close.png\" text=\"t\" "
         L"bordersize=\"2\" bordercolor=\"#FF040404\" borderround=\"4,4\"/>"
         L"<Control float=\"true\" pos=\"-5,-5,10,10\" bkcolor=\"#FF050505\"/><Control float=\"true\" "
         L"pos=\"1,1,9,9\" bkcolor=\"#FF070707\"/>"
         L"<Control bkcolor=\"#00FFFFFF\"/><Control bkcolor=\"#FF060606\" visible=\"false\"/>"
         L"</HorizontalLayout></W>",
         {100, 50});
  RecordingCanvas c = w.PaintAll();
  // Children that stick out are clipped (a child wholly inside the clip needs none).
  EXPECT_EQ(Kinds(c), (std::vector<std::string>{"clip", "fill", "border", "clip", "roundclip", "fill", "image",
                                                  "image", "text", "border", "pop", "pop", "clip", "fill", "fill",
                                                  "pop", "pop"}));
  EXPECT_EQ(c.ops[3].rect, XYWH(4, 4, 92, 42));   // children clipped to the rect less the inset
  EXPECT_EQ(c.ops[5].rect, XYWH(4, 4, 120, 42));
  EXPECT_EQ(c.ops[12].rect, XYWH(0, 0, 100, 50));  // floating children to the whole rect
  EXPECT_EQ(c.ops[14].color, 0xFF070707u);
  EXPECT_EQ(c.ops[8].color, 0xFF000000u);          // default text colour
  EXPECT_EQ(c.ops[8].style & (kit::kTextCenter | kit::kTextVCenter | kit::kTextNoPrefix),
            unsigned(kit::kTextCenter | kit::kTextVCenter | kit::kTextNoPrefix));
}

TEST(Painting, ImageWithNegativeDestIsClippedToTheParentsInnerRect) {
  ImageWindow w;
  w.Load(L"<W><VerticalLayout inset=\"5,5,5,5\"><Control bkimage=\"file='close.png' dest='-3,-3,10,10'\"/>"
         L"<Control bkimage=\"file='close.png' dest='1,1,10,10'\"/></VerticalLayout></W>",
         {40, 30});
  RecordingCanvas c = w.PaintAll();
  // The first child lies wholly inside the inset but draws 3 pixels over it; the second does not.
  ASSERT_EQ(Kinds(c), (std::vector<std::string>{"clip", "clip", "image", "image", "pop", "pop"}));
  EXPECT_EQ(c.ops[1].rect, XYWH(5, 5, 30, 20));
  EXPECT_EQ(c.ops[2].rect, XYWH(2, 2, 13, 13));
}

TEST(Painting, OnlyTheDirtyAreaIsPainted) {
  ImageWindow w;
  w.Load(L"<W><HorizontalLayout><Control name=\"a\" bkcolor=\"#FF010101\"/><Control name=\"b\" bkcolor=\"#FF020202\"/>"
         L"</HorizontalLayout></W>",
         {100, 50});
  RecordingCanvas c;
  w.pm.Paint(c, XYWH(60, 0, 10, 10));
  auto fills = OfKind(c, "fill");
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].color, 0xFF020202u);
}

TEST(Painting, ImageStringsSourceAndDestAreCut) {
  struct Case {
    const wchar_t* image;
    bool drawn;
    Rect source, dest;
  } cases[] = {
      {L"close.png", true, XYWH(0, 0, 29, 78), XYWH(0, 0, 40, 30)},
      {L"file='close.png' source='0,0,10,10'", true, XYWH(0, 0, 10, 10), XYWH(0, 0, 40, 30)},
      {L"file='close.png' source='0,0,10,10' dest='2,2,12,12'", true, XYWH(0, 0, 10, 10), XYWH(2, 2, 10, 10)},
      {L"file='close.png' source='20,70,40,90'", true, XYWH(20, 70, 9, 8), XYWH(0, 0, 40, 30)},
      {L"file='close.png' dest='30,20,60,50'", true, XYWH(0, 0, 29, 78), XYWH(30, 20, 10, 10)},
      {L"file='close.png' dest='45,0,60,10'", false, {}, {}},
      {L"missing.png", false, {}, {}},
  };
  for (const Case& k : cases) {
    ImageWindow w;
    w.Load(std::wstring(L"<W><Control bkimage=\"") + k.image + L"\"/></W>", {40, 30});
    auto images = OfKind(w.PaintAll(), "image");
    ASSERT_EQ(images.size(), k.drawn ? 1u : 0u) << kit::WideToUtf8(k.image);
    if (!k.drawn) continue;
    EXPECT_EQ(images[0].source, k.source) << kit::WideToUtf8(k.image);
    EXPECT_EQ(images[0].rect, k.dest) << kit::WideToUtf8(k.image);
  }
}

TEST(Painting, ImagesDecodedOncePerWindow) {
  ImageWindow w;
  w.Load(L"<W><VerticalLayout><Control bkimage=\"close.png\"/><Control bkimage=\"close.png\"/>"
         L"<Control bkimage=\"file='close.png' source='0,0,5,5'\"/></VerticalLayout></W>",
         {40, 90});
  auto images = OfKind(w.PaintAll(), "image");
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(images[0].image, images[2].image);
  EXPECT_EQ(images[0].image, w.pm.Resources().Image(L"close.png"));
}

TEST(Painting, SliderFillsByValue) {
  struct Case {
    int min, max, value, width;
  } cases[] = {{0, 100, 50, 265}, {0, 100, 0, 0}, {0, 100, 100, 530}, {0, 100, 150, 530},
               {0, 100, -5, 0},   {10, 10, 11, 530}, {20, 10, 50, 530}};
  for (const Case& k : cases) {
    ImageWindow w;
    w.Load(L"<W><HorizontalLayout><Slider name=\"s\" width=\"530\" height=\"6\" foreimage=\"close.png\" "
           L"bkimage=\"close.png\"/></HorizontalLayout></W>",
           {600, 20});
    auto* s = static_cast<kit::Slider*>(w.Find(L"s"));
    s->SetMinValue(k.min);
    s->SetMaxValue(k.max);
    s->SetValue(k.value);
    auto images = OfKind(w.PaintAll(), "image");
    ASSERT_EQ(images.size(), k.width > 0 ? 2u : 1u) << k.value;
    EXPECT_EQ(images[0].rect.Width(), 530);  // the track
    if (k.width > 0) EXPECT_EQ(images[1].rect, XYWH(0, 0, k.width, 6)) << k.value;
  }
}

TEST(Painting, ButtonAndCheckBoxStateImages) {
  // Slices of close.png tell the looks apart by their source top.
  const std::wstring look = L" normalimage=\"file='close.png' source='0,0,29,10'\""
                            L" hotimage=\"file='close.png' source='0,10,29,20'\""
                            L" pushedimage=\"file='close.png' source='0,20,29,30'\""
                            L" disabledimage=\"file='close.png' source='0,30,29,40'\""
                            L" selectedimage=\"file='close.png' source='0,40,29,50'\""
                            L" selectedhotimage=\"file='close.png' source='0,50,29,60'\"";
  ImageWindow w;
  w.Load(L"<W><HorizontalLayout><Button name=\"b\" width=\"30\"" + look + L"/><CheckBox name=\"c\" width=\"30\"" +
             look + L"/><Button name=\"m\" width=\"30\" normalimage=\"file='close.png' source='0,0,29,10'\" "
                    L"hotimage=\"nothere.png\"/></HorizontalLayout></W>",
         {90, 30});
  auto sourceTopOf = [&w](const wchar_t* name) {
    const Rect& pos = w.Find(name)->Pos();
    for (const DrawOp& op : OfKind(w.PaintAll(), "image")) {
      if (op.rect.Intersects(pos)) return op.source.top;
    }
    return -1;
  };
  auto* b = static_cast<kit::Button*>(w.Find(L"b"));
  auto* c = static_cast<kit::CheckBox*>(w.Find(L"c"));
  EXPECT_EQ(sourceTopOf(L"b"), 0);
  w.pm.OnMouseMove({5, 5});
  EXPECT_EQ(sourceTopOf(L"b"), 10);
  w.pm.OnButtonDown({5, 5});
  EXPECT_EQ(sourceTopOf(L"b"), 20);
  w.pm.OnButtonUp({50, 5});
  b->SetEnabled(false);
  EXPECT_EQ(sourceTopOf(L"b"), 30);
  // Unticked check box: pressed looks hot.
  w.pm.OnMouseMove({35, 5});
  w.pm.OnButtonDown({35, 5});
  EXPECT_EQ(sourceTopOf(L"c"), 10);
  w.pm.OnButtonUp({35, 5});
  EXPECT_TRUE(c->IsSelected());
  EXPECT_EQ(sourceTopOf(L"c"), 50);  // ticked and hot
  w.pm.OnMouseMove({85, 5});
  EXPECT_EQ(sourceTopOf(L"c"), 40);  // ticked
  EXPECT_EQ(sourceTopOf(L"m"), 0);   // hot image missing: the normal one
}

TEST(Painting, TextColoursAlignmentAndStyles) {
  ImageWindow w;
  w.Load(L"<W><VerticalLayout>"
         L"<Label name=\"l\" text=\"a&amp;b\" textalign=\"right\" disabledtextcolor=\"#FF123456\"/>"
         L"<Label name=\"r\" text=\"x\" align=\"left right\" valign=\"center\" textpadding=\"1,2,3,4\"/>"
         L"<Text name=\"t\" text=\"x\"/><CheckBox name=\"c\" text=\"x\" selectedtextcolor=\"#FF00FF00\" "
         L"selected=\"true\"/><Button name=\"b\" text=\"x\" enabled=\"false\"/><Label name=\"e\"/>"
         L"</VerticalLayout></W>",
         {100, 200});
  w.Find(L"l")->SetEnabled(false);
  auto texts = OfKind(w.PaintAll(), "text");
  ASSERT_EQ(texts.size(), 5u);
  const unsigned h = kit::kTextCenter | kit::kTextRight, v = kit::kTextVCenter | kit::kTextBottom;
  EXPECT_EQ(texts[0].text, L"a&b");
  EXPECT_EQ(texts[0].style & h, unsigned(kit::kTextLeft));
  EXPECT_EQ(texts[0].color, 0xFF123456u);
  EXPECT_EQ(texts[1].style & h, unsigned(kit::kTextRight));
  EXPECT_EQ(texts[1].style & v, unsigned(kit::kTextVCenter));
  EXPECT_EQ(texts[1].rect.left, w.Find(L"r")->Pos().left + 1);
  EXPECT_EQ(texts[1].rect.bottom, w.Find(L"r")->Pos().bottom - 4);
  EXPECT_EQ(texts[2].style & (kit::kTextWordBreak | kit::kTextSingleLine), unsigned(kit::kTextWordBreak));
  EXPECT_EQ(texts[2].rect.left, w.Find(L"t")->Pos().left + 2);
  EXPECT_EQ(texts[3].color, 0xFF00FF00u);
  EXPECT_EQ(texts[4].color, 0xFFA7A6AAu);
}

TEST(Input, ClickNeedsPressAndReleaseOverTheButton) {
  fakes::TestWindow w;
  w.Load(L"<W><HorizontalLayout><Button name=\"b\"/><Control name=\"c\"/></HorizontalLayout></W>", {100, 20});
  auto* b = static_cast<kit::Button*>(w.Find(L"b"));
  w.pm.OnMouseMove({10, 5});
  EXPECT_TRUE(b->IsHot());
  w.pm.OnButtonDown({10, 5});
  EXPECT_TRUE(b->IsPushed());
  EXPECT_TRUE(w.host.captured);
  w.pm.OnMouseMove({70, 5});
  EXPECT_FALSE(b->IsPushed());
  EXPECT_FALSE(b->IsHot());
  w.pm.OnButtonUp({70, 5});
  EXPECT_FALSE(w.host.captured);
  EXPECT_TRUE(w.recorder.events.empty());
  w.pm.OnButtonDown({10, 5});
  w.pm.OnMouseMove({70, 5});
  w.pm.OnMouseMove({12, 5});
  EXPECT_TRUE(b->IsPushed());
  w.pm.OnButtonUp({12, 5});
  ASSERT_EQ(w.recorder.events.size(), 1u);
  EXPECT_EQ(w.recorder.events[0].type, L"click");
  EXPECT_EQ(w.recorder.events[0].sender, b);
  // Focused: Space (on its release) and Enter activate it; other keys do not.
  EXPECT_EQ(w.pm.Focus(), b);
  w.pm.OnKeyDown(kit::kKeySpace, false);
  EXPECT_EQ(w.recorder.events.size(), 1u);
  w.pm.OnKeyUp(kit::kKeySpace);
  w.pm.OnKeyDown(kit::kKeyReturn, false);
  w.pm.OnKeyDown('A', false);
  w.pm.OnKeyUp('A');
  EXPECT_EQ(w.recorder.events.size(), 3u);
}

TEST(Input, CheckBoxMouseTransparencyAndDisabledControls) {
  fakes::TestWindow w;
  w.Load(L"<W><HorizontalLayout><CheckBox name=\"c\"/><Container><Button name=\"under\"/>"
         L"<Control name=\"cover\" float=\"true\" pos=\"0,0,50,20\" mouse=\"false\"/></Container>"
         L"</HorizontalLayout></W>",
         {100, 20});
  auto* c = static_cast<kit::CheckBox*>(w.Find(L"c"));
  w.pm.OnButtonDown({5, 5});
  w.pm.OnButtonUp({5, 5});
  EXPECT_TRUE(c->IsSelected());
  ASSERT_EQ(w.recorder.Types(), (std::vector<std::wstring>{L"click", L"selectchanged"}));
  c->SetSelected(false, false);
  EXPECT_EQ(w.recorder.events.size(), 2u);

  EXPECT_EQ(w.pm.ControlAt({60, 5}), w.Find(L"under"));
  w.pm.OnButtonDown({60, 5});
  w.pm.OnButtonUp({60, 5});
  EXPECT_EQ(w.recorder.events.back().sender, w.Find(L"under"));

  w.recorder.events.clear();
  w.pm.OnMouseMove({5, 5});
  EXPECT_TRUE(c->IsHot());
  c->SetEnabled(false);
  EXPECT_FALSE(c->IsHot());
  EXPECT_FALSE(w.pm.WantsHandCursorAt({5, 5}));
  w.pm.OnButtonDown({5, 5});
  w.pm.OnButtonUp({5, 5});
  c->SetEnabled(true);
  c->SetVisible(false);
  w.pm.SetFocus(c);
  w.pm.OnKeyDown(kit::kKeySpace, false);
  EXPECT_TRUE(w.recorder.events.empty());
  EXPECT_FALSE(c->IsSelected());
  EXPECT_TRUE(w.pm.WantsHandCursorAt({60, 5}));
}

// The text services wait until a box is first drawn, focused or sent input: a box on a hidden
// panel costs nothing until then, yet its text, notifications and the editor's starting text
// are what they would have been.
TEST(RichEdit, EditorIsCreatedWhenTheBoxIsFirstDrawnOrFocused) {
  fakes::TestWindow w;
  w.Load(L"<W><VerticalLayout><RichEdit name=\"shown\" height=\"20\"/>"
         L"<VerticalLayout name=\"panel\" visible=\"false\"><RichEdit name=\"hidden\" height=\"20\"/>"
         L"</VerticalLayout><RichEdit name=\"typed\" height=\"20\" visible=\"false\"/></VerticalLayout></W>",
         {200, 90});
  auto* shown = static_cast<kit::RichEdit*>(w.Find(L"shown"));
  auto* hidden = static_cast<kit::RichEdit*>(w.Find(L"hidden"));
  auto* typed = static_cast<kit::RichEdit*>(w.Find(L"typed"));
  EXPECT_EQ(w.host.lastBackend, nullptr) << "building the window made an editor";

  hidden->SetText(L"C:\\Program Files\\Tessaly");
  EXPECT_EQ(w.recorder.Types(), std::vector<std::wstring>{L"textchanged"});
  EXPECT_EQ(hidden->GetText(), L"C:\\Program Files\\Tessaly");
  w.recorder.events.clear();

  fakes::RecordingCanvas canvas;
  w.pm.Paint(canvas, kit::Rect{0, 0, 200, 90});
  ASSERT_NE(shown->Backend(), nullptr);
  EXPECT_EQ(hidden->Backend(), nullptr) << "a box in a hidden panel got its editor";
  EXPECT_EQ(typed->Backend(), nullptr);

  // The panel opens: the box is drawn with the text it was given, silently.
  w.Find(L"panel")->SetVisible(true);
  w.pm.Paint(canvas, kit::Rect{0, 0, 200, 90});
  auto* editor = static_cast<fakes::FakeEditBackend*>(hidden->Backend());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text, L"C:\\Program Files\\Tessaly");
  EXPECT_EQ(editor->rect, hidden->TextRect());
  EXPECT_EQ(editor->paints, 1);
  EXPECT_TRUE(w.recorder.events.empty());

  // Focus alone also brings the editor, focused, and the box is repainted.
  typed->SetVisible(true);
  w.host.invalidated.clear();
  w.pm.SetFocus(typed);
  auto* typedEditor = static_cast<fakes::FakeEditBackend*>(typed->Backend());
  ASSERT_NE(typedEditor, nullptr);
  EXPECT_TRUE(typedEditor->focused);
  EXPECT_FALSE(w.host.invalidated.empty());
}

TEST(RichEdit, BackendOptionsTextAndReturnPolicy) {
  fakes::TestWindow w;
  w.Load(L"<W><HorizontalLayout><RichEdit name=\"e\" text=\"start\" inset=\"5,7,2,2\" multiline=\"false\" "
         L"wantreturn=\"false\" textcolor=\" #FF112233\"/><RichEdit name=\"m\"/></HorizontalLayout></W>",
         {200, 30});
  auto* e = static_cast<kit::RichEdit*>(w.Find(L"e"));
  auto* m = static_cast<kit::RichEdit*>(w.Find(L"m"));
  // Drawn for the first time, each box gets its editor.
  fakes::RecordingCanvas canvas;
  w.pm.Paint(canvas, kit::Rect{0, 0, 200, 30});
  ASSERT_NE(e->Backend(), nullptr);
  auto* backend = static_cast<fakes::FakeEditBackend*>(e->Backend());
  EXPECT_EQ(backend->text, L"start");
  EXPECT_FALSE(backend->options.multiline);
  EXPECT_FALSE(backend->options.wantReturn);
  EXPECT_TRUE(backend->options.wantCtrlReturn);
  EXPECT_EQ(backend->options.textColor, 0xFF112233u);
  EXPECT_EQ(backend->options.maxLength, 32767);
  EXPECT_EQ(backend->rect, (Rect{5, 7, 98, 28}));
  EXPECT_TRUE(w.recorder.events.empty());

  e->SetText(L"C:\\a");
  EXPECT_EQ(e->GetText(), L"C:\\a");
  EXPECT_EQ(w.recorder.Types(), std::vector<std::wstring>{L"textchanged"});
  w.recorder.events.clear();

  // Enter and Ctrl+Enter reach an editor only as line breaks it wants: the single line takes
  // neither, whatever its options say; the default box takes both. A refused key goes nowhere,
  // nor does the character the keyboard makes of it.
  auto* mb = static_cast<fakes::FakeEditBackend*>(m->Backend());
  EXPECT_TRUE(mb->options.multiline);
  struct Case {
    kit::RichEdit* box;
    bool ctrl;
    wchar_t typed;
    bool reaches;
  };
  const Case cases[] = {{e, false, L'\r', false}, {e, true, L'\n', false}, {m, false, L'\r', true}, {m, true, L'\n', true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.box == e ? "single line" : "default box") << (c.ctrl ? ", Ctrl" : ""));
    w.pm.SetFocus(c.box);
    auto* editor = static_cast<fakes::FakeEditBackend*>(c.box->Backend());
    const std::wstring before = editor->text;
    editor->inputs.clear();
    w.recorder.events.clear();
    EXPECT_EQ(w.pm.Input().FocusTakesEnter(c.ctrl), c.reaches);
    kit::InputEvent enter{kit::InputKind::kKeyDown, kit::kKeyReturn};
    enter.ctrl = c.ctrl;
    EXPECT_TRUE(w.pm.Input().OnKeyboard(enter));
    w.pm.Input().OnKeyboard(kit::InputEvent{kit::InputKind::kChar, static_cast<unsigned>(c.typed)});
    EXPECT_EQ(editor->text, c.reaches ? before + c.typed : before);
    EXPECT_EQ(editor->inputs.size(), c.reaches ? 2u : 0u);
    EXPECT_EQ(w.recorder.Types(), c.reaches ? std::vector<std::wstring>{L"textchanged"} : std::vector<std::wstring>{});
  }
  w.pm.SetFocus(nullptr);

  // A click focuses the box; hiding it hands the focus to the nearest box that can take it, and
  // with no such box left there is no focus.
  w.pm.OnButtonDown({20, 15});
  w.pm.OnButtonUp({20, 15});
  EXPECT_EQ(w.pm.Focus(), e);
  EXPECT_TRUE(backend->focused);
  e->SetVisible(false);
  EXPECT_EQ(w.pm.Focus(), m);
  EXPECT_FALSE(backend->focused);
  m->SetVisible(false);
  EXPECT_EQ(w.pm.Focus(), nullptr);
}

TEST(CaptionBand, ClassesThatTakeTheMouseAndResizingBorders) {
  fakes::TestWindow w;
  w.Load(L"<Window caption=\"2,0,10,30\" sizebox=\"4,4,4,4\"><HorizontalLayout>"
         L"<Button width=\"10\"/><Option width=\"10\"/><Text width=\"10\"/><Label width=\"10\"/>"
         L"<Button width=\"10\" enabled=\"false\" mouse=\"false\"/><Label width=\"10\" enabled=\"false\"/>"
         L"</HorizontalLayout></Window>",
         {100, 50});
  struct Case {
    kit::Point p;
    bool caption;
  } cases[] = {{{5, 5}, false},   {{15, 5}, false}, {{25, 5}, false}, {{35, 5}, true},  {{45, 5}, true},
               {{55, 5}, true},   {{70, 29}, true}, {{70, 30}, false}, {{1, 5}, false}, {{89, 5}, true},
               {{90, 5}, false}};
  for (const Case& c : cases) EXPECT_EQ(w.pm.IsCaptionAt(c.p), c.caption) << c.p.x << "," << c.p.y;
  EXPECT_EQ(w.pm.SizeBoxAt({2, 2}), 3u);
  EXPECT_EQ(w.pm.SizeBoxAt({50, 48}), 8u);
  EXPECT_EQ(w.pm.SizeBoxAt({97, 20}), 4u);
  EXPECT_EQ(w.pm.SizeBoxAt({50, 20}), 0u);
}

// Text padding and insets below zero reach past a control's own rectangle. Whatever reaches
// out is clipped to the parent's rectangle less its inset, and a negative inset never lets
// children draw past their container's own rectangle.
TEST(Painting, NegativeTextPaddingAndInsetsAreClippedToTheParent) {
  struct Case {
    const wchar_t* layout;
    const char* kind;
    Rect drawn;  // before clipping
    Rect visible;
  };
  const Case cases[] = {
      // The label fills the inner rect (5,5)-(35,25) and pads its text 4 beyond it on the left and top.
      {L"<W><VerticalLayout inset=\"5,5,5,5\"><Label text=\"t\" textpadding=\"-4,-4,0,0\"/></VerticalLayout></W>",
       "text", XYWH(1, 1, 34, 24), XYWH(5, 5, 30, 20)},
      {L"<W><VerticalLayout inset=\"5,5,5,5\"><Text text=\"t\" textpadding=\"0,0,-3,-2\"/></VerticalLayout></W>",
       "text", XYWH(5, 5, 33, 24), XYWH(5, 5, 30, 20)},
      // The inner container fills (10,10)-(30,20); its inset of -6 lays its child out at (4,4)-(36,26).
      {L"<W><Container inset=\"10,10,10,10\"><Container inset=\"-6,-6,-6,-6\"><Control bkcolor=\"#FF010203\"/>"
       L"</Container></Container></W>",
       "fill", XYWH(4, 4, 32, 22), XYWH(10, 10, 20, 10)},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(kit::WideToUtf8(t.layout));
    ImageWindow w;
    ASSERT_NE(w.Load(t.layout, {40, 30}), nullptr);
    RecordingCanvas c = w.PaintAll();
    ASSERT_EQ(OfKind(c, t.kind).size(), 1u);
    EXPECT_EQ(OfKind(c, t.kind)[0].rect, t.drawn);
    EXPECT_EQ(ClippedDrawing(c, t.kind), t.visible);
  }
}

// Controls that draw only inside their own rectangle keep the shortcut: no clip is pushed for them.
TEST(Painting, ChildrenDrawingInsideNeedNoClip) {
  ImageWindow w;
  w.Load(L"<W><VerticalLayout inset=\"5,5,5,5\"><Label height=\"10\" text=\"t\" textpadding=\"2,2,2,2\"/>"
         L"<Container height=\"10\" inset=\"3,3,3,3\"><Control bkcolor=\"#FF010203\"/></Container></VerticalLayout></W>",
         {40, 30});
  RecordingCanvas c = w.PaintAll();
  EXPECT_EQ(OfKind(c, "clip").size(), 1u);  // the window's own
}
