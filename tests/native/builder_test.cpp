// Building control trees from layout documents: resources, window attributes, includes, build
// order, unknown elements and attributes.
#include <gtest/gtest.h>

#include "fakes/test_window.h"
#include "fixtures/reader/zip_builder.h"
#include "kit/core/ui/attribute_syntax.h"
#include "kit/core/ui/container.h"
#include "kit/core/ui/control_classes.h"
#include "kit/core/ui/label.h"

using fakes::TestWindow;
using kit::Control;
using kit::LayoutBuilder;

namespace {

int CountNamed(Control* root, const std::wstring& name) {
  int n = root->Name() == name ? 1 : 0;
  if (auto* box = dynamic_cast<kit::Container*>(root)) {
    for (int i = 0; i < box->Count(); ++i) n += CountNamed(box->ItemAt(i), name);
  }
  return n;
}

class Callback : public kit::IBuilderCallback {
 public:
  Control* CreateControl(const std::wstring& name) override {
    asked.push_back(name);
    return name == L"Custom" ? new kit::Label : nullptr;
  }
  std::vector<std::wstring> asked;
};

}  // namespace

TEST(Builder, IncludesRepeatSkipMissingAndNeverRecurse) {
  TestWindow w;
  w.source.docs[L"item.xml"] = "<R><Control name=\"item\"/></R>";
  w.source.docs[L"self.xml"] = "<R><Control name=\"s\"/><Include source=\"self.xml\"/></R>";
  w.source.docs[L"a.xml"] = "<R><Control name=\"a\"/><Include source=\"b.xml\"/></R>";
  w.source.docs[L"b.xml"] = "<R><Control name=\"b\"/><Include source=\"a.xml\"/></R>";
  Control* root = w.Load(
      L"<W><VerticalLayout name=\"root\">"
      L"<Include source=\"item.xml\" count=\"2\"/>"
      L"<Include source=\"missing.xml\"/><Control name=\"after\"/>"
      L"<Include source=\"item.xml\" count=\"0\"/><Include source=\"item.xml\" count=\"-3\"/><Include count=\"2\"/>"
      L"<Include source=\"self.xml\"/><Include source=\"a.xml\"/>"
      L"</VerticalLayout></W>",
      {100, 100});
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(CountNamed(root, L"item"), 2);
  EXPECT_EQ(CountNamed(root, L"after"), 1);
  EXPECT_EQ(CountNamed(root, L"s"), 1);  // the self-include inside adds nothing
  EXPECT_EQ(CountNamed(root, L"a"), 1);
  EXPECT_EQ(CountNamed(root, L"b"), 1);
  EXPECT_EQ(static_cast<kit::Container*>(root)->Count(), 6);
}

TEST(Builder, RepeatsReuseTheDocumentReadAndParsedOnce) {
  TestWindow w;
  w.source.docs[L"item.xml"] = "<R><Font id=\"4\" name=\"Inc\"/><Control name=\"item\"/></R>";
  Control* root = w.Load(L"<W><Container><Include source=\"item.xml\" count=\"3\"/></Container></W>", {10, 10});
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(CountNamed(root, L"item"), 3);
  EXPECT_EQ(w.source.reads[L"item.xml"], 1);
  EXPECT_EQ(w.pm.Resources().Font(4).face, L"Inc");
}

int TreeDepth(Control* control) {
  int deepest = 0;
  if (auto* box = dynamic_cast<kit::Container*>(control)) {
    for (int i = 0; i < box->Count(); ++i) deepest = std::max(deepest, TreeDepth(box->ItemAt(i)));
  }
  return deepest + 1;
}

TEST(Builder, TreeDepthIsCappedAcrossIncludes) {
  TestWindow w;
  // 40 levels per document, each document including the next: 160 levels written.
  for (int d = 0; d < 4; ++d) {
    std::string doc = "<R>";
    for (int i = 0; i < 40; ++i) doc += "<Container>";
    if (d < 3) doc += "<Include source=\"d" + std::to_string(d + 1) + ".xml\"/>";
    doc += "<Control/>";
    for (int i = 0; i < 40; ++i) doc += "</Container>";
    w.source.docs[L"d" + std::to_wstring(d) + L".xml"] = doc + "</R>";
  }
  Control* root = w.Load(L"<W><Container><Include source=\"d0.xml\"/></Container></W>", {10, 10});
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(TreeDepth(root), LayoutBuilder::kMaxTreeDepth);
}

TEST(Builder, RepeatsAreCappedPerBuild) {
  TestWindow w;
  w.source.docs[L"item.xml"] = "<R><Control/></R>";
  Control* root = w.Load(L"<W><Container><Include source=\"item.xml\" count=\"50000\"/></Container></W>", {10, 10});
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(static_cast<kit::Container*>(root)->Count(), LayoutBuilder::kMaxIncludeRepeats);
}

TEST(Builder, EachWindowKeepsTheTextsAndFontsItsSkinRegistered) {
  // Two windows open at once with skins that number their texts and fonts alike: labels measure
  // and show their own window's, and a shared font of one is not the other's.
  TestWindow first, second;
  first.Load(L"<Window><Font id=\"1\" name=\"One\" shared=\"true\"/><MultiLanguage id=\"1\" value=\"abc\"/>"
             L"<Label name=\"l\" text=\"%{1}\" height=\"20\"/></Window>",
             {200, 20});
  second.Load(L"<Window><MultiLanguage id=\"1\" value=\"abcdef\"/><Label name=\"l\" text=\"%{1}\" height=\"20\"/></Window>",
              {200, 20});
  EXPECT_EQ(first.pm.Resources().ExpandTexts(L"%{1}"), L"abc");
  EXPECT_EQ(second.pm.Resources().ExpandTexts(L"%{1}"), L"abcdef");
  EXPECT_EQ(first.Find(L"l")->EstimateSize({200, 20}).cx, 7 * 3);  // the fake measures 7 per character
  EXPECT_EQ(second.Find(L"l")->EstimateSize({200, 20}).cx, 7 * 6);
  EXPECT_EQ(first.pm.Resources().Font(1).face, L"One");
  EXPECT_TRUE(second.pm.Resources().Font(1).systemDefault);
}

TEST(Builder, FailedDocumentsYieldNothingWithTheReason) {
  fakes::MemorySource source;
  source.docs[L"bad.xml"] = "<Window><Control name='x'/></Window>";
  LayoutBuilder builder;
  EXPECT_EQ(builder.Create(L"nothere.xml", source), nullptr);
  EXPECT_EQ(builder.LastError(), "Could not find ziped file");
  EXPECT_EQ(builder.Create(L"bad.xml", source), nullptr);
  EXPECT_EQ(builder.LastError().rfind("Expected attribute value", 0), 0u) << builder.LastError();
}

TEST(Builder, ResourcesOnlyAtTheRootBeforeControlsAndWindowAttributes) {
  TestWindow w;
  Control* root = w.Load(
      L"<window SIZE=\"300,200\" caption=\"0,0,0,30\" bktrans=\"true\" BkTrans=\"false\" sizebox=\"1,2,3,4\">"
      L"<Label name=\"l\" font=\"3\"/>"
      L"<Font id=\"3\" name=\"0123456789012345678901234567890123456789\" bold=\"TRUE\"/>"
      L"<Font id=\"3\" name=\"Second\" size=\"20\"/>"
      L"<Font name=\"NoId\"/><Font id=\"-1\" name=\"Neg\"/>"
      L"<Default name=\"Button\" value=\"width=&quot;40&quot; height=&quot;10&quot;\"/>"
      L"<MultiLanguage id=\"7\" value=\"seven\"/>"
      L"<VerticalLayout name=\"deep\"><Font id=\"9\" name=\"Deep\"/><Default name=\"Label\" value=\"width=&quot;5&quot;\"/>"
      L"</VerticalLayout></window>",
      {10, 10});
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Name(), L"l");  // the first top-level control; the later one is not the result
  EXPECT_EQ(w.host.resized, (kit::Size{300, 200}));
  EXPECT_EQ(w.pm.Attributes().caption, (kit::Rect{0, 0, 0, 30}));
  EXPECT_EQ(w.pm.Attributes().sizeBox, (kit::Rect{1, 2, 3, 4}));
  ASSERT_EQ(w.pm.Attributes().recorded.size(), 1u);
  EXPECT_EQ(w.pm.Attributes().recorded[0].second, L"true");
  // The later font with the same id replaced the first.
  EXPECT_EQ(w.pm.Resources().Font(3).face, L"Second");
  EXPECT_EQ(w.pm.Resources().Font(3).size, 20);
  EXPECT_FALSE(w.pm.Resources().Font(3).bold);
  EXPECT_TRUE(w.pm.Resources().Font(9).systemDefault);  // deeper resource elements are ignored
  EXPECT_TRUE(w.pm.Resources().Font(-1).systemDefault);
  EXPECT_EQ(w.pm.Resources().DefaultList(L"Label"), nullptr);
  ASSERT_NE(w.pm.Resources().DefaultList(L"Button"), nullptr);
  EXPECT_EQ(w.pm.Resources().ExpandTexts(L"a%{7}b%{8}"), L"a" L"seven" L"b%{8}");
}

TEST(Builder, FontFaceCutSizeDefaultAndDefaultFont) {
  TestWindow w;
  w.Load(L"<W><Font id=\"1\" name=\"0123456789012345678901234567890123456789\" bold=\"True\"/>"
         L"<Font id=\"2\" name=\"D\" size=\"14\" default=\"true\"/><Control/></W>",
         {10, 10});
  EXPECT_EQ(w.pm.Resources().Font(1).face, L"0123456789012345678901234567890");
  EXPECT_EQ(w.pm.Resources().Font(1).size, 12);
  EXPECT_TRUE(w.pm.Resources().Font(1).bold);
  EXPECT_EQ(w.pm.Resources().Font(42).face, L"D");
  EXPECT_EQ(w.pm.Resources().Font(-1).face, L"D");
}

TEST(Builder, FontsThatCannotBeCreatedAreNotRegistered) {
  TestWindow w;
  w.Load(L"<W><Font id=\"1\" name=\"Good\" default=\"true\"/><Font id=\"2\" name=\"Two\"/>"
         L"<Font id=\"2\" name=\"Unmakable\"/><Font id=\"3\" name=\"Unmakable\" default=\"true\"/><Control/></W>",
         {10, 10});
  EXPECT_EQ(w.pm.Resources().Font(2).face, L"Two");        // the failed font did not replace the id's font
  EXPECT_EQ(w.pm.Resources().Font(3).face, L"Good");       // nor was it registered: its id gives the default
  EXPECT_EQ(w.pm.Resources().DefaultFont().face, L"Good");  // which it did not replace
}

TEST(Builder, DefaultListsBeforeOwnAttributesUnknownsRecorded) {
  TestWindow w;
  Callback callback;
  kit::LayoutBuilder builder;
  w.pm.SetClientSize({200, 100});
  Control* root = builder.Create(
      L"<W><Default name=\"button\" value=\"width=&quot;40&quot; height=&quot;10&quot; text=&quot;d&quot;\"/>"
      L"<HorizontalLayout>"
      L"<button name=\"b\" height=\"22\" textalign=\"right\" textalign=\"left\"/>"
      L"<Button name=\"B2\"/>"
      L"<Custom name=\"custom\"/>"
      L"<Gadget name=\"gadget\"><Button name=\"inside\"/></Gadget>"
      L"<Control name=\"plain\"><Button name=\"lost\"/></Control>"
      L"<Control name=\"next\"/>"
      L"</HorizontalLayout></W>",
      w.source, &callback, &w.pm);
  ASSERT_NE(root, nullptr);
  w.pm.AttachRoot(root);
  Control* b = w.pm.FindControl(L"b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->FixedWidth(), 40);   // from the default list for "button"
  EXPECT_EQ(b->FixedHeight(), 22);  // its own attribute wins
  EXPECT_EQ(b->GetText(), L"d");
  ASSERT_NE(b->RecordedAttribute(L"textalign"), nullptr);
  EXPECT_EQ(*b->RecordedAttribute(L"textalign"), L"right");
  EXPECT_EQ(w.pm.FindControl(L"B2")->FixedWidth(), 0);  // lists are found by the name as spelt
  EXPECT_STREQ(w.pm.FindControl(L"custom")->ClassName(), L"Label");
  EXPECT_EQ(w.pm.FindControl(L"gadget"), nullptr);
  EXPECT_EQ(w.pm.FindControl(L"inside"), nullptr);
  EXPECT_EQ(callback.asked, (std::vector<std::wstring>{L"Custom", L"Gadget"}));
  EXPECT_EQ(w.pm.FindControl(L"lost"), nullptr);  // a control in a non-container is dropped
  EXPECT_NE(w.pm.FindControl(L"next"), nullptr);
}

TEST(Builder, UnknownElementInNonContainerIsSkippedAndLaterSiblingsBuilt) {
  TestWindow w;
  Callback callback;
  w.source.docs[L"fonts.xml"] = "<R><Font id=\"5\" name=\"Five\"/></R>";
  w.source.docs[L"fonts2.xml"] = "<R><Font id=\"6\" name=\"Six\"/></R>";
  kit::LayoutBuilder builder;
  Control* root = builder.Create(
      L"<W><VerticalLayout><Button name=\"b\"><Gadget><Control/></Gadget><Include source=\"fonts.xml\"/>"
      L"<Control name=\"lost\"/><Include source=\"fonts2.xml\"/></Button></VerticalLayout></W>",
      w.source, &callback, &w.pm);
  ASSERT_NE(root, nullptr);
  w.pm.AttachRoot(root);
  EXPECT_EQ(callback.asked, (std::vector<std::wstring>{L"Gadget"}));
  EXPECT_EQ(w.pm.Resources().Font(5).face, L"Five");      // the include after the unknown element was built
  EXPECT_EQ(w.pm.FindControl(L"lost"), nullptr);
  EXPECT_TRUE(w.pm.Resources().Font(6).systemDefault);   // a known control in a non-container ended the level
}

TEST(Builder, ElementNamesIgnoreCaseAndGiveClassNames) {
  struct Case {
    const wchar_t* element;
    const wchar_t* cls;
  } cases[] = {{L"control", L"Control"},         {L"CONTAINER", L"Container"}, {L"verticallayout", L"VerticalLayout"},
               {L"HorizontalLayout", L"HorizontalLayout"}, {L"tablayout", L"TabLayout"}, {L"label", L"Label"},
               {L"text", L"Text"},               {L"button", L"Button"},       {L"option", L"Option"},
               {L"checkbox", L"CheckBox"},       {L"richedit", L"RichEdit"},   {L"progress", L"Progress"},
               {L"SLIDER", L"Slider"}};
  for (const Case& c : cases) {
    std::unique_ptr<Control> control(kit::CreateControlByElementName(c.element));
    ASSERT_NE(control, nullptr) << kit::WideToUtf8(c.element);
    EXPECT_STREQ(control->ClassName(), c.cls);
  }
  EXPECT_EQ(kit::CreateControlByElementName(L"Include"), nullptr);
}

TEST(Builder, SelectedCheckBoxStartsTickedWithoutNotification) {
  TestWindow w;
  w.Load(L"<W><VerticalLayout><CheckBox name=\"c\" selected=\"true\"/><CheckBox name=\"d\" selected=\"True\"/>"
         L"</VerticalLayout></W>",
         {10, 10});
  EXPECT_TRUE(static_cast<kit::CheckBox*>(w.Find(L"c"))->IsSelected());
  EXPECT_FALSE(static_cast<kit::CheckBox*>(w.Find(L"d"))->IsSelected());
  EXPECT_TRUE(w.recorder.events.empty());
}

// A package of a few kilobytes whose layout repeats a large document by Include counts asks for
// billions of controls (hours of building, or memory until it runs out). The build's budget
// stops it early and it fails as a broken skin does.
TEST(Builder, BudgetStopsIncludeCountBombs) {
  std::string controls = "<R>";
  for (int i = 0; i < 200000; ++i) controls += "<Control/>";
  controls += "</R>";
  std::string comment = "<R><!--" + std::string(kit::kMaxDocumentBytes - 32, 'x') + "--><Control/></R>";
  struct Bomb {
    const char* install;
    const std::string* included;
  };
  const Bomb bombs[] = {
      // 10,000 repeats of 200,000 controls: past the control budget in the first repeat.
      {"<Window><VerticalLayout><Include source=\"big.xml\" count=\"10000\"/></VerticalLayout></Window>", &controls},
      // 4 MiB documents built 20 times: few controls, but 80 MiB of documents.
      {"<Window><VerticalLayout><Include source=\"big.xml\" count=\"20\"/></VerticalLayout></Window>", &comment},
  };
  for (const Bomb& bomb : bombs) {
    kit_fixtures::ZipBuilder zip;
    zip.Add("install.xml", bomb.install);
    zip.Add("big.xml", *bomb.included);
    const std::string package = zip.Build();
    if (bomb.included == &controls) EXPECT_LT(package.size(), 5000u);  // the size of the real attack
    std::string error;
    auto archive = kit::ZipArchive::Open(reinterpret_cast<const uint8_t*>(package.data()), package.size(), error);
    ASSERT_NE(archive, nullptr) << error;
    kit::ZipDocumentSource source(archive.get());
    fakes::TestWindow w;
    LayoutBuilder builder;
    EXPECT_EQ(builder.Create(L"install.xml", source, nullptr, &w.pm), nullptr);
    EXPECT_EQ(builder.LastError(), "Skin too large");
  }
}

TEST(Builder, BudgetCountsEveryControlAndLeavesTheParentAsItWas) {
  TestWindow w;
  std::string half = "<R>";
  for (size_t i = 0; i < LayoutBuilder::kMaxControls / 2; ++i) half += "<Control/>";
  w.source.docs[L"half.xml"] = half + "</R>";
  // The root and one half fit; another one and a half halves built into it do not.
  Control* fits = w.Load(L"<W><VerticalLayout><Include source=\"half.xml\"/></VerticalLayout></W>", {10, 10});
  ASSERT_NE(fits, nullptr);
  EXPECT_EQ(static_cast<kit::Container*>(fits)->Count(), static_cast<int>(LayoutBuilder::kMaxControls / 2));

  auto* parent = static_cast<kit::Container*>(fits);
  LayoutBuilder builder;
  EXPECT_EQ(builder.Create(L"<W><Control name=\"extra\"/><Include source=\"half.xml\" count=\"3\"/></W>", w.source,
                           nullptr, &w.pm, parent),
            nullptr);
  EXPECT_EQ(builder.LastError(), "Skin too large");
  EXPECT_EQ(parent->Count(), static_cast<int>(LayoutBuilder::kMaxControls / 2));
  EXPECT_EQ(w.Find(L"extra"), nullptr);
}

TEST(Builder, AttributeTableNamesWhatEachClassTakes) {
  // The checker's table of names and the controls' SetAttribute stay in step: every name listed
  // for a class is taken (not recorded) by a control of it, a near miss is recorded, and each
  // class's element builds a control of that class.
  for (const kit::ControlClass* cls : kit::ControlClasses()) {
    SCOPED_TRACE(kit::WideToUtf8(cls->name));
    std::unique_ptr<kit::Control> control(kit::CreateControlByElementName(cls->name));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(&control->Class(), cls);
    EXPECT_EQ(std::wstring(control->ClassName()), cls->name);
    EXPECT_TRUE(kit::IsKindOf(*control, cls->name));
    for (const kit::AttributeSyntax& a : kit::AttributesTakenBy(*control)) {
      control->SetAttribute(a.name, L"1");
      EXPECT_EQ(control->RecordedAttribute(a.name), nullptr) << kit::WideToUtf8(a.name);
      const std::wstring slip = std::wstring(a.name) + L"x";
      control->SetAttribute(slip, L"1");
      EXPECT_NE(control->RecordedAttribute(slip), nullptr) << kit::WideToUtf8(slip);
    }
  }
  kit::Button button;
  EXPECT_FALSE(kit::IsKindOf(button, L"Option"));
  EXPECT_TRUE(kit::IsKindOf(button, L"Label"));
}
