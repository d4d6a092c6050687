// The real skin laid out at the display scales people use (125 %, 150 %, 200 %): every
// rectangle of the wizard's geometry table lands on the scaled edges, neighbours stay flush,
// and what is drawn (images, text, borders, the caption band) follows the same edges.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "fakes/package_window.h"
#include "kit/core/ui/rich_edit.h"

using fakes::NthOfClass;
using fakes::PackageWindow;
using fakes::XYWH;
using kit::Control;
using kit::Rect;

namespace {

const int kDpis[] = {120, 144, 192};

// The edge x at dpi, written independently of the kit: round half up of x * dpi / 96.
int Scaled(int x, int dpi) { return static_cast<int>(std::floor(x * dpi / 96.0 + 0.5)); }
Rect Scaled(const Rect& r, int dpi) {
  return Rect{Scaled(r.left, dpi), Scaled(r.top, dpi), Scaled(r.right, dpi), Scaled(r.bottom, dpi)};
}

enum class View { kPage0, kPage0Options, kPage1, kPage2 };

void Show(PackageWindow& w, View view, int dpi) {
  auto* tab = static_cast<kit::TabLayout*>(w.Tab());
  switch (view) {
    case View::kPage0:
      tab->SelectPage(0, false);
      break;
    case View::kPage0Options:
      tab->SelectPage(0, false);
      w.Find(L"more_config_info")->SetVisible(true);
      w.pm.SetClientSize({Scaled(582, dpi), Scaled(462, dpi)});
      break;
    case View::kPage1:
      tab->SelectPage(1, false);
      break;
    case View::kPage2:
      tab->SelectPage(2, false);
      break;
  }
}

Control* LabelWithText(Control* root, const std::wstring& text) {
  Control* label = nullptr;
  for (int i = 0; (label = NthOfClass(root, L"Label", i)) != nullptr; ++i) {
    if (label->GetText() == text) return label;
  }
  return nullptr;
}

struct Row {
  const char* what;
  View view;
  std::function<Control*(PackageWindow&)> find;
  Rect design;  // the rectangle at 100 %
};

std::vector<Row> GeometryTable() {
  auto named = [](const wchar_t* name) { return [name](PackageWindow& w) { return w.Find(name); }; };
  auto strip = [](PackageWindow& w) { return static_cast<kit::Container*>(w.root)->ItemAt(1); };
  auto logo = [](int page) {
    return [page](PackageWindow& w) -> Control* {
      Control* c = nullptr;
      for (int i = 0; (c = NthOfClass(w.Page(page), L"Control", i)) != nullptr; ++i) {
        if (c->FixedWidth() == 128 && c->FixedHeight() == 128) return c;
      }
      return nullptr;
    };
  };
  return {
      {"frame", View::kPage0, [](PackageWindow& w) { return w.root; }, XYWH(0, 0, 582, 362)},
      {"tab", View::kPage0, named(L"wizard_setup_tab"), XYWH(1, 1, 580, 360)},
      {"title strip", View::kPage0, strip, XYWH(0, 0, 582, 32)},
      {"title label", View::kPage0, [&](PackageWindow& w) { return NthOfClass(strip(w), L"Label", 0); },
       XYWH(10, 0, 130, 26)},
      {"btn_close", View::kPage0, named(L"btn_close"), XYWH(552, 0, 29, 26)},
      {"background", View::kPage0, [](PackageWindow& w) { return w.Page(0)->ItemAt(0); }, XYWH(1, 1, 580, 360)},
      {"logo 0", View::kPage0, logo(0), XYWH(227, 71, 128, 128)},
      {"logo 1", View::kPage1, logo(1), XYWH(227, 71, 128, 128)},
      {"logo 2", View::kPage2, logo(2), XYWH(227, 71, 128, 128)},
      {"btn_install", View::kPage0, named(L"btn_install"), XYWH(201, 241, 180, 40)},
      {"checkbox_agreement", View::kPage0, named(L"checkbox_agreement"), XYWH(16, 335, 55, 26)},
      {"btn_show_agreement", View::kPage0, named(L"btn_show_agreement"), XYWH(71, 335, 180, 26)},
      {"btn_show_more", View::kPage0, named(L"btn_show_more"), XYWH(481, 335, 85, 26)},
      {"more_config_info", View::kPage0Options, named(L"more_config_info"), XYWH(1, 361, 580, 95)},
      {"separator", View::kPage0Options,
       [](PackageWindow& w) { return static_cast<kit::Container*>(w.Find(L"more_config_info"))->ItemAt(0); },
       XYWH(1, 361, 580, 1)},
      {"label_need_space", View::kPage0Options, named(L"label_need_space"), XYWH(96, 367, 140, 23)},
      {"label_available_space", View::kPage0Options, named(L"label_available_space"), XYWH(236, 367, 250, 23)},
      {"path label", View::kPage0Options, [](PackageWindow& w) { return LabelWithText(w.Page(0), L"安装位置："); },
       XYWH(31, 390, 60, 30)},
      {"richedit_install_path", View::kPage0Options, named(L"richedit_install_path"), XYWH(91, 390, 410, 30)},
      {"btn_select_dir", View::kPage0Options, named(L"btn_select_dir"), XYWH(501, 390, 50, 30)},
      {"checkbox_taskbar_shortcut", View::kPage0Options, named(L"checkbox_taskbar_shortcut"),
       XYWH(31, 430, 175, 23)},
      {"checkbox_startup_shortcut", View::kPage0Options, named(L"checkbox_startup_shortcut"),
       XYWH(306, 430, 200, 23)},
      {"near-white band", View::kPage1, [](PackageWindow& w) { return w.Page(1)->ItemAt(1); },
       XYWH(1, 281, 580, 80)},
      {"slr_progress", View::kPage1, named(L"slr_progress"), XYWH(26, 311, 530, 6)},
      {"progress_tip", View::kPage1, named(L"progress_tip"), XYWH(26, 332, 90, 20)},
      {"progress_pos", View::kPage1, named(L"progress_pos"), XYWH(526, 332, 55, 20)},
      {"btn_exec", View::kPage2, named(L"btn_exec"), XYWH(211, 251, 160, 50)},
  };
}

// Every visible control of the tree, depth first.
void Visible(Control* c, std::vector<Control*>& out) {
  if (!c->IsVisible()) return;
  out.push_back(c);
  if (auto* box = dynamic_cast<kit::Container*>(c)) {
    for (int i = 0; i < box->Count(); ++i) Visible(box->ItemAt(i), out);
  }
}

}  // namespace

TEST(PackageScale, TheWindowOpensAtTheScaledSkinSize) {
  const struct {
    int dpi;
    kit::Size client;
  } cases[] = {{96, {582, 362}}, {120, {728, 453}}, {144, {873, 543}}, {192, {1164, 724}}};
  for (const auto& c : cases) {
    PackageWindow w(c.dpi);
    ASSERT_NE(w.root, nullptr);
    EXPECT_EQ(w.host.resized, c.client) << c.dpi;
    EXPECT_EQ(w.root->Pos(), (Rect{0, 0, c.client.cx, c.client.cy})) << c.dpi;
    EXPECT_EQ(w.root->DesignPos(), XYWH(0, 0, 582, 362)) << c.dpi;
  }
}

TEST(PackageScale, GeometryTableLandsOnTheScaledEdges) {
  for (int dpi : kDpis) {
    for (const Row& row : GeometryTable()) {
      PackageWindow w(dpi);
      ASSERT_NE(w.root, nullptr);
      Show(w, row.view, dpi);
      Control* c = row.find(w);
      ASSERT_NE(c, nullptr) << row.what;
      EXPECT_EQ(c->DesignPos(), row.design) << row.what << " at " << dpi;
      EXPECT_EQ(c->Pos(), Scaled(row.design, dpi)) << row.what << " at " << dpi;
    }
  }
}

TEST(PackageScale, NeighboursNeitherGapNorOverlapAndChildrenStayInside) {
  for (int dpi : kDpis) {
    for (View view : {View::kPage0, View::kPage0Options, View::kPage1, View::kPage2}) {
      PackageWindow w(dpi);
      ASSERT_NE(w.root, nullptr);
      Show(w, view, dpi);
      std::vector<Control*> all;
      Visible(w.root, all);
      ASSERT_GT(all.size(), 10u);
      for (Control* a : all) {
        const Rect &da = a->DesignPos(), &pa = a->Pos();
        // Sizes never shrink below the design and never grow past the scaled length plus one.
        EXPECT_GE(pa.Width(), da.Width());
        EXPECT_LE(pa.Width(), Scaled(da.Width(), dpi) + 1);
        for (Control* b : all) {
          const Rect &db = b->DesignPos(), &pb = b->Pos();
          if (da.right == db.left) EXPECT_EQ(pa.right, pb.left) << "horizontal neighbours at " << dpi;
          if (da.bottom == db.top) EXPECT_EQ(pa.bottom, pb.top) << "vertical neighbours at " << dpi;
          if (da.right <= db.left) EXPECT_LE(pa.right, pb.left) << "overlap at " << dpi;
          if (da.bottom <= db.top) EXPECT_LE(pa.bottom, pb.top) << "overlap at " << dpi;
        }
        if (Control* parent = a->Parent(); parent != nullptr && !a->IsFloat()) {
          const Rect& pp = parent->Pos();
          EXPECT_TRUE(pa.left >= pp.left && pa.top >= pp.top && pa.right <= pp.right && pa.bottom <= pp.bottom)
              << "child outside its parent at " << dpi;
        }
      }
    }
  }
}

TEST(PackageScale, ImagesTextBordersAndCornersFollowTheEdges) {
  PackageWindow w(144);
  ASSERT_NE(w.root, nullptr);
  fakes::RecordingCanvas canvas;
  w.pm.Paint(canvas, Rect{0, 0, 873, 543});
  auto find = [&](const std::string& kind, const Rect& rect) -> const fakes::DrawOp* {
    for (const auto& op : canvas.ops) {
      if (op.kind == kind && op.rect == rect) return &op;
    }
    return nullptr;
  };
  // The ticked agreement box: dest "0,6,13,19" inside the control at 16,335, drawn from the 2x
  // image's third square.
  const fakes::DrawOp* box = find("image", Scaled(Rect{16, 341, 29, 354}, 144));
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->image, nullptr);
  EXPECT_EQ(box->image->width, 26);
  EXPECT_EQ(box->source, (Rect{0, 52, 26, 78}));
  // Its text: textpadding "18,2,0,0", the font made for 144 dpi.
  const fakes::DrawOp* text = find("text", Scaled(Rect{34, 337, 71, 361}, 144));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, L"同意");
  EXPECT_EQ(text->font.size, 12);
  EXPECT_EQ(text->font.dpi, 144);
  // The background stretched over the page from the 2x drawing.
  const fakes::DrawOp* background = find("image", Scaled(XYWH(1, 1, 580, 360), 144));
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->source, (Rect{0, 0, 984, 750}));
  // The 1-pixel frame: each side's width is what lies between its scaled edges, so the frame
  // meets the pages exactly (1.5 pixels round to 2 on the left and top, 1 on the right and bottom).
  const fakes::DrawOp* frame = find("border", Rect{0, 0, 873, 543});
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->corners, (Rect{2, 2, 1, 1}));
  EXPECT_EQ(w.Tab()->Pos(), (Rect{2, 2, 872, 542}));

  // The finish button's 4 by 4 rounded corners grow with the scale.
  static_cast<kit::TabLayout*>(w.Tab())->SelectPage(2, false);
  canvas.ops.clear();
  w.pm.Paint(canvas, Rect{0, 0, 873, 543});
  const fakes::DrawOp* round = find("roundclip", w.Find(L"btn_exec")->Pos());
  ASSERT_NE(round, nullptr);
  EXPECT_EQ(round->round, 6);
}

TEST(PackageScale, NineGridCornersScaleWithTheDisplay) {
  fakes::TestWindow w;
  w.pm.SetScale(kit::Scale(192));
  // A nine-grid image string on a control; the kit hands the canvas source corners in image
  // pixels and screen corners scaled with the display.
  Control* root = w.Load(
      L"<Window><VerticalLayout bkimage=\"file='logo.png' corner='4,5,6,7'\"/></Window>", {200, 100});
  ASSERT_NE(root, nullptr);
  kit::FolderSkinSource images{kit::Utf8ToWide(TESSALY_SOURCE_DIR "/res/images/")};
  w.pm.SetImageSource(&images);
  fakes::RecordingCanvas canvas;
  w.pm.Paint(canvas, Rect{0, 0, 200, 100});
  const fakes::DrawOp* image = nullptr;
  for (const auto& op : canvas.ops) {
    if (op.kind == "image") image = &op;
  }
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->source, (Rect{0, 0, 256, 256}));     // the 2x logo
  EXPECT_EQ(image->corners, (Rect{8, 10, 12, 14}));     // corners in its pixels
  EXPECT_EQ(image->destCorners, (Rect{8, 10, 12, 14}));  // and on the screen at 200 %
  EXPECT_EQ(image->rect, (Rect{0, 0, 200, 100}));
}

TEST(PackageScale, TheCaptionBandEndsAtItsScaledEdge) {
  PackageWindow w(144);
  ASSERT_NE(w.root, nullptr);
  // Band "0,0,0,330": 495 pixels at 150 %; the background below the logo is a drag surface.
  EXPECT_TRUE(w.pm.IsCaptionAt({30, 494}));
  EXPECT_FALSE(w.pm.IsCaptionAt({30, 495}));
  EXPECT_FALSE(w.pm.IsCaptionAt({Scaled(290, 144), Scaled(260, 144)}));  // btn_install
  EXPECT_TRUE(w.pm.IsCaptionAt({Scaled(290, 144), Scaled(130, 144)}));   // logo
}

TEST(PackageScale, AScaleChangeLaysTheTreeOutAgainAndResizesThePathBoxFont) {
  PackageWindow w(96);
  ASSERT_NE(w.root, nullptr);
  Show(w, View::kPage0Options, 96);
  auto* edit = static_cast<kit::RichEdit*>(w.Find(L"richedit_install_path"));
  ASSERT_NE(edit->EnsureBackend(), nullptr);  // made when first needed
  ASSERT_NE(w.host.lastBackend, nullptr);
  EXPECT_EQ(w.host.lastBackend->options.font.dpi, 96);
  w.pm.SetScale(kit::Scale(192));
  w.pm.SetClientSize({1164, 924});
  EXPECT_EQ(edit->Pos(), Scaled(XYWH(91, 390, 410, 30), 192));
  EXPECT_EQ(w.host.lastBackend->options.font.dpi, 192);
  // inset "5,7,2,2": the text area follows the scaled edges too.
  EXPECT_EQ(w.host.lastBackend->rect, Scaled(Rect{96, 397, 499, 418}, 192));
}
