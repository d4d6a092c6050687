// The focus cue at display scales; the appearance decided from the system's settings; and the
// real skin's pages drawn in high contrast and in its dark variant against the recording canvas:
// which colour each kind of element takes and which images are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "dialoglib/core/accessible_names.h"
#include "fakes/package_window.h"
#include "kit/core/appearance.h"
#include "kit/core/ui/dark_variant.h"
#include "kit/core/ui/resources.h"
#include "kit/core/utf8.h"

using fakes::DrawOp;
using fakes::XYWH;
using kit::Appearance;
using kit::Rect;
using kit::Scale;

namespace {

// Every colour distinct, so each drawing shows which system colour it took: window, window text,
// button face, button text, link, grey text, highlight.
kit::SystemColors TestColors() {
  return kit::SystemColors{0xFF101010, 0xFFF0F0F0, 0xFF202020, 0xFFE0E0E0, 0xFFFFFF00, 0xFF00FF00, 0xFF00FFFF};
}

struct Wizard : fakes::PackageWindow {
  bool updateMode = false;
  dialoglib::WizardAnnotator annotator{updateMode};
  explicit Wizard(int dpi = kit::kDesignDpi) : PackageWindow(dpi) { pm.SetAnnotator(&annotator); }

  std::vector<DrawOp> PaintAll() {
    fakes::RecordingCanvas canvas;
    const kit::Size client = pm.ClientSize();
    pm.Paint(canvas, Rect{0, 0, client.cx, client.cy});
    return canvas.ops;
  }
  kit::TabLayout& Tabs() { return *static_cast<kit::TabLayout*>(Tab()); }
  // The keyboard's focus on a control, as after Tab.
  void KeyboardFocus(const wchar_t* name) {
    pm.SetFocus(Find(name));
    pm.SetFocusCueShown(true);
  }
  // The skin's image files drawn, by name.
  std::set<std::wstring> ImagesDrawn(const std::vector<DrawOp>& ops) {
    std::set<std::wstring> names;
    for (const wchar_t* file : {L"welcome_background.png", L"logo.png", L"btn_installation_normal.png",
                                L"btn_installation_disable.png", L"checkbox.png", L"arrow_down.png", L"close.png"}) {
      const kit::DecodedImage* image = pm.Resources().Image(std::wstring(file));
      for (const DrawOp& op : ops) {
        if (op.kind == "image" && image != nullptr && op.image == image) names.insert(file);
      }
    }
    return names;
  }
};

std::vector<DrawOp> OpsOfKind(const std::vector<DrawOp>& ops, const char* kind) {
  std::vector<DrawOp> out;
  for (const DrawOp& op : ops) {
    if (op.kind == kind) out.push_back(op);
  }
  return out;
}

// The colour a text was drawn in; 0 when it was not drawn.
uint32_t TextColor(const std::vector<DrawOp>& ops, const std::wstring& text) {
  for (const DrawOp& op : ops) {
    if (op.kind == "text" && op.text == text) return op.color;
  }
  return 0;
}

bool Drew(const std::vector<DrawOp>& ops, const char* kind, const Rect& rect, uint32_t color) {
  return std::any_of(ops.begin(), ops.end(),
                     [&](const DrawOp& op) { return op.kind == kind && op.rect == rect && op.color == color; });
}

TEST(FocusCue, TwoRingsOfBlackAndWhiteAtLeastTwoPixelsAtEveryScale) {
  // The install button (180 x 40 at 201,241) and the agreement row (55 x 26 at 16,335).
  for (int dpi : {96, 120, 144, 168, 192, 288}) {
    SCOPED_TRACE("dpi " + std::to_string(dpi));
    const Scale scale(dpi);
    Wizard w(dpi);
    ASSERT_NE(w.root, nullptr);
    w.KeyboardFocus(L"btn_install");
    std::vector<DrawOp> cues = OpsOfKind(w.PaintAll(), "focus");
    ASSERT_EQ(cues.size(), 1u);
    // 3 units inside the face, each ring one unit rounded: never under a pixel, and the two
    // together never under two.
    EXPECT_EQ(cues[0].rect, scale.Edges(XYWH(204, 244, 174, 34)));
    EXPECT_EQ(cues[0].width, std::max(1, scale.Edge(1)));
    EXPECT_GE(cues[0].width, dpi / kit::kDesignDpi);
    EXPECT_EQ(cues[0].color, 0xFF000000u);
    EXPECT_EQ(cues[0].innerColor, 0xFFFFFFFFu);

    w.KeyboardFocus(L"checkbox_agreement");
    cues = OpsOfKind(w.PaintAll(), "focus");
    ASSERT_EQ(cues.size(), 1u);
    EXPECT_EQ(cues[0].rect, scale.Edges(XYWH(17, 336, 53, 24)));  // a small row: 1 unit in
    EXPECT_EQ(cues[0].width, std::max(1, scale.Edge(1)));
  }
}

TEST(FocusCue, DrawnAsTwoSolidRingsWhereTheCanvasHasNoCueOfItsOwn) {
  // What the GDI canvas draws: the canvas's own rendering of the cue as two borders.
  struct BorderCanvas : fakes::RecordingCanvas {
    void DrawFocusCue(const kit::FocusCue& cue) override { kit::Canvas::DrawFocusCue(cue); }
  } canvas;
  kit::FocusCue cue = kit::MakeFocusCue(XYWH(201, 241, 180, 40), Scale(192), Appearance::Normal());
  canvas.DrawFocusCue(cue);
  ASSERT_EQ(canvas.ops.size(), 2u);
  EXPECT_EQ(canvas.ops[0].rect, XYWH(408, 488, 348, 68));
  EXPECT_EQ(canvas.ops[0].corners, (Rect{2, 2, 2, 2}));
  EXPECT_EQ(canvas.ops[0].color, 0xFF000000u);
  EXPECT_EQ(canvas.ops[1].rect, XYWH(410, 490, 344, 64));  // just inside the outer ring
  EXPECT_EQ(canvas.ops[1].corners, (Rect{2, 2, 2, 2}));
  EXPECT_EQ(canvas.ops[1].color, 0xFFFFFFFFu);
  // A control too small for both rings shows none.
  EXPECT_TRUE(kit::MakeFocusCue(XYWH(0, 0, 3, 3), Scale(96), Appearance::Normal()).rect.IsEmpty());
}

TEST(HighContrast, AForcedAppearanceBelongsToOneWindowAndStandsInForTheSystems) {
  const kit::Appearance contrast = kit::Appearance::HighContrast(kit::SystemColors{});
  kit::ControlTree forced, other;
  forced.ForceAppearance(&contrast);
  EXPECT_EQ(forced.GetAppearance(), contrast) << "taken at once";
  forced.SetAppearance(kit::Appearance::Normal());  // the system's settings read again
  other.SetAppearance(kit::Appearance::Normal());
  EXPECT_EQ(forced.GetAppearance(), contrast);
  EXPECT_EQ(other.GetAppearance(), kit::Appearance::Normal());
  forced.ForceAppearance(nullptr);
  forced.SetAppearance(kit::Appearance::Normal());
  EXPECT_EQ(forced.GetAppearance(), kit::Appearance::Normal()) << "the system's again from its next read";
}

TEST(HighContrast, PageZeroIsDrawnInTheSystemColoursWithItsMeaningfulImagesOnly) {
  const kit::SystemColors c = TestColors();
  Wizard w;
  ASSERT_NE(w.root, nullptr);
  EXPECT_EQ(w.ImagesDrawn(w.PaintAll()),
            (std::set<std::wstring>{L"welcome_background.png", L"logo.png", L"btn_installation_normal.png",
                                    L"checkbox.png", L"arrow_down.png", L"close.png"}));
  w.host.invalidated.clear();
  w.pm.SetAppearance(Appearance::HighContrast(c));
  EXPECT_EQ(w.host.invalidated, (std::vector<Rect>{XYWH(0, 0, 582, 362)})) << "a switch repaints everything";
  const std::vector<DrawOp> ops = w.PaintAll();

  // The product logo is a picture, the tick shows the box's state and the arrow sits beside its
  // button's text; the page's backdrop, the install button's face and the close button's
  // glyphs (its caption is drawn instead) go.
  EXPECT_EQ(w.ImagesDrawn(ops), (std::set<std::wstring>{L"logo.png", L"checkbox.png", L"arrow_down.png"}));
  const std::set<uint32_t> system{c.window, c.windowText, c.buttonFace, c.buttonText, c.link, c.grayText, c.highlight};
  for (const DrawOp& op : ops) {
    if (op.kind == "fill" || op.kind == "text" || op.kind == "border") {
      EXPECT_EQ(system.count(op.color), 1u) << op.kind << " in a skin colour " << std::hex << op.color;
    }
  }
  // Window: background and frame.
  ASSERT_FALSE(ops.empty());
  EXPECT_TRUE(Drew(ops, "fill", XYWH(0, 0, 582, 362), c.window));
  EXPECT_TRUE(Drew(ops, "border", XYWH(0, 0, 582, 362), c.windowText));
  // Texts by the kind of element: label, check box, link, push buttons (an image-only button
  // says its name).
  EXPECT_EQ(TextColor(ops, L"Tessaly"), c.windowText);
  EXPECT_EQ(TextColor(ops, L"同意"), c.windowText);
  EXPECT_EQ(TextColor(ops, L"《Tessaly服务条款》"), c.link);
  EXPECT_EQ(TextColor(ops, L"自定义选项"), c.buttonText);
  EXPECT_EQ(TextColor(ops, L"立即安装"), c.buttonText);
  EXPECT_EQ(TextColor(ops, L"关闭"), c.buttonText);
  // Push buttons have a face and a frame; the link and the check box lie on the window.
  const Rect install = w.Find(L"btn_install")->Pos();
  EXPECT_TRUE(Drew(ops, "fill", install, c.buttonFace));
  EXPECT_TRUE(Drew(ops, "border", install, c.buttonText));
  EXPECT_TRUE(Drew(ops, "border", w.Find(L"btn_close")->Pos(), c.buttonText));
  EXPECT_TRUE(Drew(ops, "border", w.Find(L"btn_show_more")->Pos(), c.buttonText));
  for (const wchar_t* name : {L"btn_show_agreement", L"checkbox_agreement"}) {
    const Rect pos = w.Find(name)->Pos();
    for (const DrawOp& op : ops) {
      EXPECT_FALSE((op.kind == "fill" || op.kind == "border") && op.rect == pos) << kit::WideToUtf8(name);
    }
  }
  EXPECT_TRUE(OpsOfKind(ops, "focus").empty());
}

TEST(HighContrast, DisabledTextIsGreyTheFocusIsHighlightedAndTheSkinComesBack) {
  const kit::SystemColors c = TestColors();
  Wizard w;
  ASSERT_NE(w.root, nullptr);
  w.pm.SetAppearance(Appearance::HighContrast(c));
  w.Find(L"btn_install")->SetEnabled(false);  // as when the agreement is unticked
  w.KeyboardFocus(L"checkbox_agreement");
  std::vector<DrawOp> ops = w.PaintAll();
  EXPECT_EQ(TextColor(ops, L"立即安装"), c.grayText);
  EXPECT_EQ(w.ImagesDrawn(ops).count(L"btn_installation_disable.png"), 0u);
  std::vector<DrawOp> cues = OpsOfKind(ops, "focus");
  ASSERT_EQ(cues.size(), 1u);
  EXPECT_EQ(cues[0].color, c.highlight);
  EXPECT_EQ(cues[0].innerColor, c.highlight);

  // The progress bar: track in the window colour, the filled part highlighted.
  auto* bar = static_cast<kit::Progress*>(w.Find(L"slr_progress"));
  ASSERT_TRUE(w.Tabs().SelectPage(1, false));
  bar->SetValue(50);
  ops = w.PaintAll();
  const Rect filled = w.pm.GetScale().Edges(bar->FilledRect());
  EXPECT_TRUE(Drew(ops, "fill", bar->Pos(), c.window));
  EXPECT_TRUE(Drew(ops, "fill", filled, c.highlight));
  EXPECT_TRUE(Drew(ops, "border", bar->Pos(), c.windowText));
  EXPECT_TRUE(w.ImagesDrawn(ops).count(L"logo.png"));

  // Back to normal: the skin's images and colours return.
  ASSERT_TRUE(w.Tabs().SelectPage(0, false));
  w.Find(L"btn_install")->SetEnabled(true);
  w.pm.SetAppearance(Appearance::Normal());
  ops = w.PaintAll();
  EXPECT_EQ(w.ImagesDrawn(ops).count(L"welcome_background.png"), 1u);
  EXPECT_EQ(TextColor(ops, L"同意"), 0xFF000000u);
  EXPECT_EQ(TextColor(ops, L"立即安装"), 0u) << "its image shows the words";
}

TEST(AppearanceDecision, HighContrastWinsOverDarkAndOnlyZeroMeansDark) {
  struct Row {
    bool highContrast;
    std::optional<uint32_t> appsUseLightTheme;
    bool expectHighContrast;
    bool expectDark;
  };
  const Row rows[] = {
      {false, std::nullopt, false, false},  // Windows 7 and 8: no such value, light
      {false, 1u, false, false},
      {false, 0u, false, true},
      {false, 2u, false, false},            // any other value is light
      {true, 0u, true, false},              // high contrast wins over dark
      {true, std::nullopt, true, false},
      {true, 1u, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.highContrast) + " " +
                 (row.appsUseLightTheme ? std::to_string(*row.appsUseLightTheme) : std::string("absent")));
    kit::SystemLook look;
    look.highContrast = row.highContrast;
    look.colors = TestColors();
    look.appsUseLightTheme = row.appsUseLightTheme;
    const Appearance decided = kit::DecideAppearance(look);
    EXPECT_EQ(decided.highContrast, row.expectHighContrast);
    EXPECT_EQ(decided.dark, row.expectDark);
    if (row.expectHighContrast) EXPECT_EQ(decided.colors, TestColors());
  }
  // Only the change that names the apps' colour mode has it read again.
  EXPECT_TRUE(kit::NamesColorMode(L"ImmersiveColorSet"));
  EXPECT_FALSE(kit::NamesColorMode(nullptr));
  EXPECT_FALSE(kit::NamesColorMode(L"Policy"));
  EXPECT_FALSE(kit::NamesColorMode(L"ImmersiveColorSetX"));
}

TEST(DarkColors, ARoleOfItsOwnWinsUnmappedColoursStayAndTheDrawnAlphaIsKept) {
  kit::DarkColors dark;
  std::vector<kit::DarkColorsProblem> problems;
  ASSERT_TRUE(kit::ParseDarkColors(R"(<Dark>
    <Color light="#FFFFFF" dark="#111111" />
    <Text light="#FFFFFFFF" dark="#FFEEEEEE" />
    <Border light="0xFF123456" dark="#FF654321" />
    <Shade light="#FF000000" dark="#FF222222" />
    <Background light="#FF000000" />
  </Dark>)", dark, problems));
  using kit::ColorRole;
  EXPECT_EQ(dark.Resolve(ColorRole::kBackground, 0xFFFFFFFF), 0xFF111111u) << "Color maps every role";
  EXPECT_EQ(dark.Resolve(ColorRole::kText, 0xFFFFFFFF), 0xFFEEEEEEu) << "Text wins for text";
  EXPECT_EQ(dark.Resolve(ColorRole::kBackground, 0x80FFFFFF), 0x80111111u) << "the drawn alpha stays";
  EXPECT_EQ(dark.Resolve(ColorRole::kBorder, 0xFF123456), 0xFF654321u);
  EXPECT_EQ(dark.Resolve(ColorRole::kText, 0xFF123456), 0xFF123456u) << "a border colour only for borders";
  EXPECT_EQ(dark.Resolve(ColorRole::kBackground, 0xFF000000), 0xFF000000u) << "entries that cannot be read add nothing";
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].at.line, 5);
  EXPECT_NE(problems[0].message.find("Shade is none of"), std::string::npos);
  EXPECT_NE(problems[1].message.find("needs both light and dark"), std::string::npos);
}

TEST(DarkImages, DarkPartnersComeFirstAndTheDark1xBeforeTheLight2x) {
  auto files = [](bool aboveOne, bool dark) {
    std::vector<std::pair<std::wstring, int>> out;
    for (const kit::ImageFileChoice& c : kit::ImageFilesFor(L"logo.png", aboveOne, dark)) out.emplace_back(c.file, c.factor);
    return out;
  };
  using V = std::vector<std::pair<std::wstring, int>>;
  EXPECT_EQ(files(false, false), (V{{L"logo.png", 1}}));
  EXPECT_EQ(files(true, false), (V{{L"logo@2x.png", 2}, {L"logo.png", 1}}));
  EXPECT_EQ(files(false, true), (V{{L"dark/logo.png", 1}, {L"logo.png", 1}}));
  EXPECT_EQ(files(true, true), (V{{L"dark/logo@2x.png", 2}, {L"dark/logo.png", 1}, {L"logo@2x.png", 2}, {L"logo.png", 1}}));
}

// The dark image a page drew for a light file name, at the window's scale.
const kit::DecodedImage* DarkImage(Wizard& w, const std::wstring& file) {
  const std::wstring name = w.pm.GetScale().IsAboveOne() ? file.substr(0, file.size() - 4) + L"@2x.png" : file;
  return w.pm.Resources().Image(kit::DarkPartnerName(name));
}
bool DrewImage(const std::vector<DrawOp>& ops, const kit::DecodedImage* image) {
  return image != nullptr &&
         std::any_of(ops.begin(), ops.end(), [&](const DrawOp& op) { return op.kind == "image" && op.image == image; });
}

TEST(DarkMode, TheSwitchesRepaintTheWholeWindowOnceAndNothingWhenNothingChanges) {
  Wizard w;
  ASSERT_NE(w.root, nullptr);
  const std::vector<Rect> whole{XYWH(0, 0, 582, 362)};
  struct Step {
    Appearance to;
    bool repaints;
  };
  const Step steps[] = {{Appearance::Dark(), true},
                        {Appearance::Dark(), false},
                        {Appearance::HighContrast(TestColors()), true},  // high contrast turned on over dark
                        {Appearance::Dark(), true},                      // and off again: dark
                        {Appearance::Normal(), true},
                        {Appearance::Normal(), false}};
  int number = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE("step " + std::to_string(number++));
    w.host.invalidated.clear();
    w.pm.SetAppearance(step.to);
    EXPECT_EQ(w.pm.GetAppearance(), step.to);
    EXPECT_EQ(w.host.invalidated, step.repaints ? whole : std::vector<Rect>{});
  }
}

TEST(DarkMode, PagesDrawDarkColoursAndPartnersAndTheRestAsInLight) {
  for (int dpi : {96, 192}) {
    SCOPED_TRACE("dpi " + std::to_string(dpi));
    Wizard w(dpi);
    ASSERT_NE(w.root, nullptr);
    const std::vector<DrawOp> light = w.PaintAll();
    w.pm.SetAppearance(Appearance::Dark());
    std::vector<DrawOp> ops = w.PaintAll();
    ASSERT_EQ(ops.size(), light.size()) << "the same page, only other colours and images";
    // The page and its backdrop, the check box and the options arrow in their dark partners;
    // the logo and the blue install button have none and are the light ones.
    EXPECT_TRUE(Drew(ops, "fill", Scale(dpi).Edges(XYWH(0, 0, 582, 362)), 0xFF202124u));
    for (const wchar_t* file : {L"welcome_background.png", L"checkbox.png", L"arrow_down.png", L"close.png"}) {
      EXPECT_TRUE(DrewImage(ops, DarkImage(w, file))) << kit::WideToUtf8(file);
    }
    EXPECT_TRUE(DrewImage(ops, w.pm.Resources().Image(std::wstring(dpi > 96 ? L"logo@2x.png" : L"logo.png"))));
    EXPECT_EQ(TextColor(ops, L"Tessaly"), 0xFFE8EAEDu);
    EXPECT_EQ(TextColor(ops, L"同意"), 0xFFE8EAEDu);
    EXPECT_EQ(TextColor(ops, L"《Tessaly服务条款》"), 0xFF4B9FF0u);
    EXPECT_EQ(TextColor(ops, L"自定义选项"), 0xFF4B9FF0u);
    // The keyboard's cue keeps its black and white rings, whatever the dark colours map.
    w.KeyboardFocus(L"btn_install");
    std::vector<DrawOp> cues = OpsOfKind(w.PaintAll(), "focus");
    ASSERT_EQ(cues.size(), 1u);
    EXPECT_EQ(cues[0].color, 0xFF000000u);
    EXPECT_EQ(cues[0].innerColor, 0xFFFFFFFFu);

    // The progress page: its panel, its labels and the bar's track; the finish page's white text
    // on green stays.
    ASSERT_TRUE(w.Tabs().SelectPage(1, false));
    ops = w.PaintAll();
    EXPECT_TRUE(DrewImage(ops, DarkImage(w, L"process_bottom.png")));
    EXPECT_EQ(TextColor(ops, L"正在安装"), 0xFFBDC1C6u);
    ASSERT_TRUE(w.Tabs().SelectPage(2, false));
    EXPECT_EQ(TextColor(w.PaintAll(), L"立即体验"), 0u) << "its image shows the words";

    // Back to light: the very same drawing as before.
    ASSERT_TRUE(w.Tabs().SelectPage(0, false));
    w.pm.SetFocus(nullptr);
    w.pm.SetAppearance(Appearance::Normal());
    ops = w.PaintAll();
    ASSERT_EQ(ops.size(), light.size());
    for (size_t i = 0; i < ops.size(); ++i) {
      EXPECT_TRUE(ops[i].kind == light[i].kind && ops[i].color == light[i].color && ops[i].image == light[i].image &&
                  ops[i].rect == light[i].rect)
          << "op " << i << " " << ops[i].kind;
    }
  }
}

}  // namespace
