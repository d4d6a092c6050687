// Checks the skin archive the build packed (SKIN_ZIP_PATH) through the kit's own readers: what
// the wizard window loads must be there, in the form the reader accepts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kit/core/image.h"
#include "kit/core/image_string.h"
#include "kit/core/values.h"
#include "kit/core/xml_document.h"
#include "kit/core/zip_archive.h"

namespace {

// Each image's expected pixel size at normal scale; the @2x file is checked at twice these.
struct ImageEntry {
  const char* name;
  int width;
  int height;
};

// Stacked state images are three slices high: checkbox.png at 13x39 is three 13-pixel slices, as
// StateSlicesDifferFromEachOther checks.
const ImageEntry kImages[] = {
    {"arrow_down.png", 15, 45},
    {"arrow_up.png", 15, 45},
    {"bgtop.png", 310, 320},
    {"btn_installation_normal.png", 180, 40},
    {"btn_installation_hovered.png", 180, 40},
    {"btn_installation_pressed.png", 180, 40},
    {"btn_installation_disable.png", 180, 40},
    {"cancel.png", 68, 81},
    {"checkbox.png", 13, 39},
    {"close.png", 29, 78},
    {"edit.png", 224, 30},
    {"finish.png", 160, 50},
    {"license_bg.png", 50, 50},
    {"logo.png", 128, 128},
    {"min.png", 32, 78},
    {"modify1.png", 50, 30},
    {"modify2.png", 50, 30},
    {"modify3.png", 50, 30},
    {"msgWarning.png", 40, 40},
    {"ok.png", 68, 78},
    {"process_bottom.png", 420, 3},
    {"process_top.png", 420, 3},
    {"uninst_process_bottom.png", 420, 3},
    {"uninst_process_top.png", 420, 3},
    {"welcome_background.png", 492, 375},
    {"uninstall.png", 68, 81},
    {"uninst_ok.png", 93, 96},
};

// Eleven layouts, which with the 27 images make the 38 names counted in the first test.
const char* const kLayouts[] = {
    "install.xml",       "default.xml",      "configpage.xml",       "installingpage.xml",      "finishpage.xml",
    "uninstallpage.xml", "uninstallingpage.xml", "uninstallfinishpage.xml", "msgBox.xml", "uninstall.xml",
    "dark.xml",
};

// The images with a dark partner, "dark/<name>" (and its 2x file), of the light image's size.
const char* const kDarkPartners[] = {
    "welcome_background.png", "bgtop.png",       "close.png",   "arrow_down.png", "arrow_up.png",
    "checkbox.png",           "process_bottom.png", "uninst_process_top.png", "btn_installation_disable.png",
    "modify1.png",            "modify2.png",     "modify3.png", "cancel.png",
};

// Images the layouts name on purpose without packing them: the states that use them fall back
// to the normal image, and the rest belong to parts nobody opens.
const std::set<std::wstring> kNamedButAbsent = {
    L"finish@x1.png", L"finish@x2.png", L"scroll.png", L"scroll1.png", L"close1.png",
};

// Entry names and image strings are plain ASCII.
std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }
// Characters at or above 0x80 become '?', so a non-ASCII value shows up as '?' in messages and
// lookups.
std::string Narrow(const std::wstring& ascii) {
  std::string out;
  for (wchar_t c : ascii) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// Goes through unsigned char because std::tolower needs a non-negative value.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// An equal string counts as a match, so an attribute named exactly "image" is collected.
bool EndsWith(const std::wstring& s, const std::wstring& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The archive is read and opened once for the whole suite; bytes_ is kept beside it for the raw
// checks on the end record.
class SkinPackage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::ifstream in(SKIN_ZIP_PATH, std::ios::binary);
    // An unreadable path yields an empty string; Open then fails on no bytes, and SetUp reports it
    // in every test.
    bytes_ = new std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::string error;
    // release hands ownership to the raw static pointer, which TearDownTestSuite deletes before
    // the bytes it was opened from.
    archive_ = kit::ZipArchive::Open(reinterpret_cast<const uint8_t*>(bytes_->data()), bytes_->size(), error)
                   .release();
  }
  static void TearDownTestSuite() {
    delete archive_;
    delete bytes_;
  }
  // ASSERT in SetUp stops each test before it can use a null archive_.
  void SetUp() override { ASSERT_NE(archive_, nullptr) << "cannot open " << SKIN_ZIP_PATH; }

  // A failure is an EXPECT naming the entry, and Read leaves out empty on failure, so the test
  // goes on with empty bytes.
  static std::string Entry(const std::string& name) {
    std::string out, error;
    EXPECT_TRUE(archive_->Read(Wide(name), out, error, kit::kMaxDocumentBytes)) << name << ": " << error;
    return out;
  }

  static kit::DecodedImage Image(const std::string& name) {
    kit::DecodedImage image;
    std::string error;
    // An image that fails to decode comes back as a default DecodedImage, and the size checks then
    // report it as well.
    EXPECT_TRUE(kit::DecodeImage(Entry(name), image, error)) << name << ": " << error;
    return image;
  }

  static kit::XmlElement Document(const std::string& name) {
    kit::XmlElement root;
    std::string error;
    // Returns the document's root element; a parse failure is reported here and the root comes
    // back as it was default-constructed.
    EXPECT_TRUE(kit::ParseXmlDocument(Entry(name), root, error)) << name << ": " << error;
    return root;
  }

  static std::string* bytes_;
  static kit::ZipArchive* archive_;
};

std::string* SkinPackage::bytes_ = nullptr;
kit::ZipArchive* SkinPackage::archive_ = nullptr;

// The image drawn at twice the size for scaled displays: "name@2x.png" beside "name.png".
std::string TwiceName(const std::string& name) { return name.substr(0, name.size() - 4) + "@2x.png"; }

TEST_F(SkinPackage, HoldsExactlyTheLayoutsAndImagesWithoutFoldersOrComment) {
  // A multiset keeps duplicates, so a name packed twice makes actual differ from expected.
  std::multiset<std::string> expected(std::begin(kLayouts), std::end(kLayouts));
  for (const ImageEntry& image : kImages) expected.insert(image.name);
  // Pins the table sizes at 11 layouts plus 27 images before the @2x and dark names are added, for
  // 91 names in all.
  ASSERT_EQ(expected.size(), 38u);
  for (const ImageEntry& image : kImages) expected.insert(TwiceName(image.name));
  for (const char* name : kDarkPartners) {
    expected.insert(std::string("dark/") + name);
    expected.insert("dark/" + TwiceName(name));
  }

  std::multiset<std::string> actual;
  for (const kit::ZipEntryInfo& entry : archive_->Entries()) {
    actual.insert(entry.name);
    // Flat, but for the dark partners' one level.
    const std::string flat = entry.name.rfind("dark/", 0) == 0 ? entry.name.substr(5) : entry.name;
    EXPECT_EQ(flat.find_first_of("/\\"), std::string::npos) << "folder in " << entry.name;
  }
  // Equal multisets mean no entry is missing, extra or duplicated.
  EXPECT_EQ(actual, expected);

  // With no archive comment the end record is the archive's last 22 bytes, and its
  // comment length (its last two bytes) is zero.
  ASSERT_GE(bytes_->size(), 22u);
  const std::string end = bytes_->substr(bytes_->size() - 22);
  EXPECT_EQ(end.substr(0, 4), std::string("PK\x05\x06", 4));
  EXPECT_EQ(end.substr(20, 2), std::string("\0\0", 2));
}

TEST_F(SkinPackage, StoresTheCheckBoxImageAndDeflatesTheRest) {
  for (const kit::ZipEntryInfo& entry : archive_->Entries()) {
    EXPECT_EQ(entry.method, entry.name == "checkbox.png" ? 0 : 8) << entry.name;
  }
}

TEST_F(SkinPackage, EveryImageDecodesToItsSize) {
  for (const ImageEntry& expected : kImages) {
    const kit::DecodedImage image = Image(expected.name);
    EXPECT_EQ(image.width, expected.width) << expected.name;
    EXPECT_EQ(image.height, expected.height) << expected.name;
  }
}

TEST_F(SkinPackage, EveryImageHasATwiceAsLargeDrawing) {
  for (const ImageEntry& expected : kImages) {
    const std::string name = TwiceName(expected.name);
    const kit::DecodedImage image = Image(name);
    EXPECT_EQ(image.width, 2 * expected.width) << name;
    EXPECT_EQ(image.height, 2 * expected.height) << name;
    // Compares encoded bytes, ruling out the normal file packed again under the @2x name.
    EXPECT_NE(Entry(name), Entry(expected.name)) << name;
  }
}

TEST_F(SkinPackage, EveryDarkPartnerHasItsLightImagesSizesAndOtherPixels) {
  for (const char* light : kDarkPartners) {
    for (const std::string& name : {std::string(light), TwiceName(light)}) {
      SCOPED_TRACE(name);
      const kit::DecodedImage lightImage = Image(name);
      const kit::DecodedImage darkImage = Image("dark/" + name);
      EXPECT_EQ(darkImage.width, lightImage.width);
      EXPECT_EQ(darkImage.height, lightImage.height);
      // Sizes match while the encoded bytes differ, so the dark file is not the light one copied.
      EXPECT_NE(Entry("dark/" + name), Entry(name));
    }
  }
}

TEST_F(SkinPackage, UninstallProgressImagesSwapTheInstallOnes) {
  // Byte-for-byte equal: each uninstall bar image is the install image of the other position, and
  // the install pair differs, so the swap is visible.
  EXPECT_EQ(Entry("uninst_process_bottom.png"), Entry("process_top.png"));
  EXPECT_EQ(Entry("uninst_process_top.png"), Entry("process_bottom.png"));
  EXPECT_NE(Entry("process_top.png"), Entry("process_bottom.png"));
}

TEST_F(SkinPackage, LayoutsAreUtf8WithADeclarationAndOnlyDefaultXmlLacksTheByteOrderMark) {
  const std::string bom = "\xEF\xBB\xBF";
  for (const char* name : kLayouts) {
    SCOPED_TRACE(name);
    std::string text = Entry(name);
    const bool hasBom = text.compare(0, bom.size(), bom) == 0;
    EXPECT_EQ(hasBom, std::string(name) != "default.xml");
    if (hasBom) text.erase(0, bom.size());
    // ASSERT returns from the whole test, so the first layout without a declaration stops the
    // checks of the layouts after it.
    ASSERT_EQ(text.compare(0, 5, "<?xml"), 0);
    // Lowercased up to "?>" so Encoding="UTF-8" passes too; without "?>", find gives npos and the
    // rest of the text is taken.
    const std::string declaration = Lower(text.substr(0, text.find("?>")));
    EXPECT_NE(declaration.find("encoding=\"utf-8\""), std::string::npos) << declaration;
    // The result is discarded; Document's own EXPECT reports a parse failure.
    Document(name);  // parses, with the reader's XML subset
  }
}

// Walks what a window builds from its root layout: every Include is followed to its document,
// whose root children take its place. Resource elements (Font, Default, ...) at a document's
// top are not controls.
class LoadedLayouts {
 public:
  // A control's element name and the document in which it is named.
  struct Control {
    std::wstring element;
    std::string document;
  };

  // The whole walk runs in the constructor; load is called on every Include, so a document
  // included twice is walked twice and adds its names to byName twice.
  LoadedLayouts(const std::function<kit::XmlElement(const std::string&)>& load, const std::string& root)
      : load_(load) {
    VisitDocument(root);
  }

  std::set<std::string> documents;
  // A multimap keeps repeated names, so tests can require a count of exactly one.
  std::multimap<std::wstring, Control> byName;
  std::vector<std::pair<std::string, std::wstring>> imageStrings;  // document, value

 private:
  void VisitDocument(const std::string& name) {
    documents.insert(name);
    const kit::XmlElement root = load_(name);
    for (const kit::XmlElement& child : root.children) {
      // Only a document's root children are checked for resource kinds; a Font or Default nested
      // deeper is walked as a control.
      if (IsResourceElement(child.name)) {
        CollectDefaultImages(name, child);
        continue;
      }
      Visit(name, child);
    }
  }

  void Visit(const std::string& document, const kit::XmlElement& element) {
    // The element name is compared without case; ASSERT_NE here returns from Visit only, and the
    // test goes on marked failed.
    if (kit::EqualsIgnoreCase(element.name, L"Include")) {
      const std::wstring* source = element.Attribute(L"source");
      ASSERT_NE(source, nullptr) << document;
      // The included document goes through VisitDocument, so its own top-level resources are
      // skipped as well.
      VisitDocument(Narrow(*source));
      return;
    }
    for (const kit::XmlAttribute& attribute : element.attributes) {
      // Attribute names are compared exactly, with case, unlike element names.
      if (attribute.name == L"name") byName.insert({attribute.value, Control{element.name, document}});
      if (EndsWith(attribute.name, L"image")) imageStrings.push_back({document, attribute.value});
    }
    for (const kit::XmlElement& child : element.children) Visit(document, child);
  }

  void CollectDefaultImages(const std::string& document, const kit::XmlElement& resource) {
    const std::wstring* value = resource.Attribute(L"value");
    // Only a Default element with a value adds images; Font, Image and MultiLanguage contribute
    // nothing here.
    if (!kit::EqualsIgnoreCase(resource.name, L"Default") || !value) return;
    // The value is itself an attribute list, parsed so that its image attributes count like those
    // on controls.
    for (const auto& [name, attributeValue] : kit::ParseAttributeList(*value)) {
      if (EndsWith(name, L"image")) imageStrings.push_back({document, attributeValue});
    }
  }

  static bool IsResourceElement(const std::wstring& name) {
    for (const wchar_t* kind : {L"Font", L"Default", L"Image", L"MultiLanguage"}) {
      if (kit::EqualsIgnoreCase(name, kind)) return true;
    }
    return false;
  }

  std::function<kit::XmlElement(const std::string&)> load_;
};

TEST_F(SkinPackage, TheTwoWindowsLoadEveryLayoutButTheMessageBox) {
  // Document is static, so its address converts to the std::function the walker takes.
  LoadedLayouts install(&SkinPackage::Document, "install.xml");
  LoadedLayouts uninstall(&SkinPackage::Document, "uninstall.xml");
  std::set<std::string> expected(std::begin(kLayouts), std::end(kLayouts));
  expected.erase("msgBox.xml");
  expected.erase("uninstall.xml");
  expected.erase("dark.xml");  // read beside the root for its colours, included by none
  // The install window still holds the uninstall pages, unselected, for skins made for it.
  EXPECT_EQ(install.documents, expected);
  // The uninstall window pulls in only its own three pages and default.xml.
  EXPECT_EQ(uninstall.documents, (std::set<std::string>{"uninstall.xml", "default.xml", "uninstallpage.xml",
                                                        "uninstallingpage.xml", "uninstallfinishpage.xml"}));
}

TEST_F(SkinPackage, EveryControlTheCodeFindsIsNamedOnceWithItsClass) {
  const std::map<std::wstring, std::wstring> kControls = {
      {L"wizard_setup_tab", L"TabLayout"},
      {L"btn_close", L"Button"},
      {L"btn_install", L"Button"},
      {L"checkbox_agreement", L"CheckBox"},
      {L"btn_show_agreement", L"Button"},
      {L"btn_show_more", L"Button"},
      {L"btn_hide_more", L"Button"},
      {L"more_config_info", L"VerticalLayout"},
      {L"checkbox_taskbar_shortcut", L"CheckBox"},
      {L"checkbox_startup_shortcut", L"CheckBox"},
      {L"richedit_install_path", L"RichEdit"},
      {L"btn_select_dir", L"Button"},
      {L"label_need_space", L"Label"},
      {L"label_available_space", L"Label"},
      {L"slr_progress", L"Slider"},
      {L"progress_tip", L"Label"},
      {L"btn_exec", L"Button"},
  };
  LoadedLayouts loaded(&SkinPackage::Document, "install.xml");
  for (const auto& [name, element] : kControls) {
    SCOPED_TRACE(Narrow(name));
    // ASSERT stops the test at the first name missing or repeated, before find below could return
    // end().
    ASSERT_EQ(loaded.byName.count(name), 1u);
    // Element names are compared exactly, with case, as wstrings.
    EXPECT_EQ(loaded.byName.find(name)->second.element, element);
  }
  const std::map<std::wstring, std::wstring> kUninstallControls = {
      {L"uninstall_tab", L"TabLayout"},
      {L"btn_close", L"Button"},
      {L"label_uninstall_question", L"Label"},
      {L"checkbox_delete_user_data", L"CheckBox"},
      {L"btn_uninstall", L"Button"},
      {L"btn_cancel", L"Button"},
      {L"slr_uninst_progress", L"Slider"},
      {L"un_progress_pos", L"Label"},
      {L"label_uninstall_tip", L"Label"},
      {L"label_uninstalled", L"Label"},
      {L"btn_uninstalled", L"Button"},
  };
  LoadedLayouts uninstall(&SkinPackage::Document, "uninstall.xml");
  for (const auto& [name, element] : kUninstallControls) {
    SCOPED_TRACE(Narrow(name));
    ASSERT_EQ(uninstall.byName.count(name), 1u);
    EXPECT_EQ(uninstall.byName.find(name)->second.element, element);
  }
  // The commented-out controls stay out of the layout.
  EXPECT_EQ(loaded.byName.count(L"btn_min"), 0u);
  EXPECT_EQ(loaded.byName.count(L"checkbox_default_browser"), 0u);
}

// Every image a layout names is packed, or is one of the known absentees; and every slice a
// layout cuts lies inside its image, so the art and the layouts agree on the stacking.
TEST_F(SkinPackage, ImagesNamedByLayoutsArePackedAndTheirSlicesFit) {
  std::vector<std::pair<std::string, std::wstring>> imageStrings;
  // The message box is not loaded, but its images are packed for it all the same.
  for (const char* root : {"install.xml", "uninstall.xml", "msgBox.xml"}) {
    const LoadedLayouts loaded(&SkinPackage::Document, root);
    imageStrings.insert(imageStrings.end(), loaded.imageStrings.begin(), loaded.imageStrings.end());
  }
  ASSERT_FALSE(imageStrings.empty());

  std::set<std::wstring> named;
  for (const auto& [document, value] : imageStrings) {
    SCOPED_TRACE(document + ": " + Narrow(value));
    // The parsed string gives the file name and the source rectangle to cut from it.
    const kit::ImageString parsed = kit::ParseImageString(value);
    ASSERT_FALSE(parsed.file.empty());
    named.insert(parsed.file);
    // An absentee must really be absent: packing one fails here until it is taken off the list.
    if (kNamedButAbsent.count(parsed.file)) {
      EXPECT_FALSE(archive_->Contains(parsed.file));
      continue;
    }
    ASSERT_TRUE(archive_->Contains(parsed.file));
    const kit::DecodedImage image = Image(Narrow(parsed.file));
    // A slice must end inside its image: on checkbox.png (13x39) a bottom of 39 passes and 40
    // fails.
    EXPECT_LE(parsed.source.right, image.width);
    EXPECT_LE(parsed.source.bottom, image.height);
  }
  // Each absentee must still be named somewhere, so a stale entry in kNamedButAbsent fails.
  for (const std::wstring& absent : kNamedButAbsent) EXPECT_EQ(named.count(absent), 1u);
}

// The state images must look different from one another, or hovering and pressing show
// nothing. Each stacked image's slices differ pairwise and none is blank.
TEST_F(SkinPackage, StateSlicesDifferFromEachOther) {
  struct Stack {
    const char* name;
    int sliceHeight;
  };
  // Three times sliceHeight must match each image's height in kImages: close.png 78 = 3 x 26,
  // cancel.png 81 = 3 x 27, uninst_ok.png 96 = 3 x 32.
  for (const Stack& stack : {Stack{"close.png", 26}, Stack{"min.png", 26}, Stack{"arrow_down.png", 15},
                             Stack{"arrow_up.png", 15}, Stack{"checkbox.png", 13}, Stack{"cancel.png", 27},
                             Stack{"ok.png", 26}, Stack{"uninstall.png", 27}, Stack{"uninst_ok.png", 32}}) {
    SCOPED_TRACE(stack.name);
    const kit::DecodedImage image = Image(stack.name);
    ASSERT_EQ(image.height, 3 * stack.sliceHeight);
    std::vector<std::vector<uint32_t>> slices;
    for (int i = 0; i < 3; ++i) {
      // Pixels run row by row, width to a row, so slice i starts at i * sliceHeight * width; the
      // arithmetic is done in long for the iterator offset.
      const auto first = image.pixels.begin() + static_cast<long>(i) * stack.sliceHeight * image.width;
      slices.emplace_back(first, first + static_cast<long>(stack.sliceHeight) * image.width);
      // The top byte is alpha, so a slice is blank when every pixel in it is fully transparent.
      EXPECT_TRUE(std::any_of(slices.back().begin(), slices.back().end(), [](uint32_t p) { return p >> 24; }))
          << "slice " << i << " is blank";
    }
    EXPECT_NE(slices[0], slices[1]);
    EXPECT_NE(slices[0], slices[2]);
    EXPECT_NE(slices[1], slices[2]);
  }
}

// Mean brightness and colourfulness over the opaque pixels.
struct Tone {
  double brightness = 0;
  double colourfulness = 0;
};

// Counts only fully opaque pixels (alpha 0xFF); an image with none gives brightness and
// colourfulness of zero.
Tone ToneOf(const kit::DecodedImage& image) {
  Tone tone;
  int count = 0;
  for (uint32_t p : image.pixels) {
    if ((p >> 24) != 0xFF) continue;
    // Channels are read as alpha, red, green and blue from the high byte down.
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    tone.brightness += (r + g + b) / 3.0;
    // The spread between the largest and smallest channel: grey pixels add 0, and (200,100,0) adds
    // 200 while its brightness is 100.
    tone.colourfulness += std::max({r, g, b}) - std::min({r, g, b});
    ++count;
  }
  // The guard avoids dividing by zero when no pixel is opaque.
  if (count) {
    tone.brightness /= count;
    tone.colourfulness /= count;
  }
  return tone;
}

TEST_F(SkinPackage, InstallButtonStatesAreLighterDarkerAndGrey) {
  const Tone normal = ToneOf(Image("btn_installation_normal.png"));
  const Tone hot = ToneOf(Image("btn_installation_hovered.png"));
  const Tone pushed = ToneOf(Image("btn_installation_pressed.png"));
  const Tone disabled = ToneOf(Image("btn_installation_disable.png"));
  // Hovered must be over 10 levels brighter and pressed over 10 darker than normal; normal must be
  // clearly coloured (spread above 100) and disabled nearly grey (below 16).
  EXPECT_GT(hot.brightness, normal.brightness + 10);
  EXPECT_LT(pushed.brightness, normal.brightness - 10);
  EXPECT_GT(normal.colourfulness, 100);
  EXPECT_LT(disabled.colourfulness, 16);
}

}  // namespace
