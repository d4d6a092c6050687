// The checker on broken copies of the shipped skin, one per kind of finding: each must be
// reported at the file and line of the break, and alone, with nothing that only follows from it.
// The shipped skin itself is clean, and its package gives the same findings as its folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "kit/core/text_metrics.h"
#include "kit/core/utf8.h"
#include "skin_check_run.h"

namespace fs = std::filesystem;
using skin_tools::Finding;
using skin_tools::Severity;

namespace {

const fs::path kRes = fs::path(TESSALY_SOURCE_DIR) / "res";

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A scratch copy of res/ (layouts, images and the known findings), removed afterwards.
class SkinCopy {
 public:
  explicit SkinCopy(const std::string& name) : root_(fs::temp_directory_path() / ("skin_check_" + name)) {
    fs::remove_all(root_);
    fs::create_directories(root_ / "images");
    for (const auto& item : fs::directory_iterator(kRes)) {
      const std::string file = item.path().filename().string();
      if (item.is_regular_file() && (item.path().extension() == ".xml" || file == "skin_check.known"))
        fs::copy_file(item.path(), root_ / file);
    }
    fs::copy(kRes / "images", root_ / "images", fs::copy_options::recursive);
  }
  ~SkinCopy() { fs::remove_all(root_); }
  const fs::path& Root() const { return root_; }

 private:
  fs::path root_;
};

// Fonts for a checker without real ones, sized as the display scale sizes them: a Chinese
// character as wide as the font is high, other characters half that.
class ScaledFakeMetrics : public kit::TextMetrics {
 public:
  int LineHeight(const kit::FontDesc& font) override { return Pixels(font, font.size + 4); }
  int TextWidth(const kit::FontDesc& font, const std::wstring& text) override {
    int halves = 0;
    for (wchar_t c : text) halves += c < 0x2E80 ? 1 : 2;
    return Pixels(font, halves * font.size) / 2;
  }

 private:
  static int Pixels(const kit::FontDesc& font, int size) { return size * font.dpi / 96; }
};

std::vector<Finding> Check(const fs::path& path, const fs::path& known = {}) {
  ScaledFakeMetrics metrics;
  skin_tools::CheckOptions options;
  options.knownFile = known.wstring();
  options.metrics = &metrics;
  return skin_tools::CheckPaths({path.wstring()}, options).findings;
}

std::string Describe(const std::vector<Finding>& findings) {
  std::string text;
  for (const Finding& f : findings) text += skin_tools::FormatFinding(f) + "\n";
  return text;
}

// The 1-based line of the first occurrence of marker in text (0 when absent).
int LineOf(const std::string& text, const std::string& marker) {
  const size_t at = text.find(marker);
  if (at == std::string::npos) return 0;
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

// The 1-based column, in characters, of the first occurrence of marker in text (0 when absent).
int ColumnOf(const std::string& text, const std::string& marker) {
  const size_t at = text.find(marker);
  if (at == std::string::npos) return 0;
  const size_t lineStart = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
  std::string before = text.substr(lineStart, at - lineStart);
  if (before.rfind("\xEF\xBB\xBF", 0) == 0) before.erase(0, 3);  // the byte-order mark is no column
  return 1 + static_cast<int>(kit::Utf8ToWide(before).size());
}

struct BrokenCopy {
  const char* kind;
  Severity severity;
  const char* file;     // the file edited (under the copy)
  const char* from;     // replaced by to; from == nullptr: file is written as a copy of to
  const char* to;
  const char* entry;    // where the finding must be
  const char* lineOf;   // the finding's line is the one holding this text in entry (null: no line)
  const char* message;  // a part of the message
  bool atMarker = false;  // the finding's column is also where lineOf starts
  const char* alsoKind = nullptr;  // the one other error or warning the break brings, if any
  const char* from2 = nullptr;     // a second replacement in the same file
  const char* to2 = nullptr;
};

const BrokenCopy kBrokenCopies[] = {
    {"xml", Severity::kError, "configpage.xml", "<Control height=\"20\" />", "<Control height=20 />",
     "configpage.xml", "<Control height=20 />", "the value of height must be in double quotes"},
    // A missing closing quote swallows markup up to the next quote: reported where the quote opened.
    {"xml", Severity::kError, "configpage.xml", "textpadding=\"18,2,0,0\" />", "textpadding=\"18,2,0,0 />",
     "configpage.xml", "\"18,2,0,0 />", "for the value of textpadding is never closed", true},
    // A deleted closing tag: reported at the tag left open, not where reading stopped.
    {"xml", Severity::kError, "configpage.xml", "<Control width=\"15\" />\n\t\t\t\t</HorizontalLayout>",
     "<Control width=\"15\" />\n", "configpage.xml", "<HorizontalLayout height=\"26\"",
     "the tag HorizontalLayout opened at 20:5 is never closed", true},
    {"bad-value", Severity::kError, "configpage.xml", "textcolor=\"#FF999999\" width", "textcolor=\"#FF99999\" width",
     "configpage.xml", "#FF99999", "7 hex digits"},
    // A value with a line break in it stays on the finding's one line.
    {"bad-value", Severity::kError, "configpage.xml", "padding=\"0,50,0,0\"", "padding=\"0,50,\n0\"",
     "configpage.xml", "padding=\"0,50,", "padding=\"0,50,\\n0\""},
    // Default lists are read like elements, and one bad value does not end the reading.
    {"unknown-attribute", Severity::kError, "default.xml", "thumbhotimage", "thumbhotimge", "default.xml",
     "thumbhotimge", "thumbhotimge: did you mean thumbhotimage?", true},
    {"bad-value", Severity::kError, "default.xml", "width=&quot;8&quot; showbutton1=&quot;true",
     "width=&quot;8px&quot; showbutton1=&quot;ture", "default.xml", "width=&quot;8px", "width=\"8px\"", true,
     "bad-value"},
    {"unknown-element", Severity::kError, "configpage.xml", "<Control height=\"20\" />", "<Contrl height=\"20\" />",
     "configpage.xml", "<Contrl", "did you mean Control?"},
    {"unknown-attribute", Severity::kError, "configpage.xml", "bkimage=\"logo.png\"", "bkimge=\"logo.png\"",
     "configpage.xml", "bkimge", "bkimge: did you mean bkimage?"},
    {"bad-value", Severity::kError, "configpage.xml", "padding=\"0,50,0,0\"", "padding=\"0,50,0\"",
     "configpage.xml", "padding=\"0,50,0\"", "3 numbers where 4 expected"},
    {"bad-value", Severity::kError, "configpage.xml", "textcolor=\"0xffffffff\" disabled", "textcolor=\"white\" disabled",
     "configpage.xml", "textcolor=\"white\"", "not a colour"},
    {"bad-value", Severity::kError, "configpage.xml", "normalimage=\"file='arrow_down.png' source='0,0,15,15'",
     "normalimage=\"file='arrow_down.png' source='0,0,15'", "configpage.xml", "source='0,0,15'", "source:"},
    {"missing-image", Severity::kError, "configpage.xml", "bkimage=\"logo.png\"", "bkimage=\"logo2.png\"",
     "configpage.xml", "logo2.png", "\"logo2.png\" is not in the skin"},
    {"missing-include", Severity::kError, "install.xml", "source=\"finishpage.xml\"", "source=\"finishpag.xml\"",
     "install.xml", "finishpag.xml", "does not hold"},
    {"missing-font", Severity::kError, "configpage.xml", "font=\"2\"", "font=\"9\"", "configpage.xml", "font=\"9\"",
     "font 9"},
    {"missing-control", Severity::kError, "configpage.xml", "name=\"btn_select_dir\"", "name=\"btn_select_folder\"",
     "install.xml", nullptr, "\"btn_select_dir\""},
    {"wrong-class", Severity::kError, "configpage.xml", "<Control height=\"20\" />", "<Control name=\"btn_select_dir\" />",
     "configpage.xml", "<Control name=\"btn_select_dir\"", "is a Control; the dialog needs a Button, an Option or a CheckBox",
     false, nullptr, "<Button name=\"btn_select_dir\"", "<Button name=\"btn_select_folder\""},
    {"unused-entry", Severity::kWarning, "images/extra.png", nullptr, "images/logo.png", "extra.png", nullptr,
     "nothing in the skin names"},
    {"missing-2x", Severity::kWarning, "images/logo@2x.png", "", "", "logo.png", nullptr, "logo@2x.png"},
    {"2x-size", Severity::kWarning, "images/logo@2x.png", nullptr, "images/logo.png", "logo@2x.png", nullptr,
     "is not twice"},
    {"duplicate-name", Severity::kWarning, "configpage.xml", "name=\"label_available_space\"",
     "name=\"label_need_space\"", "configpage.xml", "width=\"250\"", "a second control named", false, "missing-control"},
    {"outside-parent", Severity::kWarning, "configpage.xml", "<Control height=\"128\" width=\"128\"",
     "<Control float=\"true\" pos=\"500,0,628,128\" height=\"128\" width=\"128\"", "configpage.xml", "pos=\"500,0,628,128\"",
     "outside its parent"},
    // The uninstall window: its own bound controls, and its pages laid out at its own size.
    {"missing-control", Severity::kError, "uninstallpage.xml", "name=\"btn_cancel\"", "name=\"btn_cancle\"",
     "uninstall.xml", nullptr, "\"btn_cancel\""},
    {"outside-parent", Severity::kWarning, "uninstallpage.xml", "width=\"140\" text=\"同时删除浏览数据\"",
     "width=\"400\" text=\"同时删除浏览数据\"", "uninstallpage.xml", "width=\"400\"", "(window 312x422)"},
    // An image-only button without the words its image shows: a screen reader could not name it.
    {"unnamed-control", Severity::kWarning, "configpage.xml", "accessiblename=\"浏览\" ", "", "configpage.xml",
     "name=\"btn_select_dir\"", "Button \"btn_select_dir\" shows no text and has no accessiblename"},
    // Longer words in a box of fixed width: measured at every scale, with the fix in the message.
    {"text-too-long", Severity::kWarning, "configpage.xml", "text=\"同意\"", "text=\"我已阅读并同意\"",
     "configpage.xml", "我已阅读并同意", "does not fit at 100 %, 150 % and 200 %: it needs 84 px of 37 at 100 %; widen it to 102"},
    // A box widened past its row pushes its neighbours out: the finding is the box that grew.
    {"outside-parent", Severity::kWarning, "configpage.xml", "width=\"55\" text=\"同意\"",
     "width=\"320\" text=\"我已阅读并同意\"", "configpage.xml", "width=\"320\"",
     "CheckBox \"checkbox_agreement\" takes 320 wide and pushes Button \"btn_show_more\" at"},
    // A dialog's own text at its longest: the largest free space.
    {"text-too-long", Severity::kWarning, "configpage.xml", "width=\"250\" textcolor=\"#FF999999\"",
     "width=\"120\" textcolor=\"#FF999999\"", "configpage.xml", "width=\"120\"", "the dialog's text \"可用空间"},
    // A wrapping box is measured in lines.
    {"text-too-long", Severity::kWarning, "configpage.xml", "text=\"同意\"", "wordwrap=\"true\" text=\"我已阅读并同意\"",
     "configpage.xml", "我已阅读并同意", "it takes 3 lines"},
    // Every control with text, in each state that shows it: a check box on the flat panel...
    {"low-contrast", Severity::kWarning, "configpage.xml",
     "textcolor=\"#FF000000\" valign=\"center\" align=\"left\" textpadding=\"18,2,0,0\" />\n\t\t\t\t<Control width=\"100\" />",
     "textcolor=\"#DDDDDD\" valign=\"center\" align=\"left\" textpadding=\"18,2,0,0\" />\n\t\t\t\t<Control width=\"100\" />",
     "configpage.xml", "name=\"checkbox_taskbar_shortcut\"", "CheckBox \"checkbox_taskbar_shortcut\": text #DDDDDD on #FFFFFF"},
    // ...and over the background image, measured against the image behind its text.
    {"low-contrast", Severity::kWarning, "configpage.xml", "text=\"同意\" selected=\"true\"",
     "text=\"同意\" selectedtextcolor=\"#E0E0E0\" selected=\"true\"", "configpage.xml", "name=\"checkbox_agreement\"",
     "text #E0E0E0 over the image \"welcome_background.png\" when selected reaches only"},
    // A focused image in place of the kit's focus cue leaves keyboard users lost.
    {"hidden-focus-cue", Severity::kWarning, "configpage.xml", "hotimage=\"btn_installation_hovered.png\"",
     "hotimage=\"btn_installation_hovered.png\" focusedimage=\"btn_installation_hovered.png\"", "configpage.xml",
     "name=\"btn_install\"", "focusedimage takes the place of the focus cue"},
    // Colours are printed as written: "#EEEEEE" is no "#00EEEEEE".
    {"low-contrast", Severity::kWarning, "install.xml", "textcolor=\"#FF333333\"", "textcolor=\"#EEEEEE\"",
     "install.xml", "#EEEEEE", "text #EEEEEE on"},
    // The dark variant: dark.xml read as the window reads it, the dark images beside the light
    // ones, and the text contrast over the colours dark mode draws.
    {"dark-colours", Severity::kError, "dark.xml", "light=\"#FFD8D8D8\"", "light=\"#FFD8D8D\"", "dark.xml",
     "#FFD8D8D\"", "7 hex digits"},
    {"dark-colours", Severity::kError, "dark.xml", "<Border light", "<Frame light", "dark.xml", "<Frame",
     "Frame is none of Background, Text, Border and Color"},
    {"dark-orphan", Severity::kWarning, "images/dark/extra.png", nullptr, "images/logo.png", "dark/extra.png",
     nullptr, "\"extra.png\", which the skin does not hold"},
    {"dark-size", Severity::kWarning, "images/dark/close.png", nullptr, "images/logo.png", "dark/close.png", nullptr,
     "128x128 is not the size of \"close.png\" (29x78)"},
    {"dark-missing-partner", Severity::kWarning, "images/dark/checkbox@2x.png", "", "", "dark/checkbox.png", nullptr,
     "no \"dark/checkbox@2x.png\" beside it: above 100 %"},
    {"dark-missing-partner", Severity::kWarning, "images/dark/cancel.png", "", "", "dark/cancel@2x.png", nullptr,
     "at 100 % dark mode shows the light \"cancel.png\""},
    {"dark-low-contrast", Severity::kWarning, "dark.xml", "light=\"#FF666666\" dark=\"#FFBDC1C6\"",
     "light=\"#FF666666\" dark=\"#FF3A3A3A\"", "configpage.xml", "安装位置：",
     "in dark mode: Label \"安装位置：\": text #FF3A3A3A on #202124 has contrast"},
};

TEST(SkinCheck, EachBreakIsReportedWhereItIs) {
  int number = 0;
  for (const BrokenCopy& c : kBrokenCopies) {
    SCOPED_TRACE(std::string(c.kind) + ": " + c.to);
    SkinCopy copy("case" + std::to_string(number++));
    const fs::path edited = copy.Root() / c.file;
    if (c.from == nullptr) {
      fs::copy_file(copy.Root() / c.to, edited, fs::copy_options::overwrite_existing);
    } else if (*c.from == '\0') {
      fs::remove(edited);
    } else {
      std::string text = ReadText(edited);
      const size_t at = text.find(c.from);
      ASSERT_NE(at, std::string::npos) << "the shipped skin no longer has " << c.from;
      text.replace(at, std::string(c.from).size(), c.to);
      if (c.from2 != nullptr) {
        const size_t at2 = text.find(c.from2);
        ASSERT_NE(at2, std::string::npos) << "the shipped skin no longer has " << c.from2;
        text.replace(at2, std::string(c.from2).size(), c.to2);
      }
      WriteText(edited, text);
    }
    const int line = c.lineOf ? LineOf(ReadText(copy.Root() / c.entry), c.lineOf) : 0;
    const int column = c.atMarker ? ColumnOf(ReadText(copy.Root() / c.entry), c.lineOf) : 0;
    ASSERT_TRUE(c.lineOf == nullptr || line > 0);
    const std::vector<Finding> findings = Check(copy.Root());
    bool found = false;
    for (const Finding& f : findings) {
      if (f.kind == c.kind && kit::WideToUtf8(f.entry) == c.entry && f.line == line && f.severity == c.severity &&
          f.message.find(c.message) != std::string::npos && (!c.atMarker || f.column == column)) {
        found = true;
        // The message names the file as it lies in the folder.
        EXPECT_EQ(f.file, (fs::path(c.entry).extension() == ".xml" ? copy.Root() / c.entry
                                                                   : copy.Root() / "images" / c.entry)
                              .string());
      }
    }
    EXPECT_TRUE(found) << "expected " << c.kind << " at " << c.entry << ":" << line << (c.atMarker ? ":" : "")
                       << (c.atMarker ? std::to_string(column) : "") << "\n" << Describe(findings);
    std::vector<std::string> others;
    for (const Finding& f : findings) {
      if (f.severity != Severity::kKnown) others.push_back(f.kind);
    }
    const std::vector<std::string> expected =
        c.alsoKind ? std::vector<std::string>{c.kind, c.alsoKind} : std::vector<std::string>{c.kind};
    std::sort(others.begin(), others.end());
    EXPECT_EQ(others, expected) << "no findings beyond the break's own\n" << Describe(findings);
  }
}

TEST(SkinCheck, ShippedSkinIsCleanApartFromKnownFindings) {
  const std::vector<Finding> findings = Check(kRes);
  EXPECT_EQ(skin_tools::CountOf(findings, Severity::kError), 0) << Describe(findings);
  EXPECT_EQ(skin_tools::CountOf(findings, Severity::kWarning), 0) << Describe(findings);
  // What the package has on purpose is still reported, as known.
  EXPECT_GT(skin_tools::CountOf(findings, Severity::kKnown), 0);
}

// Without fonts the checker says once that texts are not measured; "…" makes any text fit.
TEST(SkinCheck, TextFitNeedsFontsAndHonoursTheEllipsis) {
  SkinCopy copy("fit");
  const fs::path page = copy.Root() / "configpage.xml";
  std::string text = ReadText(page);
  text.replace(text.find("text=\"同意\""), std::string("text=\"同意\"").size(), "endellipsis=\"true\" text=\"我已阅读并同意\"");
  WriteText(page, text);
  for (const Finding& f : Check(copy.Root())) EXPECT_NE(f.kind, "text-too-long") << skin_tools::FormatFinding(f);
  skin_tools::CheckReport report = skin_tools::CheckPaths({copy.Root().wstring()}, skin_tools::CheckOptions{});
  EXPECT_EQ(report.exitCode, 0) << report.text;
  int notes = 0;
  for (const Finding& f : report.findings) notes += f.kind == "text-not-measured" && f.severity == Severity::kNote;
  EXPECT_EQ(notes, 1) << report.text;
  EXPECT_NE(report.text.find(", 1 note\n"), std::string::npos) << report.text;
}

TEST(SkinCheck, ExitStatusAndJson) {
  skin_tools::CheckOptions options;
  skin_tools::CheckReport unread = skin_tools::CheckPaths({L"/nonexistent/skin"}, options);
  EXPECT_EQ(unread.exitCode, 2);
  EXPECT_NE(unread.text.find("could not be read"), std::string::npos) << unread.text;
  EXPECT_EQ(unread.text.find("0 errors"), std::string::npos) << unread.text;
  EXPECT_EQ(skin_tools::CheckPaths({kRes.wstring()}, options).exitCode, 0);
  SkinCopy copy("status");
  fs::remove(copy.Root() / "skin_check.known");
  skin_tools::CheckReport report = skin_tools::CheckPaths({copy.Root().wstring()}, options);
  EXPECT_EQ(report.exitCode, 1) << report.text;
  options.json = true;
  report = skin_tools::CheckPaths({copy.Root().wstring()}, options);
  EXPECT_EQ(report.text.rfind("{\"findings\":[{\"file\":", 0), 0u) << report.text;
  EXPECT_NE(report.text.find("\"kind\":\"unknown-attribute\",\"subject\":\"normalhotimage\""), std::string::npos);
}

#ifdef TESSALY_SKIN_ZIP
TEST(SkinCheck, PackageAndFolderGiveTheSameFindings) {
  const fs::path known = kRes / "skin_check.known";
  auto key = [](const Finding& f) {
    return std::make_tuple(kit::WideToUtf8(f.entry), f.line, f.column, f.kind, f.subject, static_cast<int>(f.severity));
  };
  std::vector<decltype(key(Finding()))> folder, package;
  for (const Finding& f : Check(kRes, known)) folder.push_back(key(f));
  const std::vector<Finding> zipped = Check(TESSALY_SKIN_ZIP, known);
  for (const Finding& f : zipped) package.push_back(key(f));
  std::sort(folder.begin(), folder.end());
  std::sort(package.begin(), package.end());
  EXPECT_FALSE(folder.empty());
  EXPECT_EQ(folder, package) << Describe(zipped);
  // Entries of the package are named inside it.
  EXPECT_NE(zipped.front().file.find("skin.zip(" ), std::string::npos) << zipped.front().file;
}
#endif

}  // namespace
