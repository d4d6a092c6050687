// The real skin's layout files, built from the res/ folder, give the wizard's rectangles.
#include <gtest/gtest.h>

#include "fakes/package_window.h"

using fakes::NthOfClass;
using fakes::PackageWindow;
using fakes::XYWH;
using kit::Control;
using kit::Rect;

// Each test builds its own PackageWindow, so a page selected or a panel shown in one test starts
// over in the next. The caption rectangle's fourth value, 330, is the bottom of the drag band that
// the last test probes.
TEST(PackageLayout, WindowAttributesFontsAndStartingState) {
  PackageWindow w;
  ASSERT_NE(w.root, nullptr);
  const auto& a = w.pm.Attributes();
  EXPECT_EQ(a.initSize, (kit::Size{582, 362}));
  EXPECT_EQ(a.caption, (Rect{0, 0, 0, 330}));
  EXPECT_EQ(a.sizeBox, Rect{});
  EXPECT_EQ(w.pm.Resources().DefaultFont().size, 12);
  EXPECT_EQ(w.pm.Resources().Font(1).bold, true);
  EXPECT_EQ(w.pm.Resources().Font(-1).face, L"微软雅黑");
  ASSERT_NE(w.pm.Resources().DefaultList(L"VScrollBar"), nullptr);

  // The tab holds six pages and starts on page 0, with pages 1 to 5 hidden, so only the
  // configuration page shows at first.
  EXPECT_EQ(w.Tab()->Count(), 6);
  EXPECT_EQ(static_cast<kit::TabLayout*>(w.Tab())->SelectedIndex(), 0);
  for (int i = 1; i < 6; ++i) EXPECT_FALSE(w.Page(i)->IsVisible()) << i;
  // The options panel and its hide button start hidden; the last test in this file shows the panel
  // and grows the window to fit it.
  EXPECT_FALSE(w.Find(L"more_config_info")->IsVisible());
  EXPECT_FALSE(w.Find(L"btn_hide_more")->IsVisible());
  EXPECT_TRUE(static_cast<kit::CheckBox*>(w.Find(L"checkbox_agreement"))->IsSelected());
  EXPECT_FALSE(static_cast<kit::CheckBox*>(w.Find(L"checkbox_taskbar_shortcut"))->IsSelected());
  EXPECT_TRUE(w.Find(L"btn_install")->IsEnabled());
  // Find gives null for a name absent from the tree. The wide name is converted so that a failure
  // names the missing control.
  for (const wchar_t* name :
       {L"btn_close", L"btn_install", L"btn_show_agreement", L"btn_show_more", L"richedit_install_path",
        L"btn_select_dir", L"label_need_space", L"label_available_space", L"slr_progress", L"progress_tip",
        L"btn_exec"}) {
    EXPECT_NE(w.Find(name), nullptr) << kit::WideToUtf8(name);
  }
  EXPECT_EQ(std::wstring(w.Find(L"slr_progress")->ClassName()), L"Slider");
  EXPECT_EQ(std::wstring(w.Find(L"richedit_install_path")->ClassName()), L"RichEdit");
}

TEST(PackageLayout, ConfigurationPageAt582x362) {
  PackageWindow w;
  ASSERT_NE(w.root, nullptr);
  // XYWH turns x, y, width and height into a Rect. The tab at 1,1 with 580 by 360 inside the 582
  // by 362 root leaves a one-pixel frame on every side.
  EXPECT_EQ(w.root->Pos(), XYWH(0, 0, 582, 362));
  EXPECT_EQ(w.Tab()->Pos(), XYWH(1, 1, 580, 360));
  EXPECT_EQ(w.Page(0)->Pos(), XYWH(1, 1, 580, 360));
  // The title strip is the root's second child.
  Control* strip = static_cast<kit::Container*>(w.root)->ItemAt(1);
  EXPECT_EQ(strip->Pos(), XYWH(0, 0, 582, 32));
  EXPECT_EQ(NthOfClass(strip, L"Label", 0)->Pos(), XYWH(10, 0, 130, 26));
  EXPECT_EQ(NthOfClass(strip, L"Label", 0)->GetText(), L"Tessaly");
  EXPECT_EQ(w.Find(L"btn_close")->Pos(), XYWH(552, 0, 29, 26));
  EXPECT_EQ(w.Page(0)->ItemAt(0)->Pos(), XYWH(1, 1, 580, 360));  // background image area
  EXPECT_EQ(w.Find(L"btn_install")->Pos(), XYWH(201, 241, 180, 40));
  EXPECT_EQ(w.Find(L"checkbox_agreement")->Pos(), XYWH(16, 335, 55, 26));
  EXPECT_EQ(w.Find(L"btn_show_agreement")->Pos(), XYWH(71, 335, 180, 26));
  EXPECT_EQ(w.Find(L"btn_show_more")->Pos(), XYWH(481, 335, 85, 26));
  // The logo on each of the first three pages.
  for (int page : {0, 1, 2}) {
    auto* tab = static_cast<kit::TabLayout*>(w.Tab());
    tab->SelectPage(page, false);
    Control* logo = nullptr;
    for (int i = 0; (logo = NthOfClass(w.Page(page), L"Control", i)) != nullptr; ++i) {
      if (logo->FixedWidth() == 128 && logo->FixedHeight() == 128) break;
    }
    ASSERT_NE(logo, nullptr) << page;
    EXPECT_EQ(logo->Pos(), XYWH(227, 71, 128, 128)) << page;
    EXPECT_EQ(w.Page(page)->Pos(), XYWH(1, 1, 580, 360)) << page;
  }
}

TEST(PackageLayout, OptionsPanelAt582x462) {
  PackageWindow w;
  ASSERT_NE(w.root, nullptr);
  w.Find(L"more_config_info")->SetVisible(true);
  // Showing the panel does not grow the window by itself, so the client height is raised by 100.
  // The tab and page stretch to 460 while btn_install keeps its place.
  w.pm.SetClientSize({582, 462});
  EXPECT_EQ(w.Tab()->Pos(), XYWH(1, 1, 580, 460));
  EXPECT_EQ(w.Page(0)->Pos(), XYWH(1, 1, 580, 460));
  EXPECT_EQ(w.Find(L"btn_install")->Pos(), XYWH(201, 241, 180, 40));
  // The panel starts at y 361, right under the original 1 + 360 page area, and ends at 456.
  EXPECT_EQ(w.Find(L"more_config_info")->Pos(), XYWH(1, 361, 580, 95));
  EXPECT_EQ(static_cast<kit::Container*>(w.Find(L"more_config_info"))->ItemAt(0)->Pos(), XYWH(1, 361, 580, 1));
  // The two space labels are flush: 96 + 140 = 236, where the second begins.
  EXPECT_EQ(w.Find(L"label_need_space")->Pos(), XYWH(96, 367, 140, 23));
  EXPECT_EQ(w.Find(L"label_available_space")->Pos(), XYWH(236, 367, 250, 23));
  Control* pathLabel = nullptr;
  // The path label has no name, so it is found by its text; pathLabel ends null if no label
  // carries that text.
  for (int i = 0; (pathLabel = NthOfClass(w.Page(0), L"Label", i)) != nullptr; ++i) {
    if (pathLabel->GetText() == L"安装位置：") break;
  }
  ASSERT_NE(pathLabel, nullptr);
  EXPECT_EQ(pathLabel->Pos(), XYWH(31, 390, 60, 30));
  // The path row is flush end to end: label 31 + 60 = 91, edit 91 + 410 = 501, button 501 + 50 =
  // 551.
  EXPECT_EQ(w.Find(L"richedit_install_path")->Pos(), XYWH(91, 390, 410, 30));
  EXPECT_EQ(w.Find(L"btn_select_dir")->Pos(), XYWH(501, 390, 50, 30));
  EXPECT_EQ(w.Find(L"checkbox_taskbar_shortcut")->Pos(), XYWH(31, 430, 175, 23));
  EXPECT_EQ(w.Find(L"checkbox_startup_shortcut")->Pos(), XYWH(306, 430, 200, 23));
}

TEST(PackageLayout, InstallingAndFinishPages) {
  PackageWindow w;
  ASSERT_NE(w.root, nullptr);
  auto* tab = static_cast<kit::TabLayout*>(w.Tab());
  ASSERT_TRUE(tab->SelectPage(1, false));
  Control* band = static_cast<kit::Container*>(w.Page(1))->ItemAt(1);
  // The band is page 1's second child; 281 + 80 = 361 puts it on the page's bottom edge.
  EXPECT_EQ(band->Pos(), XYWH(1, 281, 580, 80));
  // The slider's 26-pixel left margin is matched on the right: 26 + 530 = 556, and 582 - 556 = 26.
  EXPECT_EQ(w.Find(L"slr_progress")->Pos(), XYWH(26, 311, 530, 6));
  EXPECT_EQ(w.Find(L"progress_tip")->Pos(), XYWH(26, 332, 90, 20));
  EXPECT_EQ(w.Find(L"progress_pos")->Pos(), XYWH(526, 332, 55, 20));
  // The slider takes no mouse input, so clicks and drags on it do not move it.
  EXPECT_FALSE(w.Find(L"slr_progress")->IsMouseEnabled());
  ASSERT_TRUE(tab->SelectPage(2, false));
  EXPECT_EQ(w.Find(L"btn_exec")->Pos(), XYWH(211, 251, 160, 50));
}

TEST(PackageLayout, CaptionBandSparesButtonsAndTheAgreementRow) {
  PackageWindow w;
  ASSERT_NE(w.root, nullptr);
  // Points are client coordinates at 100 %. Buttons inside the band are not caption, and y 345
  // lies below the band's bottom edge at 330.
  EXPECT_TRUE(w.pm.IsCaptionAt({290, 130}));   // logo
  EXPECT_TRUE(w.pm.IsCaptionAt({50, 10}));     // title text
  EXPECT_TRUE(w.pm.IsCaptionAt({20, 300}));    // background
  EXPECT_FALSE(w.pm.IsCaptionAt({290, 260}));  // btn_install
  EXPECT_FALSE(w.pm.IsCaptionAt({560, 10}));   // btn_close
  EXPECT_FALSE(w.pm.IsCaptionAt({30, 345}));   // agreement row, below the band
}
