// The element tree of the real skin's pages as assistive technology sees it, the tab order, and
// the events that changes raise.
#include <gtest/gtest.h>

#include <algorithm>

#include "dialoglib/core/accessible_names.h"
#include "dialoglib/core/wizard_focus.h"
#include "dialoglib/core/wizard_texts.h"
#include "fakes/package_window.h"
#include "fakes/test_window.h"
#include "kit/core/ui/accessible_events.h"
#include "kit/core/ui/label.h"
#include "kit/core/ui/rich_edit.h"
#include "kit/core/ui/tab_order.h"
#include "kit/core/utf8.h"

using fakes::XYWH;
using kit::AccessibleEvent;
using kit::AccessibleEventType;
using kit::AccessibleRole;
using kit::AccessibleSnapshot;
using kit::Control;
using kit::Rect;

namespace {

constexpr AccessibleRole kButton = AccessibleRole::kPushButton;
constexpr AccessibleRole kLink = AccessibleRole::kLink;
constexpr AccessibleRole kCheck = AccessibleRole::kCheckButton;
constexpr AccessibleRole kStatic = AccessibleRole::kStaticText;
constexpr AccessibleRole kEdit = AccessibleRole::kEditableText;
constexpr AccessibleRole kBar = AccessibleRole::kProgressBar;
constexpr AccessibleRole kGroup = AccessibleRole::kGrouping;

constexpr unsigned kFocusable = kit::kAccFocusable;
constexpr unsigned kChecked = kit::kAccChecked;
constexpr unsigned kReadOnly = kit::kAccReadOnly;
constexpr unsigned kLinked = kit::kAccLinked;
constexpr unsigned kUnavailable = kit::kAccUnavailable;
constexpr unsigned kDefault = kit::kAccDefault;
constexpr unsigned kCollapsed = kit::kAccCollapsed;
constexpr unsigned kExpanded = kit::kAccExpanded;

// One element as the table writes it; depth 1 is a child of the window, 2 a child of a grouping.
struct Row {
  int depth;
  AccessibleRole role;
  const wchar_t* name;
  const wchar_t* value;
  unsigned state;
  Rect rect;
  const wchar_t* action;
};

struct Wizard : fakes::PackageWindow {
  bool updateMode = false;
  dialoglib::WizardAnnotator annotator{updateMode};
  Wizard() { pm.SetAnnotator(&annotator); }
  AccessibleSnapshot Snapshot() { return AccessibleSnapshot::Build(pm, &annotator, true); }
  kit::TabLayout* Tabs() { return static_cast<kit::TabLayout*>(Tab()); }
  // What the wizard's window does to open the options panel: the panel, then the window's size.
  void OpenOptions() {
    dialoglib::ShowOptionsPanel(pm, true);
    pm.SetClientSize({582, 462});
  }
  int IdOf(const wchar_t* name) {
    const kit::AccessibleElement* e = Snapshot().ForControl(Find(name));
    return e ? e->id : -1;
  }
};

int Depth(const AccessibleSnapshot& s, const kit::AccessibleElement& e) {
  int depth = 0;
  for (int p = e.parent; p >= 0; p = s.Elements()[static_cast<size_t>(p)].parent) ++depth;
  return depth;
}

void ExpectTable(const AccessibleSnapshot& s, const std::vector<Row>& rows) {
  const auto& elements = s.Elements();
  ASSERT_EQ(elements.size(), rows.size() + 1) << "elements besides the window";
  for (size_t i = 0; i < rows.size(); ++i) {
    const kit::AccessibleElement& e = elements[i + 1];
    const Row& row = rows[i];
    SCOPED_TRACE("row " + std::to_string(i) + " " + kit::WideToUtf8(row.name));
    EXPECT_EQ(Depth(s, e), row.depth);
    EXPECT_EQ(e.role, row.role);
    EXPECT_EQ(e.name, row.name);
    EXPECT_EQ(e.value, row.value);
    EXPECT_EQ(e.state, row.state);
    EXPECT_EQ(e.rect, row.rect);
    EXPECT_EQ(e.defaultAction, row.action);
  }
}

// The title "Tessaly" only repeats the window's name: it is not read again.
const std::vector<Row> kTitleStrip = {
    {1, kButton, L"关闭", L"", kFocusable, XYWH(552, 0, 29, 26), L"按下"},
};

std::vector<Row> WithTitle(std::vector<Row> rows) {
  rows.insert(rows.end(), kTitleStrip.begin(), kTitleStrip.end());
  return rows;
}

std::vector<std::wstring> Names(const std::vector<Control*>& controls) {
  std::vector<std::wstring> names;
  for (Control* c : controls) names.push_back(c->Name());
  return names;
}

}  // namespace

TEST(AccessibleTree, WindowIsADialogNamedForTheProduct) {
  Wizard w;
  ASSERT_NE(w.root, nullptr);
  AccessibleSnapshot s = w.Snapshot();
  EXPECT_EQ(s.Window().id, 0);
  EXPECT_EQ(s.Window().role, AccessibleRole::kDialog);
  EXPECT_EQ(s.Window().name, L"Tessaly");
  EXPECT_EQ(s.Window().rect, XYWH(0, 0, 582, 362));
  EXPECT_EQ(s.Window().children.size(), 5u);
  // Nothing focused yet: the focus is on the window itself.
  EXPECT_EQ(s.FocusedId(), 0);
  EXPECT_NE(s.Window().state & kit::kAccFocused, 0u);
  // Without the window's focus nothing is focused.
  EXPECT_EQ(AccessibleSnapshot::Build(w.pm, &w.annotator, false).FocusedId(), -1);
}

TEST(AccessibleTree, ConfigurationPageWithThePanelClosedAndOpen) {
  Wizard w;
  ASSERT_NE(w.root, nullptr);
  ExpectTable(w.Snapshot(), WithTitle({
      {1, kButton, L"立即安装", L"", kFocusable | kDefault, XYWH(201, 241, 180, 40), L"按下"},
      {1, kCheck, L"同意《Tessaly服务条款》", L"", kFocusable | kChecked, XYWH(16, 335, 55, 26), L"取消选中"},
      {1, kLink, L"《Tessaly服务条款》", L"", kFocusable | kLinked, XYWH(71, 335, 180, 26), L"跳转"},
      {1, kButton, L"自定义选项", L"", kFocusable | kCollapsed, XYWH(481, 335, 85, 26), L"按下"},
  }));

  w.OpenOptions();
  w.Find(L"richedit_install_path")->SetText(L"C:\\Program Files\\Tessaly");
  ExpectTable(w.Snapshot(), WithTitle({
      {1, kButton, L"立即安装", L"", kFocusable | kDefault, XYWH(201, 241, 180, 40), L"按下"},
      {1, kCheck, L"同意《Tessaly服务条款》", L"", kFocusable | kChecked, XYWH(16, 335, 55, 26), L"取消选中"},
      {1, kLink, L"《Tessaly服务条款》", L"", kFocusable | kLinked, XYWH(71, 335, 180, 26), L"跳转"},
      {1, kButton, L"自定义选项", L"", kFocusable | kExpanded, XYWH(481, 335, 85, 26), L"按下"},
      {1, kGroup, L"自定义选项", L"", 0, XYWH(1, 361, 580, 95), L""},
      {2, kStatic, L"所需空间: 1.31M", L"", kReadOnly, XYWH(96, 367, 140, 23), L""},
      {2, kStatic, L"可用空间: 105.45G", L"", kReadOnly, XYWH(236, 367, 250, 23), L""},
      {2, kStatic, L"安装位置：", L"", kReadOnly, XYWH(31, 390, 60, 30), L""},
      {2, kEdit, L"安装位置", L"C:\\Program Files\\Tessaly", kFocusable, XYWH(91, 390, 410, 30), L""},
      {2, kButton, L"浏览", L"", kFocusable, XYWH(501, 390, 50, 30), L"按下"},
      {2, kCheck, L"创建任务栏快捷方式", L"", kFocusable, XYWH(31, 430, 175, 23), L"选中"},
      {2, kCheck, L"安装完成后启动浏览器", L"", kFocusable, XYWH(306, 430, 200, 23), L"选中"},
  }));
}

TEST(AccessibleTree, StatesFollowTheControls) {
  Wizard w;
  ASSERT_NE(w.root, nullptr);
  w.OpenOptions();
  static_cast<kit::CheckBox*>(w.Find(L"checkbox_agreement"))->SetSelected(false);
  w.Find(L"btn_install")->SetEnabled(false);
  w.Find(L"richedit_install_path")->SetEnabled(false);
  w.pm.SetFocus(w.Find(L"btn_select_dir"));
  AccessibleSnapshot s = w.Snapshot();
  const auto* install = s.ForControl(w.Find(L"btn_install"));
  const auto* agreement = s.ForControl(w.Find(L"checkbox_agreement"));
  const auto* path = s.ForControl(w.Find(L"richedit_install_path"));
  const auto* browse = s.ForControl(w.Find(L"btn_select_dir"));
  ASSERT_TRUE(install && agreement && path && browse);
  EXPECT_EQ(install->state, kUnavailable | kDefault);
  EXPECT_EQ(agreement->state, kFocusable);
  EXPECT_EQ(agreement->defaultAction, L"选中");
  EXPECT_EQ(path->state, kUnavailable | kReadOnly);
  EXPECT_EQ(browse->state, kFocusable | kit::kAccFocused);
  EXPECT_EQ(s.FocusedId(), browse->id);
  EXPECT_EQ(s.Window().state & kit::kAccFocused, 0u);
}

TEST(AccessibleTree, InstallingAndFinishPages) {
  Wizard w;
  ASSERT_NE(w.root, nullptr);
  // As the wizard enters Installing: close button hidden, page 1 selected.
  w.Find(L"btn_close")->SetVisible(false);
  ASSERT_TRUE(w.Tabs()->SelectPage(1, false));
  static_cast<kit::Slider*>(w.Find(L"slr_progress"))->SetValue(40);
  ExpectTable(w.Snapshot(), {
      {1, kBar, L"安装进度", L"40%", kFocusable | kReadOnly, XYWH(26, 311, 530, 6), L""},
      {1, kStatic, L"正在安装", L"", kReadOnly, XYWH(26, 332, 90, 20), L""},  // the empty position label is left out
  });
  w.updateMode = true;
  w.Find(L"progress_tip")->SetText(dialoglib::TipText(true, 2));  // as the update dialog shows it
  EXPECT_EQ(w.Snapshot().ForControl(w.Find(L"slr_progress"))->name, L"升级进度");
  EXPECT_EQ(w.Snapshot().ForControl(w.Find(L"progress_tip"))->name, L"正在升级");

  w.Find(L"btn_close")->SetVisible(true);
  ASSERT_TRUE(w.Tabs()->SelectPage(2, false));
  ExpectTable(w.Snapshot(), WithTitle({
      {1, kButton, L"立即体验", L"", kFocusable | kDefault, XYWH(211, 251, 160, 50), L"按下"},
  }));
  // The focus lands on it with what has happened.
  EXPECT_EQ(w.Snapshot().ForControl(w.Find(L"btn_exec"))->description, L"升级完成");
  w.updateMode = false;
  EXPECT_EQ(w.Snapshot().ForControl(w.Find(L"btn_exec"))->description, L"安装完成");
}

TEST(AccessibleTree, HitTestingAndNavigationMatchTheScreen) {
  Wizard w;
  ASSERT_NE(w.root, nullptr);
  AccessibleSnapshot s = w.Snapshot();
  int install = w.IdOf(L"btn_install"), agreement = w.IdOf(L"checkbox_agreement"),
      terms = w.IdOf(L"btn_show_agreement"), more = w.IdOf(L"btn_show_more"), close = w.IdOf(L"btn_close");
  EXPECT_EQ(s.IdAt({291, 261}), install);
  EXPECT_EQ(s.IdAt({22, 348}), agreement);
  EXPECT_EQ(s.IdAt({566, 13}), close);  // the title strip lies over the page
  EXPECT_EQ(s.IdAt({291, 135}), 0);     // the logo is decoration: the window
  EXPECT_EQ(s.IdAt({600, 13}), -1);     // outside the client area
  using D = AccessibleSnapshot::Direction;
  EXPECT_EQ(s.Navigate(0, D::kFirstChild), install);
  EXPECT_EQ(s.Navigate(0, D::kLastChild), close);
  EXPECT_EQ(s.Navigate(install, D::kNext), agreement);
  EXPECT_EQ(s.Navigate(agreement, D::kPrevious), install);
  EXPECT_EQ(s.Navigate(close, D::kNext), -1);
  EXPECT_EQ(s.Navigate(agreement, D::kRight), terms);
  EXPECT_EQ(s.Navigate(terms, D::kRight), more);
  EXPECT_EQ(s.Navigate(more, D::kLeft), terms);
  EXPECT_EQ(s.Navigate(install, D::kDown), terms);  // the nearest below, by its centre
  EXPECT_EQ(s.Navigate(terms, D::kUp), install);
  EXPECT_EQ(s.Navigate(more, D::kUp), close);  // above it, in the title strip
  // Only neighbours: nothing lies above the agreement box in its columns, nor right of the
  // install button in its rows (the options button is right of it, but below, past its edge).
  EXPECT_EQ(s.Navigate(agreement, D::kUp), -1);
  EXPECT_EQ(s.Navigate(install, D::kRight), -1);
  EXPECT_EQ(s.Navigate(close, D::kDown), more);
  EXPECT_EQ(s.Navigate(agreement, D::kDown), -1);
  EXPECT_EQ(s.Navigate(agreement, D::kFirstChild), -1);

  // Hit testing finds what is inside a grouping.
  w.OpenOptions();
  AccessibleSnapshot open = w.Snapshot();
  EXPECT_EQ(open.IdAt({296, 405}), w.IdOf(L"richedit_install_path"));
  EXPECT_EQ(open.IdAt({10, 420}), w.IdOf(L"more_config_info"));
}

TEST(TabOrder, ConfigurationPageWithThePanelClosedAndOpen) {
  Wizard w;
  ASSERT_NE(w.root, nullptr);
  Rect client{0, 0, 582, 362};
  EXPECT_EQ(Names(kit::TabOrder(w.root, client)),
            (std::vector<std::wstring>{L"btn_install", L"checkbox_agreement", L"btn_show_agreement", L"btn_show_more",
                                       L"btn_close"}));
  w.OpenOptions();
  client.bottom = 462;
  EXPECT_EQ(Names(kit::TabOrder(w.root, client)),
            (std::vector<std::wstring>{L"btn_install", L"checkbox_agreement", L"btn_show_agreement", L"btn_hide_more",
                                       L"richedit_install_path", L"btn_select_dir", L"checkbox_taskbar_shortcut",
                                       L"checkbox_startup_shortcut", L"btn_close"}));
  // A disabled control is passed over.
  w.Find(L"btn_install")->SetEnabled(false);
  EXPECT_EQ(Names(kit::TabOrder(w.root, client)).front(), L"checkbox_agreement");
}

TEST(TabOrder, TabAndShiftTabWrapAndStartFromWhereTheFocusIs) {
  Wizard w;
  ASSERT_NE(w.root, nullptr);
  auto focus = [&w] { return w.pm.Focus() ? w.pm.Focus()->Name() : std::wstring(L"(none)"); };
  w.pm.OnTabKey(false);
  EXPECT_EQ(focus(), L"btn_install");
  w.pm.OnTabKey(true);
  EXPECT_EQ(focus(), L"btn_close");  // wraps backwards
  w.pm.OnTabKey(false);
  EXPECT_EQ(focus(), L"btn_install");  // and forwards
  // From the page (the focus after a page change) or a plain control that took a click, Tab
  // goes to the next control after it in layout order.
  w.pm.SetFocus(w.Page(0));
  w.pm.OnTabKey(false);
  EXPECT_EQ(focus(), L"btn_install");
  w.pm.OnButtonDown({291, 135});  // the logo
  w.pm.OnButtonUp({291, 135});
  w.pm.OnTabKey(false);
  EXPECT_EQ(focus(), L"btn_install");
  // On the installing page the bar is the one stop.
  w.Find(L"btn_close")->SetVisible(false);
  ASSERT_TRUE(w.Tabs()->SelectPage(1, false));
  w.pm.SetFocus(nullptr);
  w.pm.OnTabKey(false);
  EXPECT_EQ(focus(), L"slr_progress");
  w.pm.OnTabKey(false);
  EXPECT_EQ(focus(), L"slr_progress");
  // A page without any control that takes the focus leaves the focus where it is.
  w.Find(L"slr_progress")->SetVisible(false);
  w.pm.SetFocus(nullptr);
  w.pm.OnTabKey(false);
  EXPECT_EQ(focus(), L"(none)");
}

TEST(FocusCue, DrawnAroundTheFocusedControlOnceTheKeyboardIsUsed) {
  Wizard w;
  ASSERT_NE(w.root, nullptr);
  auto cues = [&w] {
    fakes::RecordingCanvas canvas;
    w.pm.Paint(canvas, Rect{0, 0, 582, 362});
    std::vector<Rect> rects;
    for (const auto& op : canvas.ops) {
      if (op.kind == "focus") rects.push_back(op.rect);
    }
    return rects;
  };
  // A click focuses the agreement box without a cue.
  w.pm.OnButtonDown({22, 348});
  w.pm.OnButtonUp({22, 348});
  EXPECT_EQ(w.pm.Focus(), w.Find(L"checkbox_agreement"));
  EXPECT_TRUE(cues().empty());
  w.pm.OnTabKey(true);
  EXPECT_EQ(cues(), (std::vector<Rect>{XYWH(204, 244, 174, 34)}));  // the install button, 3 pixels in
  w.pm.OnTabKey(false);
  EXPECT_EQ(cues(), (std::vector<Rect>{XYWH(17, 336, 53, 24)}));  // the agreement row has no room: 1 pixel in
  // A control with a focused image in the skin shows that instead.
  w.Find(L"checkbox_agreement")->SetAttribute(L"focusedimage", L"checkbox.png");
  EXPECT_TRUE(cues().empty());
  // Where the system always shows keyboard cues, a click shows one too.
  Wizard always;
  always.pm.SetFocusCueShown(true);
  always.pm.OnButtonDown({291, 261});
  always.pm.OnButtonUp({291, 261});
  fakes::RecordingCanvas canvas;
  always.pm.Paint(canvas, Rect{0, 0, 582, 362});
  int focusOps = 0;
  for (const auto& op : canvas.ops) focusOps += op.kind == "focus";
  EXPECT_EQ(focusOps, 1);
}

TEST(AccessibleEvents, ChangesRaiseOneEventEach) {
  Wizard w;
  ASSERT_NE(w.root, nullptr);
  w.host.invalidated.clear();
  const int install = w.IdOf(L"btn_install"), agreement = w.IdOf(L"checkbox_agreement");
  AccessibleSnapshot before = w.Snapshot();
  // The default action's path: the click. The wizard disables the install button on it.
  ASSERT_TRUE(w.pm.Click(w.Find(L"checkbox_agreement")));
  w.Find(L"btn_install")->SetEnabled(false);
  AccessibleSnapshot after = w.Snapshot();
  EXPECT_EQ(kit::DiffAccessible(before, after),
            (std::vector<AccessibleEvent>{{AccessibleEventType::kStateChange, install},
                                          {AccessibleEventType::kStateChange, agreement},
                                          {AccessibleEventType::kFocus, agreement}}));
  EXPECT_TRUE(kit::DiffAccessible(after, w.Snapshot()).empty()) << "nothing changed, nothing said";
  EXPECT_FALSE(w.pm.Click(w.Find(L"btn_install"))) << "a disabled button takes no click";
  EXPECT_FALSE(w.pm.Click(w.Find(L"btn_hide_more"))) << "nor a hidden one";
}

TEST(AccessibleEvents, PanelAndPagesShowAndHideAsAWhole) {
  Wizard w;
  ASSERT_NE(w.root, nullptr);
  const int more = w.IdOf(L"btn_show_more"), closedPanel = w.IdOf(L"more_config_info");
  EXPECT_EQ(closedPanel, -1) << "the closed panel is no element";
  AccessibleSnapshot closed = w.Snapshot();
  w.OpenOptions();
  AccessibleSnapshot open = w.Snapshot();
  const int less = w.IdOf(L"btn_hide_more"), panel = w.IdOf(L"more_config_info");
  EXPECT_EQ(kit::DiffAccessible(closed, open),
            (std::vector<AccessibleEvent>{{AccessibleEventType::kHide, more},
                                          {AccessibleEventType::kShow, less},
                                          {AccessibleEventType::kShow, panel}}));
  // Ids stay put while the panel comes and goes.
  EXPECT_EQ(open.ForControl(w.Find(L"checkbox_agreement"))->id, closed.ForControl(w.Find(L"checkbox_agreement"))->id);

  // To the installing page: each element of page 0 goes (the page itself is no element), the
  // panel as a whole.
  w.Find(L"btn_close")->SetVisible(false);
  ASSERT_TRUE(w.Tabs()->SelectPage(1, false));
  std::vector<AccessibleEvent> events = kit::DiffAccessible(open, w.Snapshot());
  std::vector<AccessibleEvent> expected;
  for (const wchar_t* name : {L"btn_install", L"checkbox_agreement", L"btn_show_agreement", L"btn_hide_more",
                              L"more_config_info", L"btn_close"}) {
    expected.push_back({AccessibleEventType::kHide, open.ForControl(w.Find(name))->id});
  }
  expected.push_back({AccessibleEventType::kShow, w.IdOf(L"slr_progress")});
  expected.push_back({AccessibleEventType::kShow, w.IdOf(L"progress_tip")});
  EXPECT_EQ(events, expected);
}

// A control that shows text is named by it, whatever the skin or the wizard say; one that shows
// none by the skin's accessiblename, and only without that by the wizard's own table.
TEST(AccessibleNames, TextThenSkinNameThenTheWizardsFallback) {
  struct Case {
    const wchar_t* control;
    const wchar_t* text;
    const wchar_t* inSkin;
    const wchar_t* heard;
  };
  const Case cases[] = {
      {L"btn_install", L"", L"立即安装", L"立即安装"},     // the shipped skin
      {L"btn_install", L"马上安装", L"立即安装", L"马上安装"},  // a skin that shows words: those
      {L"btn_install", L"", L"现在安装", L"现在安装"},     // a redrawn image, named by its designer
      {L"btn_install", L"", L"", L"立即安装"},             // an older skin: the wizard's table
      {L"btn_select_dir", L"", L"", L"浏览"},
      {L"btn_select_dir", L"选择", L"", L"选择"},
      {L"checkbox_taskbar_shortcut", L"固定到任务栏", L"", L"固定到任务栏"},
      {L"richedit_install_path", L"C:\\x", L"目标文件夹", L"目标文件夹"},  // a text box's text is its value
      {L"richedit_install_path", L"C:\\x", L"", L"安装位置"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kit::WideToUtf8(std::wstring(c.control) + L" " + c.text + L" / " + c.inSkin));
    Wizard w;
    ASSERT_NE(w.root, nullptr);
    w.OpenOptions();
    Control* control = w.Find(c.control);
    control->SetText(c.text);
    control->SetAttribute(L"accessiblename", c.inSkin);
    const AccessibleSnapshot snapshot = w.Snapshot();
    const kit::AccessibleElement* e = snapshot.ForControl(control);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->name, c.heard);
  }
  // A control the wizard does not know, with neither text nor a name in the skin, has no name.
  EXPECT_EQ(kit::ChooseAccessibleName(L"", L"", L""), L"");
  // The agreement box reads on into the link beside it, as both are seen.
  Wizard w;
  ASSERT_NE(w.root, nullptr);
  w.Find(L"btn_show_agreement")->SetText(L"《用户协议》");
  EXPECT_EQ(w.Snapshot().ForControl(w.Find(L"checkbox_agreement"))->name, L"同意《用户协议》");
}

TEST(AccessibleEvents, ProgressValueAndTipName) {
  Wizard w;
  ASSERT_NE(w.root, nullptr);
  ASSERT_TRUE(w.Tabs()->SelectPage(1, false));
  auto* bar = static_cast<kit::Slider*>(w.Find(L"slr_progress"));
  const int barId = w.IdOf(L"slr_progress"), tip = w.IdOf(L"progress_tip");
  AccessibleSnapshot at0 = w.Snapshot();
  bar->SetValue(40);
  AccessibleSnapshot at40 = w.Snapshot();
  EXPECT_EQ(kit::DiffAccessible(at0, at40), (std::vector<AccessibleEvent>{{AccessibleEventType::kValueChange, barId}}));
  EXPECT_EQ(at40.Find(barId)->value, L"40%") << "read as native bars are";
  // Glide ticks that end where they started, and a value set again, say nothing.
  bar->SetValue(41);
  bar->SetValue(40);
  EXPECT_TRUE(kit::DiffAccessible(at40, w.Snapshot()).empty());
  // The tip's dots move for the eye: its name stays the text without them, and nothing is said.
  for (const wchar_t* text : {L"正在安装 .", L"正在安装 . .", L"正在安装 . . .", L"正在安装"}) {
    w.Find(L"progress_tip")->SetText(text);
    EXPECT_TRUE(kit::DiffAccessible(at40, w.Snapshot()).empty());
    EXPECT_EQ(w.Snapshot().Find(tip)->name, L"正在安装");
  }
  // A value beyond the range reads as the end the bar shows; a range other than 0 to 100 as its share.
  bar->SetValue(250);
  EXPECT_EQ(w.Snapshot().Find(barId)->value, L"100%");
  bar->SetMaxValue(400);
  EXPECT_EQ(w.Snapshot().Find(barId)->value, L"62%");
}

// A bar's value held back stays as last heard until it is announced; once its page has gone the
// bar is out of the tree (its going heard) but still answers by id, invisible, with its last value.
TEST(AccessibleEvents, AHeldValueIsHeardWhenAnnouncedAndAHiddenBarStillAnswers) {
  Wizard w;
  ASSERT_NE(w.root, nullptr);
  ASSERT_TRUE(w.Tabs()->SelectPage(1, false));
  Control* bar = w.Find(L"slr_progress");
  const int barId = w.IdOf(L"slr_progress");
  AccessibleSnapshot heard = w.Snapshot();
  static_cast<kit::Slider*>(bar)->SetValue(40);
  AccessibleSnapshot held = w.Snapshot();
  held.KeepValueHeard(bar, heard);
  EXPECT_TRUE(kit::DiffAccessible(heard, held).empty()) << "held back";
  static_cast<kit::Slider*>(bar)->SetValue(100);
  AccessibleSnapshot announced = w.Snapshot();
  EXPECT_EQ(kit::DiffAccessible(held, announced),
            (std::vector<AccessibleEvent>{{AccessibleEventType::kValueChange, barId}}));

  w.Find(L"btn_close")->SetVisible(true);
  ASSERT_TRUE(w.Tabs()->SelectPage(2, false));
  AccessibleSnapshot finish = w.Snapshot();
  EXPECT_EQ(finish.Find(barId), nullptr);
  const kit::AccessibleElement* hidden = finish.FindShownOrHidden(barId);
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(hidden->value, L"100%");
  EXPECT_EQ(hidden->name, L"安装进度");
  EXPECT_EQ(hidden->state, kit::kAccInvisible | kReadOnly);
  const std::vector<AccessibleEvent> events = kit::DiffAccessible(announced, finish);
  EXPECT_NE(std::find(events.begin(), events.end(), AccessibleEvent{AccessibleEventType::kHide, barId}), events.end())
      << "its going is heard";
}

TEST(AccessibleEvents, ChangesReachTheHost) {
  // The window learns of every change (to tell its listeners); counted through a host.
  struct CountingHost : fakes::FakeHost {
    int changes = 0;
    void ElementsChanged() override { ++changes; }
  };
  Wizard w;
  ASSERT_NE(w.root, nullptr);
  CountingHost host;
  w.pm.SetHost(&host);
  w.pm.SetFocus(w.Find(L"btn_install"));
  EXPECT_GT(host.changes, 0);
  host.changes = 0;
  w.Find(L"btn_show_agreement")->SetText(L"x");
  EXPECT_GT(host.changes, 0);
  host.changes = 0;
  w.pm.SetClientSize({582, 462});
  EXPECT_GT(host.changes, 0);
  w.pm.SetHost(&w.host);
}

namespace {

std::wstring FocusName(const kit::ControlTree& tree) {
  return tree.Focus() ? tree.Focus()->Name() : std::wstring(L"(none)");
}

// Counts the "click" notifications of the window, as the wizard would act on them.
struct ClickCounter : kit::INotifyListener {
  std::vector<std::wstring> clicks;
  void Notify(kit::Notification& msg) override {
    if (msg.type == L"click") clicks.push_back(msg.sender->Name());
  }
};

struct ClickedWizard : Wizard {
  ClickCounter counter;
  ClickedWizard() { pm.AddNotifier(&counter); }
  ~ClickedWizard() { pm.RemoveNotifier(&counter); }
};

}  // namespace

TEST(WizardFocus, EachPageShowsWithTheFocusOnItsTargetAndSaysSo) {
  struct Case {
    bool updateMode;
    int page;
    const wchar_t* focus;
  };
  // Open, installing, finish; update mode opens on the installing page and ends on the finish.
  const Case cases[] = {{false, 0, L"btn_install"}, {false, 1, L"slr_progress"}, {false, 2, L"btn_exec"},
                        {true, 1, L"slr_progress"}, {true, 2, L"btn_exec"}};
  Wizard w, u;
  u.updateMode = true;
  for (const Case& c : cases) {
    Wizard& wizard = c.updateMode ? u : w;
    SCOPED_TRACE(kit::WideToUtf8(c.focus));
    ASSERT_NE(wizard.root, nullptr);
    wizard.Find(L"btn_close")->SetVisible(c.page != 1);  // as the wizard shows it on each page
    AccessibleSnapshot before = wizard.Snapshot();
    if (c.page == 0) dialoglib::FocusPageTarget(wizard.pm, 0);  // already shown on open
    else dialoglib::ShowWizardPage(wizard.pm, c.page);
    EXPECT_EQ(FocusName(wizard.pm), c.focus);
    AccessibleSnapshot after = wizard.Snapshot();
    ASSERT_GT(after.FocusedId(), 0) << "the focus is on a control, not the dialog";
    EXPECT_EQ(after.Find(after.FocusedId())->control, wizard.Find(c.focus));
    std::vector<AccessibleEvent> events = kit::DiffAccessible(before, after);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), (AccessibleEvent{AccessibleEventType::kFocus, after.FocusedId()})) << "heard last";
  }
  EXPECT_EQ(u.Snapshot().Find(u.Snapshot().FocusedId())->name, L"立即体验");
}

TEST(WizardFocus, ASkinWithoutTheTargetFocusesTheNearestControl) {
  Wizard w;
  ASSERT_NE(w.root, nullptr);
  w.Find(L"btn_exec")->SetVisible(false);
  dialoglib::ShowWizardPage(w.pm, 2);
  EXPECT_EQ(FocusName(w.pm), L"btn_close");
  EXPECT_EQ(dialoglib::PageFocusTarget(5), nullptr);
}

TEST(FocusFallback, AHiddenOrDisabledFocusedControlHandsTheFocusToTheNearestOne) {
  Wizard w;
  ASSERT_NE(w.root, nullptr);
  w.OpenOptions();
  auto takesFocus = [&w] {
    Control* f = w.pm.Focus();
    return f != nullptr && f->IsVisible() && f->IsEnabled() && f->AcceptsFocus();
  };
  // Hidden: the folder button's nearest neighbour is the path box before it.
  w.pm.SetFocus(w.Find(L"btn_select_dir"));
  w.Find(L"btn_select_dir")->SetVisible(false);
  EXPECT_EQ(FocusName(w.pm), L"richedit_install_path");
  // Disabled: nothing takes the focus before the install button, so the agreement box after it.
  w.pm.SetFocus(w.Find(L"btn_install"));
  w.Find(L"btn_install")->SetEnabled(false);
  EXPECT_EQ(FocusName(w.pm), L"checkbox_agreement");
  EXPECT_TRUE(takesFocus());
  // A whole page going: never onto a hidden control.
  w.Find(L"btn_close")->SetVisible(false);
  w.pm.SetFocus(w.Find(L"checkbox_taskbar_shortcut"));
  ASSERT_TRUE(w.Tabs()->SelectPage(1, false));
  dialoglib::FocusPageTarget(w.pm, 1);
  EXPECT_EQ(FocusName(w.pm), L"slr_progress");
  w.Find(L"slr_progress")->SetVisible(false);
  EXPECT_EQ(FocusName(w.pm), L"(none)") << "nothing left to hold it";
}

TEST(Keys, SpacePressesOnKeyDownAndActsOnceOnKeyUpRepeatsIgnored) {
  for (const wchar_t* name : {L"checkbox_agreement", L"btn_show_agreement"}) {
    SCOPED_TRACE(kit::WideToUtf8(name));
    ClickedWizard w;
    ASSERT_NE(w.root, nullptr);
    const ClickCounter& counter = w.counter;
    auto* box = static_cast<kit::CheckBox*>(w.Find(L"checkbox_agreement"));
    w.pm.SetFocus(w.Find(name));
    w.pm.OnKeyDown(kit::kKeySpace, false);
    for (int i = 0; i < 5; ++i) w.pm.OnKeyDown(kit::kKeySpace, false, true);  // held: the keyboard repeats
    EXPECT_TRUE(counter.clicks.empty()) << "nothing acts while Space is down";
    EXPECT_TRUE(box->IsSelected());
    auto* button = static_cast<kit::Button*>(w.Find(name));
    EXPECT_TRUE(button->IsPushed()) << "shown pressed";
    w.pm.OnKeyUp(kit::kKeySpace);
    EXPECT_EQ(counter.clicks, std::vector<std::wstring>{name});
    EXPECT_FALSE(button->IsPushed());
    EXPECT_EQ(box->IsSelected(), std::wstring(name) != L"checkbox_agreement") << "toggled once";
    w.pm.OnKeyUp(kit::kKeySpace);  // a second release without a press does nothing
    EXPECT_EQ(counter.clicks.size(), 1u);
    // A press whose release comes after the focus left presses nothing.
    w.pm.OnKeyDown(kit::kKeySpace, false);
    w.pm.OnTabKey(false);
    w.pm.OnKeyUp(kit::kKeySpace);
    EXPECT_EQ(counter.clicks.size(), 1u);
  }
}

TEST(Keys, EnterOnAButtonActsOnceOnKeyDownEvenWhenHeld) {
  ClickedWizard w;
  ASSERT_NE(w.root, nullptr);
  w.pm.SetFocus(w.Find(L"btn_close"));
  w.pm.OnKeyDown(kit::kKeyReturn, false);
  for (int i = 0; i < 5; ++i) w.pm.OnKeyDown(kit::kKeyReturn, false, true);
  w.pm.OnKeyUp(kit::kKeyReturn);
  EXPECT_EQ(w.counter.clicks, std::vector<std::wstring>{L"btn_close"});
}

TEST(Keys, EnterBelongsToAFocusedButtonLinkOrToggleOnly) {
  Wizard w;
  ASSERT_NE(w.root, nullptr);
  w.OpenOptions();
  struct Case {
    const wchar_t* focus;
    bool takesEnter;
  };
  const Case cases[] = {
      {L"btn_install", true},         {L"btn_close", true},          {L"btn_show_agreement", true},
      {L"btn_hide_more", true},       {L"btn_select_dir", true},     {L"checkbox_agreement", false},
      {L"checkbox_taskbar_shortcut", false}, {L"richedit_install_path", false}, {nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.focus ? kit::WideToUtf8(c.focus) : "nothing");
    w.pm.SetFocus(c.focus ? w.Find(c.focus) : nullptr);
    EXPECT_EQ(w.pm.FocusTakesEnter(), c.takesEnter);
  }
}

TEST(Modal, NothingActsWhileTheWindowWaitsOnAQuestion) {
  ClickedWizard w;
  ASSERT_NE(w.root, nullptr);
  auto* box = static_cast<kit::CheckBox*>(w.Find(L"checkbox_agreement"));
  w.pm.SetFocus(box);
  w.pm.BeginModal();
  w.pm.BeginModal();  // a question asked from inside another's step
  w.pm.EndModal();
  EXPECT_TRUE(w.pm.InputBlocked());
  EXPECT_FALSE(w.pm.Click(w.Find(L"btn_install"))) << "the default action's path";
  w.pm.OnKeyDown(kit::kKeySpace, false);
  w.pm.OnKeyUp(kit::kKeySpace);
  w.pm.OnKeyDown(kit::kKeyReturn, false);
  EXPECT_TRUE(w.counter.clicks.empty());
  EXPECT_TRUE(box->IsSelected());
  w.pm.EndModal();
  EXPECT_FALSE(w.pm.InputBlocked());
  EXPECT_TRUE(w.pm.Click(w.Find(L"btn_install")));
  EXPECT_EQ(w.counter.clicks, std::vector<std::wstring>{L"btn_install"});
}

TEST(PathBox, TabInSelectsTheWholeTextSoTypingReplacesIt) {
  Wizard w;
  ASSERT_NE(w.root, nullptr);
  w.OpenOptions();
  auto* path = static_cast<kit::RichEdit*>(w.Find(L"richedit_install_path"));
  path->SetText(L"C:\\Program Files\\Tessaly");
  w.pm.SetFocus(w.Find(L"btn_hide_more"));
  w.pm.OnTabKey(false);
  ASSERT_EQ(w.pm.Focus(), path);
  auto type = [&w](wchar_t c) { w.pm.Input().OnKeyboard(kit::InputEvent{kit::InputKind::kChar, static_cast<unsigned>(c)}); };
  for (wchar_t c : std::wstring(L"D:\\T")) type(c);
  EXPECT_EQ(path->GetText(), L"D:\\T");
  // Shift+Tab back in from the folder button selects it all again.
  w.pm.OnTabKey(false);
  w.pm.OnTabKey(true);
  type(L'E');
  EXPECT_EQ(path->GetText(), L"E");
}

TEST(PathBox, SpaceFeedbackIsTheBoxsDescriptionAndItsChangesAreHeard) {
  Wizard w;
  ASSERT_NE(w.root, nullptr);
  w.OpenOptions();
  const int path = w.IdOf(L"richedit_install_path"), available = w.IdOf(L"label_available_space");
  AccessibleSnapshot before = w.Snapshot();
  EXPECT_EQ(before.Find(path)->description, L"所需空间: 1.31M可用空间: 105.45G");
  // What the wizard writes when the typed path has no measurable drive.
  w.Find(L"label_available_space")->SetText(L"无效路径或磁盘不可用");
  AccessibleSnapshot after = w.Snapshot();
  EXPECT_EQ(after.Find(path)->description, L"所需空间: 1.31M无效路径或磁盘不可用");
  EXPECT_EQ(kit::DiffAccessible(before, after),
            (std::vector<AccessibleEvent>{{AccessibleEventType::kNameChange, available},
                                          {AccessibleEventType::kDescriptionChange, path}}));
  EXPECT_TRUE(before.Find(w.IdOf(L"btn_install"))->description.empty()) << "only the path box has one";
}

TEST(AccessibleEvents, AFocusRegainedIsAnnouncedAgain) {
  Wizard w;
  ASSERT_NE(w.root, nullptr);
  dialoglib::FocusPageTarget(w.pm, 0);
  AccessibleSnapshot s = w.Snapshot();
  EXPECT_TRUE(kit::DiffAccessible(s, s).empty());
  EXPECT_EQ(kit::DiffAccessible(s, s, true), (std::vector<AccessibleEvent>{{AccessibleEventType::kFocus, s.FocusedId()}}));
}

// The uninstall dialog's pages as assistive technology reads them, each shown as the dialog shows
// it (the close button gone while uninstalling), with the focus on the page's target: the
// question heard with "卸载" on opening, "卸载完成" with "完成" at the end.
TEST(UninstallAccessibility, EachPageReadsItsWordsWithTheFocusOnItsTarget) {
  struct Element {
    AccessibleRole role;
    const wchar_t* name;
    const wchar_t* value;
    unsigned state;
    const wchar_t* description;
  };
  struct Case {
    int page;
    std::vector<Element> elements;
  };
  constexpr AccessibleRole kText = AccessibleRole::kStaticText;
  constexpr AccessibleRole kBox = AccessibleRole::kCheckButton;
  constexpr unsigned kFocused = kit::kAccFocused | kFocusable;
  const Element close{kButton, L"关闭", L"", kFocusable, L""};
  const Case cases[] = {
      {0,
       {{kText, L"确定要卸载Tessaly吗？", L"", kReadOnly, L""},
        {kBox, L"同时删除浏览数据", L"", kFocusable, L""},
        {kButton, L"卸载", L"", kFocused | kDefault, L"确定要卸载Tessaly吗？"},
        {kButton, L"取消", L"", kFocusable, L""},
        close}},
      {1, {{kBar, L"卸载进度", L"42%", kFocused | kReadOnly, L""}, {kText, L"正在卸载", L"", kReadOnly, L""},
           {kText, L"42%", L"", kReadOnly, L""}}},
      {2, {{kText, L"卸载完成", L"", kReadOnly, L""}, {kButton, L"完成", L"", kFocused | kDefault, L"卸载完成"}, close}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page));
    bool updateMode = false;
    dialoglib::WizardAnnotator annotator{updateMode};
    fakes::PackageWindow w(kit::kDesignDpi, L"uninstall.xml");
    ASSERT_NE(w.root, nullptr);
    w.pm.SetAnnotator(&annotator);
    static_cast<kit::Progress*>(w.Find(L"slr_uninst_progress"))->SetValue(42);
    w.Find(L"un_progress_pos")->SetText(dialoglib::PercentText(42));
    w.Find(L"btn_close")->SetVisible(c.page != 1);
    AccessibleSnapshot before = AccessibleSnapshot::Build(w.pm, &annotator, true);
    dialoglib::ShowWizardPage(w.pm, c.page, dialoglib::kUninstallSkin);
    AccessibleSnapshot s = AccessibleSnapshot::Build(w.pm, &annotator, true);
    EXPECT_EQ(s.Window().name, L"Tessaly");
    ASSERT_EQ(s.Elements().size(), c.elements.size() + 1);
    for (size_t i = 0; i < c.elements.size(); ++i) {
      const kit::AccessibleElement& e = s.Elements()[i + 1];
      const Element& want = c.elements[i];
      SCOPED_TRACE(kit::WideToUtf8(want.name));
      EXPECT_EQ(e.role, want.role);
      EXPECT_EQ(e.name, want.name);
      EXPECT_EQ(e.value, want.value);
      EXPECT_EQ(e.state, want.state);
      EXPECT_EQ(e.description, want.description);
    }
    std::vector<AccessibleEvent> events = kit::DiffAccessible(before, s);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), (AccessibleEvent{AccessibleEventType::kFocus, s.FocusedId()})) << "heard last";
  }
}
