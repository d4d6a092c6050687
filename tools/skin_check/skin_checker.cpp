// The skin checker: building a skin with the kit and reporting what it finds.
#include "skin_checker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <tuple>

#include "dialoglib/core/longest_texts.h"
#include "dialoglib/core/uninstall_controls.h"
#include "dialoglib/core/wizard_controls.h"
#include "kit/core/image.h"
#include "kit/core/image_string.h"
#include "kit/core/ui/attribute_syntax.h"
#include "kit/core/ui/control_class.h"
#include "kit/core/ui/control_classes.h"
#include "kit/core/ui/control_tree.h"
#include "kit/core/ui/dark_variant.h"
#include "kit/core/ui/layout_builder.h"
#include "kit/core/ui/resources.h"
#include "kit/core/ui/rich_edit.h"
#include "kit/core/utf8.h"
#include "kit/core/values.h"
#include "contrast.h"
#include "text_fit.h"

namespace skin_tools {
namespace {

using kit::WideToUtf8;

std::string Quote(const std::wstring& text) { return "\"" + WideToUtf8(text) + "\""; }

// Where an element or attribute stands.
struct Place {
  std::wstring entry;
  kit::XmlPosition at;
};

struct ImageUse {
  Place place;
  std::wstring file;
};

// A message as one line: values quoted in it may hold line breaks.
std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

// The names a scroll bar's default list takes ("VScrollBar", "HScrollBar"): the kit makes no
// scroll bars of its own, so no control class holds them.
const std::vector<kit::AttributeSyntax>& ScrollBarAttributes() {
  using S = kit::ValueSyntax;
  static const std::vector<kit::AttributeSyntax> kNames = {
      {L"width", S::kInt},           {L"showbutton1", S::kBool},       {L"showbutton2", S::kBool},
      {L"button1normalimage", S::kImage}, {L"button1hotimage", S::kImage}, {L"button1pushedimage", S::kImage},
      {L"button2normalimage", S::kImage}, {L"button2hotimage", S::kImage}, {L"button2pushedimage", S::kImage},
      {L"thumbnormalimage", S::kImage},   {L"thumbhotimage", S::kImage},   {L"thumbpushedimage", S::kImage},
      {L"bknormalimage", S::kImage},      {L"bkhotimage", S::kImage},      {L"bkpushedimage", S::kImage}};
  return kNames;
}

// Gathers findings while the kit builds the skin, and checks what the build leaves behind.
class Checker : public kit::IBuildObserver {
 public:
  Checker(SkinFiles& skin, const KnownFindings& known, kit::TextMetrics* metrics)
      : skin_(skin), known_(known), metrics_(metrics) {}

  std::vector<Finding> Run() {
    for (const RootLayout& root : RootLayouts()) CheckRoot(root);
    if (metrics_ == nullptr && !malformed_) {
      Add({}, {}, Severity::kNote, "text-not-measured", "",
          "whether texts fit their boxes is not checked: this checker has no fonts to measure with "
          "(skin_check.exe and skin_preview measure with the real ones)");
    }
    CheckFonts();
    CheckImages();
    CheckDarkVariant();
    CheckUnusedEntries();
    // The pages both windows include are met twice: a finding about the same place once.
    std::set<std::tuple<std::wstring, int, int, std::string, std::string>> seen;
    findings_.erase(std::remove_if(findings_.begin(), findings_.end(),
                                   [&](const Finding& f) {
                                     return !seen.insert({f.entry, f.line, f.column, f.kind, f.subject}).second;
                                   }),
                    findings_.end());
    std::stable_sort(findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) {
      return std::tie(a.file, a.line, a.column) < std::tie(b.file, b.line, b.column);
    });
    return std::move(findings_);
  }

  // kit::IBuildObserver
  void DocumentUnreadable(const std::wstring& name, const std::string& error, const kit::XmlElement* include,
                          const std::wstring& includer) override {
    // Like a document that does not parse, one that cannot be read is the one finding.
    malformed_ = rootMalformed_ = true;
    if (include == nullptr) {
      Add(name, {}, Severity::kError, "missing-include", WideToUtf8(name), "cannot read the root layout: " + error);
      return;
    }
    const kit::XmlAttribute* source = AttributeNamed(*include, L"source");
    Add(includer, source ? source->at : include->at, Severity::kError, "missing-include", WideToUtf8(name),
        skin_.Has(name) ? "cannot read " + Quote(name) + ": " + error
                        : "Include names " + Quote(name) + ", which the skin does not hold");
  }

  void DocumentMalformed(const std::wstring& name, const std::string& error, const kit::XmlPosition& at) override {
    usedEntries_.insert(LowerAscii(name));
    malformed_ = rootMalformed_ = true;
    const kit::XmlMistake mistake = DescribeMistake(name, error, at);
    Add(name, mistake.at, Severity::kError, "xml", WideToUtf8(name), mistake.message);
  }

  void DocumentParsed(const std::wstring& name, const kit::XmlElement& root) override {
    usedEntries_.insert(LowerAscii(name));
    if (name == rootFile_) rootRead_ = true;
    if (!parsed_.insert(LowerAscii(name)).second) return;  // a repeated include: checked once
    if (kit::EqualsIgnoreCase(root.name, L"Window")) CheckWindowAttributes(name, root);
    for (const kit::XmlElement& element : root.children) CheckResourceElement(name, element);
  }

  void ControlBuilt(const std::wstring& document, const kit::XmlElement& element, kit::Control& control) override {
    places_[&control] = Place{document, element.at};
    // Kept for every control built: a page both windows include is built twice, and a control
    // may take the address of one of the window built before.
    RememberAsWritten(control, element);
    if (!FirstSight(document, element)) return;  // the same element of a repeated include
    const std::vector<kit::AttributeSyntax> taken = kit::AttributesTakenBy(control);
    for (const kit::XmlAttribute& attribute : element.attributes) {
      CheckTakenAttribute(document, attribute, control.RecordedAttribute(attribute.name) != nullptr, taken,
                          "of " + WideToUtf8(control.ClassName()) + " or its base classes");
    }
  }

  // One attribute of a control or a default list: a name that is unknown (with a near one from
  // taken), or a value that does not fit its syntax. owner: whose attribute it is not.
  void CheckTakenAttribute(const std::wstring& document, const kit::XmlAttribute& attribute, bool unknown,
                           const std::vector<kit::AttributeSyntax>& taken, const std::string& owner) {
    if (unknown) {
      std::vector<std::wstring> names;
      for (const kit::AttributeSyntax& a : taken) names.push_back(a.name);
      std::string message = Quote(attribute.name) + " is no attribute " + owner + ": it has no effect";
      const std::wstring near = NearestName(attribute.name, names);
      if (!near.empty()) message = WideToUtf8(attribute.name) + ": did you mean " + WideToUtf8(near) + "? " + message;
      Add(document, attribute.at, Severity::kError, "unknown-attribute", WideToUtf8(attribute.name), message);
      return;
    }
    for (const kit::AttributeSyntax& a : taken) {
      if (attribute.name != a.name) continue;
      CheckAttributeValue(document, attribute, a.syntax);
      break;
    }
  }

  void ElementSkipped(const std::wstring& document, const kit::XmlElement& element, const char* why) override {
    if (!FirstSight(document, element)) return;
    std::string message = Quote(element.name) + ": " + why;
    if (std::string(why).rfind("unknown element", 0) == 0) {
      std::vector<std::wstring> names = {L"Include"};
      for (const kit::ControlClass* cls : kit::ControlClasses()) names.push_back(cls->name);
      const std::wstring near = NearestName(element.name, names);
      if (!near.empty()) message = WideToUtf8(element.name) + ": did you mean " + WideToUtf8(near) + "? " + message;
      Add(document, element.at, Severity::kError, "unknown-element", WideToUtf8(element.name), message);
    } else {
      Add(document, element.at, Severity::kWarning, "skipped-element", WideToUtf8(element.name), message);
    }
  }

 private:
  // Builds one root layout as its window does and checks the controls it gets.
  void CheckRoot(const RootLayout& layout) {
    rootFile_ = layout.file;
    rootRead_ = false;
    rootMalformed_ = false;
    kit::ControlTree tree;
    tree.SetImageSource(&skin_);
    // With text measures, labels without a width take their text's, as in the dialog.
    tree.SetTextMetrics(metrics_);
    kit::LayoutBuilder builder;
    builder.SetObserver(this);
    kit::Control* root = builder.Create(rootFile_, skin_, nullptr, &tree);
    usedEntries_.insert(LowerAscii(rootFile_));
    // A document that does not parse is the one finding: what the window then lacks follows from it.
    if (rootMalformed_) return;
    if (root != nullptr) {
      // As the window does: the client area at the window's size, then the tree.
      tree.SetClientSize(tree.Attributes().initSize);
      tree.AttachRoot(root);
      CheckBoundControls(*root, layout.boundControls());
      CheckNames(*root);
      CheckUnnamedControls(*root);
      CheckPlacement(tree, *root, layout);
      CheckContrast(tree, *root, layout);
      CheckDarkContrast(tree, *root, layout);
      CheckFocusCues(*root);
      CheckTextFit(tree, *root, layout);
    } else if (rootRead_) {
      Add(rootFile_, {}, Severity::kError, "no-root", WideToUtf8(rootFile_),
          "the layout builds no control: the dialog shows \"加载资源文件失败\"");
    }
  }

  // Whether element is met for the first time: a document included more than once is checked once.
  bool FirstSight(const std::wstring& document, const kit::XmlElement& element) {
    return checkedElements_.insert({LowerAscii(document), element.at.line, element.at.column}).second;
  }

  static const kit::XmlAttribute* AttributeNamed(const kit::XmlElement& element, const wchar_t* name) {
    for (const kit::XmlAttribute& a : element.attributes) {
      if (kit::EqualsIgnoreCase(a.name, name)) return &a;
    }
    return nullptr;
  }

  void Add(const std::wstring& entry, const kit::XmlPosition& at, Severity severity, const std::string& kind,
           const std::string& subject, const std::string& message) {
    Finding f;
    f.entry = entry;
    f.file = entry.empty() ? std::string() : skin_.DisplayName(entry);
    f.line = at.line;
    f.column = at.column;
    f.severity = severity;
    f.kind = darkPass_ ? "dark-" + kind : kind;
    f.subject = subject;
    f.message = OneLine(darkPass_ ? "in dark mode: " + message : message);
    if (known_.Matches(f)) f.severity = Severity::kKnown;
    findings_.push_back(std::move(f));
  }

  void CheckAttributeValue(const std::wstring& document, const kit::XmlAttribute& attribute, kit::ValueSyntax syntax) {
    const std::string why = kit::CheckValue(syntax, attribute.value);
    if (!why.empty()) {
      Add(document, attribute.at, Severity::kError, "bad-value", WideToUtf8(attribute.name),
          WideToUtf8(attribute.name) + "=" + Quote(attribute.value) + ": " + why);
      return;
    }
    if (syntax == kit::ValueSyntax::kImage && !attribute.value.empty()) {
      const kit::ImageString image = kit::ParseImageString(attribute.value);
      if (!image.file.empty()) images_.push_back(ImageUse{Place{document, attribute.at}, image.file});
    } else if (syntax == kit::ValueSyntax::kFontId) {
      fontUses_.push_back({Place{document, attribute.at}, kit::ParseInt(attribute.value)});
    }
  }

  void CheckWindowAttributes(const std::wstring& document, const kit::XmlElement& root) {
    std::vector<std::wstring> names;
    for (const kit::AttributeSyntax& a : kit::WindowAttributeSyntax()) names.push_back(a.name);
    for (const kit::XmlAttribute& attribute : root.attributes) {
      const kit::AttributeSyntax* known = nullptr;
      for (const kit::AttributeSyntax& a : kit::WindowAttributeSyntax()) {
        if (kit::EqualsIgnoreCase(attribute.name, a.name)) known = &a;
      }
      if (known != nullptr) {
        CheckAttributeValue(document, attribute, known->syntax);
        continue;
      }
      std::string message = Quote(attribute.name) + " is no window attribute: it has no effect";
      const std::wstring near = NearestName(attribute.name, names);
      if (!near.empty()) message = WideToUtf8(attribute.name) + ": did you mean " + WideToUtf8(near) + "? " + message;
      Add(document, attribute.at, Severity::kError, "unknown-attribute", WideToUtf8(attribute.name), message);
    }
  }

  void CheckResourceElement(const std::wstring& document, const kit::XmlElement& element) {
    if (kit::EqualsIgnoreCase(element.name, L"Font")) {
      if (const kit::XmlAttribute* id = AttributeNamed(element, L"id")) fonts_.insert(kit::ParseInt(id->value));
    } else if (kit::EqualsIgnoreCase(element.name, L"Image")) {
      if (const kit::XmlAttribute* name = AttributeNamed(element, L"name")) {
        images_.push_back(ImageUse{Place{document, name->at}, name->value});
      }
    } else if (kit::EqualsIgnoreCase(element.name, L"Default")) {
      CheckDefaultList(document, element);
    }
  }

  // A default list is checked as the attributes of an element of its name would be: names the
  // class does not take, values that do not fit, and the images and fonts it names.
  void CheckDefaultList(const std::wstring& document, const kit::XmlElement& element) {
    const kit::XmlAttribute* name = AttributeNamed(element, L"name");
    const kit::XmlAttribute* value = AttributeNamed(element, L"value");
    if (name == nullptr || value == nullptr) return;
    const bool scrollBar = name->value == L"VScrollBar" || name->value == L"HScrollBar";
    std::unique_ptr<kit::Control> control(scrollBar ? nullptr : kit::CreateControlByElementName(name->value));
    if (!scrollBar && control == nullptr) {
      std::vector<std::wstring> names = {L"VScrollBar", L"HScrollBar"};
      for (const kit::ControlClass* cls : kit::ControlClasses()) names.push_back(cls->name);
      std::string message = "the default list for " + Quote(name->value) + " styles nothing: no element has that name";
      const std::wstring near = NearestName(name->value, names);
      if (!near.empty()) message = WideToUtf8(name->value) + ": did you mean " + WideToUtf8(near) + "? " + message;
      Add(document, name->at, Severity::kError, "unknown-element", WideToUtf8(name->value), message);
      return;
    }
    const std::vector<kit::AttributeSyntax> taken = scrollBar ? ScrollBarAttributes() : kit::AttributesTakenBy(*control);
    const std::string owner = "of " + (scrollBar ? std::string("a scroll bar") : WideToUtf8(control->ClassName()) +
                                                                                     " or its base classes");
    // Each pair is pointed at where it stands inside the value, as written with "&quot;".
    std::string bytes, error;
    skin_.Read(document, bytes, error);
    size_t stoppedAt = 0, offset = 0;
    for (const auto& [pairName, pairValue] : kit::ParseAttributeList(value->value, stoppedAt)) {
      const kit::XmlPosition at = kit::PositionInValue(bytes, *value, offset);
      offset += pairName.size() + pairValue.size() + 4;  // name="value" and the blank after it
      bool unknown = true;
      if (control != nullptr) {
        control->SetAttribute(pairName, pairValue);
        unknown = control->RecordedAttribute(pairName) != nullptr;
      } else {
        for (const kit::AttributeSyntax& a : taken) unknown = unknown && pairName != a.name;
      }
      CheckTakenAttribute(document, kit::XmlAttribute{pairName, pairValue, at}, unknown, taken,
                          owner + " (default list " + Quote(name->value) + ")");
    }
    const std::wstring rest = value->value.substr(stoppedAt);
    if (rest.find_first_not_of(L" \t\r\n") != std::wstring::npos) {
      Add(document, kit::PositionInValue(bytes, *value, stoppedAt), Severity::kError, "bad-value", "value",
          "the default list for " + WideToUtf8(name->value) + " is read no further than " +
              Quote(rest.substr(0, 24) + (rest.size() > 24 ? L"…" : L"")) +
              ": pairs are name=&quot;value&quot;, one blank apart");
    }
  }

  void CheckFonts() {
    if (malformed_) return;  // the fonts may be declared in the document that did not parse
    for (const auto& [place, id] : fontUses_) {
      if (id == -1 || fonts_.count(id) != 0) continue;  // -1: the default font
      Add(place.entry, place.at, Severity::kError, "missing-font", std::to_string(id),
          "font " + std::to_string(id) + " is no Font of the skin: the text is drawn in the default font");
    }
  }

  // Size of an entry's image; false when it is missing or no image the kit decodes.
  bool ImageSize(const std::wstring& file, int& width, int& height, std::string& error) {
    std::string bytes;
    if (skin_.Fetch(file, bytes, error, kit::kMaxImageBytes) != kit::ReadResult::kRead) return false;
    kit::DecodedImage image;
    if (!kit::DecodeImage(bytes, image, error, false, 0)) return false;
    width = image.width;
    height = image.height;
    return true;
  }

  void CheckImages() {
    std::set<std::wstring> checked;
    for (const ImageUse& use : images_) {
      const std::wstring key = LowerAscii(use.file);
      usedEntries_.insert(key);
      if (!checked.insert(key).second) continue;
      if (!skin_.Has(use.file)) {
        Add(use.place.entry, use.place.at, Severity::kError, "missing-image", WideToUtf8(use.file),
            Quote(use.file) + " is not in the skin: nothing is drawn");
        continue;
      }
      int width = 0, height = 0;
      std::string error;
      if (!ImageSize(use.file, width, height, error)) {
        Add(use.file, {}, Severity::kError, "bad-image", WideToUtf8(use.file), "cannot be decoded: " + error);
        continue;
      }
      const size_t dot = use.file.rfind(L'.');
      if (dot == std::wstring::npos || dot == 0) continue;
      const std::wstring twice = use.file.substr(0, dot) + L"@2x" + use.file.substr(dot);
      usedEntries_.insert(LowerAscii(twice));
      if (!skin_.Has(twice)) {
        Add(use.file, {}, Severity::kWarning, "missing-2x", WideToUtf8(use.file),
            "no " + Quote(twice) + ": displays above 100 % enlarge this image");
        continue;
      }
      int width2 = 0, height2 = 0;
      if (!ImageSize(twice, width2, height2, error)) {
        Add(twice, {}, Severity::kError, "bad-image", WideToUtf8(twice), "cannot be decoded: " + error);
      } else if (width2 != 2 * width || height2 != 2 * height) {
        Add(twice, {}, Severity::kWarning, "2x-size", WideToUtf8(twice),
            std::to_string(width2) + "x" + std::to_string(height2) + " is not twice " + WideToUtf8(use.file) + " (" +
                std::to_string(width) + "x" + std::to_string(height) + ")");
      }
    }
  }

  // The checks of contrast again, over what the window draws in dark mode: every background and
  // text colour resolved through dark.xml, as the dark canvas resolves them, and the dark partner
  // of each image where the skin has one. Findings are those of the light checks, their kinds
  // prefixed "dark-".
  void CheckDarkContrast(kit::ControlTree& tree, kit::Control& root, const RootLayout& layout) {
    const kit::DarkColors& dark = tree.Resources().Dark();
    if (dark.Empty()) return;
    darkColors_ = &dark;
    darkPass_ = true;
    CheckContrast(tree, root, layout);
    darkPass_ = false;
    darkColors_ = nullptr;
  }
  // A colour as the window draws it in the pass being checked.
  uint32_t Shown(kit::ColorRole role, uint32_t colour) const {
    return darkColors_ != nullptr ? darkColors_->Resolve(role, colour) : colour;
  }

  // dark.xml read as the window reads it, and the dark images (entries "dark/NAME"): each the
  // partner of an image the skin has, of that image's size, with its 1x and 2x files together.
  // A partner is in use when its light image is.
  void CheckDarkVariant() {
    if (skin_.Has(kit::kDarkColorsFile)) {
      usedEntries_.insert(LowerAscii(kit::kDarkColorsFile));
      std::string bytes, error;
      kit::DarkColors colors;
      std::vector<kit::DarkColorsProblem> problems;
      if (!skin_.Read(kit::kDarkColorsFile, bytes, error)) {
        Add(kit::kDarkColorsFile, {}, Severity::kError, "dark-colours", "dark.xml", "cannot be read: " + error);
      } else {
        kit::ParseDarkColors(bytes, colors, problems);
      }
      for (const kit::DarkColorsProblem& problem : problems) {
        Add(kit::kDarkColorsFile, problem.at, Severity::kError, "dark-colours", "dark.xml", problem.message);
      }
    }
    for (const std::wstring& entry : skin_.Entries()) {
      std::wstring light;
      if (!kit::IsDarkPartnerName(entry, light)) continue;
      if (!skin_.Has(light)) {
        usedEntries_.insert(LowerAscii(entry));  // reported as what it is, not as unused as well
        Add(entry, {}, Severity::kWarning, "dark-orphan", WideToUtf8(entry),
            "the partner of " + Quote(light) + ", which the skin does not hold: never drawn");
        continue;
      }
      if (usedEntries_.count(LowerAscii(light)) != 0) usedEntries_.insert(LowerAscii(entry));
      int width = 0, height = 0, lightWidth = 0, lightHeight = 0;
      std::string error;
      if (!ImageSize(entry, width, height, error)) {
        Add(entry, {}, Severity::kError, "bad-image", WideToUtf8(entry), "cannot be decoded: " + error);
        continue;
      }
      if (ImageSize(light, lightWidth, lightHeight, error) && (width != lightWidth || height != lightHeight)) {
        Add(entry, {}, Severity::kWarning, "dark-size", WideToUtf8(entry),
            std::to_string(width) + "x" + std::to_string(height) + " is not the size of " + Quote(light) + " (" +
                std::to_string(lightWidth) + "x" + std::to_string(lightHeight) + ")");
      }
      // Its other file: the 2x partner of a 1x one whose light image has a 2x file, or the 1x
      // partner of a 2x one.
      const size_t at2x = light.rfind(L"@2x.");
      std::wstring other;
      if (at2x != std::wstring::npos) {
        other = light.substr(0, at2x) + light.substr(at2x + 3);
      } else {
        const std::vector<kit::ImageFileChoice> files = kit::ImageFilesFor(light, true, false);
        if (files.size() == 2 && skin_.Has(files[0].file)) other = files[0].file;
      }
      if (!other.empty() && !skin_.Has(kit::DarkPartnerName(other))) {
        Add(entry, {}, Severity::kWarning, "dark-missing-partner", WideToUtf8(entry),
            "no " + Quote(kit::DarkPartnerName(other)) + " beside it: " +
                (at2x != std::wstring::npos ? "at 100 % dark mode shows the light " + Quote(other)
                                            : "above 100 % dark mode shows this image enlarged"));
      }
    }
  }

  void CheckUnusedEntries() {
    if (malformed_) return;  // the document that did not parse may name them
    for (const std::wstring& entry : skin_.Entries()) {
      if (usedEntries_.count(LowerAscii(entry)) != 0) continue;
      Add(entry, {}, Severity::kWarning, "unused-entry", WideToUtf8(entry), "nothing in the skin names this file");
    }
  }

  const Place* PlaceOf(const kit::Control* control) const {
    auto it = places_.find(control);
    return it == places_.end() ? nullptr : &it->second;
  }

  void AddAt(const kit::Control& control, Severity severity, const std::string& kind, const std::string& subject,
             const std::string& message) {
    const Place* place = PlaceOf(&control);
    Add(place ? place->entry : rootFile_, place ? place->at : kit::XmlPosition{}, severity, kind,
        subject, message);
  }

  static void ForEach(kit::Control& control, const std::function<void(kit::Control&)>& visit) {
    visit(control);
    if (auto* container = dynamic_cast<kit::Container*>(&control)) {
      for (int i = 0; i < container->Count(); ++i) ForEach(*container->ItemAt(i), visit);
    }
  }

  void CheckBoundControls(kit::Control& root, const std::vector<dialoglib::WizardControlInfo>& boundControls) {
    for (const dialoglib::WizardControlInfo& bound : boundControls) {
      kit::Control* control = root.FindByName(bound.name);
      if (control == nullptr) {
        Add(rootFile_, {}, Severity::kError, "missing-control", WideToUtf8(bound.name),
            "no control named " + Quote(bound.name) + " (" + ElementsThatFit(bound) + "): the dialog of " +
                WideToUtf8(rootFile_) + " needs it");
      } else if (!bound.fits(*control)) {
        AddAt(*control, Severity::kError, "wrong-class", WideToUtf8(bound.name),
              Quote(bound.name) + " is " + WithArticle(WrittenClass(*control)) + "; the dialog needs " +
                  ElementsThatFit(bound));
      }
    }
  }

  // The elements a bound control may be written as ("an Option or a CheckBox"): what a skin
  // writes, where the dialog names only the class it asks for.
  static std::string ElementsThatFit(const dialoglib::WizardControlInfo& bound) {
    std::vector<std::string> fitting;
    for (const kit::ControlClass* cls : kit::ControlClasses()) {
      std::unique_ptr<kit::Control> sample(kit::CreateControlByElementName(cls->name));
      if (sample != nullptr && bound.fits(*sample)) fitting.push_back(WithArticle(WideToUtf8(cls->name)));
    }
    if (fitting.empty()) return WithArticle(WideToUtf8(bound.className));
    if (fitting.size() == kit::ControlClasses().size()) return "any control element";
    std::string text = fitting[0];
    for (size_t i = 1; i < fitting.size(); ++i) text += (i + 1 == fitting.size() ? " or " : ", ") + fitting[i];
    return text;
  }
  static std::string WithArticle(const std::string& name) {
    return (!name.empty() && std::string("AEIOU").find(name[0]) != std::string::npos ? "an " : "a ") + name;
  }
  // The element name as the skin wrote it (its letter case aside).
  std::string WrittenClass(const kit::Control& control) const {
    auto it = writtenElement_.find(&control);
    return it != writtenElement_.end() ? WideToUtf8(it->second) : WideToUtf8(control.ClassName());
  }

  void CheckNames(kit::Control& root) {
    std::set<std::wstring> seen;
    ForEach(root, [&](kit::Control& control) {
      if (control.Name().empty() || seen.insert(control.Name()).second) return;
      AddAt(control, Severity::kWarning, "duplicate-name", WideToUtf8(control.Name()),
            "a second control named " + Quote(control.Name()) + ": the wizard finds only the first");
    });
  }

  // A control the user operates (a button, link or box) that shows no text is read by the name
  // the skin gives it (accessiblename); without one, a screen reader has only the wizard's
  // built-in name, if any, which does not follow the skin's pictures.
  void CheckUnnamedControls(kit::Control& root) {
    ForEach(root, [&](kit::Control& control) {
      const kit::AccessibleRole role = control.Class().role;
      const bool operated = role == kit::AccessibleRole::kPushButton || role == kit::AccessibleRole::kLink ||
                            role == kit::AccessibleRole::kCheckButton || role == kit::AccessibleRole::kRadioButton;
      if (!operated || !control.Class().accessible) return;
      if (!control.GetText().empty() || !control.AccessibleNameInSkin().empty()) return;
      AddAt(control, Severity::kWarning, "unnamed-control", Subject(control),
            ClassAndName(control) +
                " shows no text and has no accessiblename: give it the words its image shows, for screen readers");
    });
  }

  // Lays the window out with each page of each tab shown in turn and reports visible controls
  // that stick out of their parents. Of the dialog's page tab only the pages it selects are shown.
  void CheckPlacement(kit::ControlTree& tree, kit::Control& root, const RootLayout& layout) {
    std::set<const kit::Control*> reported;
    ForEachShownPage(tree, root, layout, [&] {
      ForEach(root, [&](kit::Control& control) {
        const kit::Control* parent = control.Parent();
        if (parent == nullptr || !control.IsVisible() || reported.count(&control) != 0) return;
        const kit::Rect& inner = parent->DesignPos();
        const kit::Rect& r = control.DesignPos();
        if (inner.IsEmpty() || r.IsEmpty()) return;
        if (r.left >= inner.left && r.top >= inner.top && r.right <= inner.right && r.bottom <= inner.bottom) return;
        reported.insert(&control);
        std::ostringstream message;
        message << ClassAndName(control) << " at " << r.left << "," << r.top << "," << r.right << "," << r.bottom
                << " lies outside its parent at " << inner.left << "," << inner.top << "," << inner.right << ","
                << inner.bottom << " (window " << tree.ClientSize().cx << "x" << tree.ClientSize().cy << ")";
        // In a row or column the finding is the control that takes the room, not the one pushed out.
        if (const kit::Control* grower = GrowerBeside(control)) {
          reported.insert(grower);
          const bool row = dynamic_cast<const kit::HorizontalLayout*>(parent) != nullptr;
          const bool textSized = !row && grower->FixedHeight() == 0;
          const int size = row ? grower->DesignPos().Width() : grower->DesignPos().Height();
          const std::string pushed = message.str();
          message.str("");
          message << ClassAndName(*grower) << (textSized ? " grows to " : " takes ") << size
                  << (row ? " wide" : " high") << (textSized ? " for its text" : "") << " and pushes " << pushed
                  << ": " << (textSized ? "give it a height or a smaller font" : row ? "narrow it" : "make it lower")
                  << ", or make room beside it";
          AddAt(*grower, Severity::kWarning, "outside-parent", Subject(*grower), message.str());
          return;
        }
        AddAt(control, Severity::kWarning, "outside-parent", Subject(control), message.str());
      });
    });
  }

  // In a row or column that overflows, the control that takes the room pushed out of it: a
  // sibling sized by its text (a column's labels without a height take their line's), else the
  // largest sibling before the one pushed out. Null outside rows and columns.
  static const kit::Control* GrowerBeside(const kit::Control& pushed) {
    const auto* parent = dynamic_cast<const kit::Container*>(pushed.Parent());
    const bool row = dynamic_cast<const kit::HorizontalLayout*>(parent) != nullptr;
    if (parent == nullptr || pushed.IsFloat()) return nullptr;  // a floating control is placed, not pushed
    if (!row && dynamic_cast<const kit::VerticalLayout*>(parent) == nullptr) return nullptr;
    auto sizeOf = [row](const kit::Control* c) { return row ? c->DesignPos().Width() : c->DesignPos().Height(); };
    const kit::Control* textSized = nullptr;
    const kit::Control* largest = nullptr;
    bool before = true;
    for (int i = 0; i < parent->Count(); ++i) {
      const kit::Control* child = parent->ItemAt(i);
      if (child == &pushed) before = false;
      if (child == &pushed || !child->IsVisible() || child->IsFloat() || sizeOf(child) <= 0) continue;
      const auto* label = dynamic_cast<const kit::Label*>(child);
      if (!row && label != nullptr && !label->GetText().empty() && label->FixedHeight() == 0 &&
          (textSized == nullptr || sizeOf(child) > sizeOf(textSized))) {
        textSized = child;
      }
      if (before && (largest == nullptr || sizeOf(child) > sizeOf(largest))) largest = child;
    }
    return textSized != nullptr ? textSized : largest;
  }

  // Lays the window out with each page of each tab shown in turn and calls visit for each. Of
  // the dialog's page tab only the pages it selects are shown.
  void ForEachShownPage(kit::ControlTree& tree, kit::Control& root, const RootLayout& layout,
                        const std::function<void()>& visit) {
    std::vector<kit::TabLayout*> tabs;
    ForEach(root, [&](kit::Control& c) {
      if (auto* tab = dynamic_cast<kit::TabLayout*>(&c)) tabs.push_back(tab);
    });
    auto laidOut = [&] {
      tree.UpdateLayout();
      visit();
    };
    laidOut();
    for (kit::TabLayout* tab : tabs) {
      const int selected = tab->SelectedIndex();
      const bool pageTab = tab->Name() == layout.pageTab && layout.shownPages >= 0;
      const int pages = pageTab ? std::min(tab->Count(), layout.shownPages) : tab->Count();
      for (int i = 0; i < pages; ++i) {
        tab->SelectPage(i, false);
        laidOut();
      }
      if (selected >= 0) tab->SelectPage(selected, false);
    }
  }

  // Every text against its box at 100, 150 and 200 %, the dialog's own texts at their longest;
  // on every page, and with each control the skin hides shown in turn (the dialogs show them:
  // the options panel, the other arrow button). One finding per control, naming the scales.
  void CheckTextFit(kit::ControlTree& tree, kit::Control& root, const RootLayout& layout) {
    if (metrics_ == nullptr) return;
    std::map<std::wstring, std::vector<std::wstring>> runtime;
    for (const dialoglib::RuntimeText& text : dialoglib::LongestRuntimeTexts()) {
      if (kit::EqualsIgnoreCase(text.rootLayout, layout.file)) runtime[text.control] = text.samples;
    }
    struct Misfit {
      std::vector<int> percents;
      TextFit fit;  // at the first scale it failed
      std::wstring text;
      int widenTo = 0, heightTo = 0;
    };
    std::map<const kit::Control*, Misfit> misfits;
    std::vector<const kit::Control*> order;
    int percent = 100;
    auto measure = [&](kit::Control& control) {
      auto* label = dynamic_cast<kit::Label*>(&control);
      if (label == nullptr) return;
      const auto samples = runtime.find(control.Name());
      const std::vector<std::wstring> texts = samples != runtime.end() ? samples->second : std::vector<std::wstring>{L""};
      for (const std::wstring& text : texts) {
        const TextFit fit = MeasureTextFit(*label, text);
        if (fit.fits) continue;
        auto [it, added] = misfits.try_emplace(&control);
        Misfit& misfit = it->second;
        if (added) {
          order.push_back(&control);
          misfit.fit = fit;
          misfit.text = text.empty() ? label->GetText() : text;
        }
        if (misfit.percents.empty() || misfit.percents.back() != percent) misfit.percents.push_back(percent);
        misfit.widenTo = std::max(misfit.widenTo, WidthThatHolds(*label, fit.needWidth));
        misfit.heightTo = std::max(misfit.heightTo, HeightThatHolds(*label, fit.needHeight));
      }
    };
    for (int scalePercent : {100, 150, 200}) {
      percent = scalePercent;
      tree.Rescale(kit::Scale(percent * kit::kDesignDpi / 100));
      ForEachLaidOut(tree, root, layout, measure);
    }
    tree.Rescale(kit::Scale(kit::kDesignDpi));
    for (const kit::Control* control : order) {
      const Misfit& m = misfits[control];
      std::string scales;
      for (size_t i = 0; i < m.percents.size(); ++i) {
        scales += (i == 0 ? "" : i + 1 == m.percents.size() ? " and " : ", ") + std::to_string(m.percents[i]) + " %";
      }
      std::ostringstream message;
      message << ClassAndName(*control) << ": " << (control->GetText() == m.text ? "its text " : "the dialog's text ")
              << Quote(m.text) << " does not fit at " << scales << ": ";
      if (m.fit.wraps) {
        message << "it takes " << m.fit.lines << " lines, " << m.fit.needHeight << " px of " << m.fit.haveHeight;
      } else {
        message << "it needs " << m.fit.needWidth << " px of " << m.fit.haveWidth;
      }
      message << " at " << m.percents.front() << " %; " << TextFitFix(m.fit, m.widenTo, m.heightTo);
      AddAt(*control, Severity::kWarning, "text-too-long", Subject(*control), message.str());
    }
    CheckPathBox(root);
  }

  // Calls visit on the controls under each control the skin hides, with that control shown and
  // the window laid out again; hidden again afterwards.
  void ForEachHiddenShown(kit::ControlTree& tree, kit::Control& root, const std::function<void(kit::Control&)>& visit) {
    std::vector<kit::Control*> hidden;
    ForEach(root, [&](kit::Control& control) {
      const kit::Control* parent = control.Parent();
      // A tab's pages are shown one at a time, by ForEachShownPage.
      if (parent == nullptr || dynamic_cast<const kit::TabLayout*>(parent) != nullptr) return;
      if (parent->IsVisible() && !control.IsVisible()) hidden.push_back(&control);
    });
    const kit::Size client = tree.ClientSize();
    for (kit::Control* control : hidden) {
      control->SetVisible(true);
      // A part of a column shown grows the window by its height, as the wizard's options panel does.
      const bool column = dynamic_cast<const kit::VerticalLayout*>(control->Parent()) != nullptr;
      if (column && control->FixedHeight() > 0) {
        tree.SetClientSize(kit::Size{client.cx, client.cy + tree.GetScale().Edge(control->FixedHeight())});
      }
      tree.UpdateLayout();
      ForEach(*control, visit);
      control->SetVisible(false);
      tree.SetClientSize(client);
    }
    if (!hidden.empty()) tree.UpdateLayout();
  }

  // The install path box is given paths up to the longest accepted: one line that does not
  // scroll cuts them.
  void CheckPathBox(kit::Control& root) {
    auto* box = dynamic_cast<kit::RichEdit*>(root.FindByName(dialoglib::controls::kPathBox.name));
    if (box == nullptr || box->Options().autoHScroll || box->Options().multiline) return;
    AddAt(*box, Severity::kWarning, "text-too-long", Subject(*box),
          ClassAndName(*box) + ": a path of " + std::to_string(dialoglib::LongestInstallPath().size()) +
              " characters, the longest the dialog accepts, does not fit on its line and it does not scroll: "
              "add autohscroll=\"true\"");
  }

  // The states in which a control shows its text, each with the image attribute it is drawn
  // with (falling back as the kit does) and its text colour attribute. Disabled states are left
  // out: text of a control that cannot be used need not stand out (as in WCAG).
  struct TextState {
    const char* name;                // "" for a control of one state
    std::vector<const wchar_t*> images;  // the first one written is drawn
    const wchar_t* colour;
  };
  static std::vector<TextState> StatesOf(const kit::Control& control) {
    if (dynamic_cast<const kit::Button*>(&control) == nullptr) return {{"", {}, L"textcolor"}};
    std::vector<TextState> states = {{"", {L"normalimage"}, L"textcolor"},
                                     {"hot", {L"hotimage", L"normalimage"}, L"textcolor"},
                                     {"pressed", {L"pushedimage", L"normalimage"}, L"textcolor"},
                                     {"focused", {L"focusedimage", L"normalimage"}, L"textcolor"}};
    if (dynamic_cast<const kit::Option*>(&control) != nullptr) {
      states.push_back({"selected", {L"selectedimage", L"normalimage"}, L"selectedtextcolor"});
      states.push_back({"selected and hot", {L"selectedhotimage", L"selectedimage", L"normalimage"}, L"selectedtextcolor"});
    }
    return states;
  }

  // The attribute as the skin wrote it on the control's element; "" when it did not.
  std::wstring Written(const kit::Control& control, const wchar_t* name) const {
    auto it = written_.find(&control);
    if (it == written_.end()) return {};
    auto value = it->second.find(name);
    return value != it->second.end() ? value->second : std::wstring();
  }

  // An image of the skin at its own size, decoded once; null when missing or undecodable.
  const kit::DecodedImage* Decoded(const std::wstring& file) {
    auto [it, added] = decoded_.try_emplace(LowerAscii(file));
    if (added) {
      std::string bytes, error;
      auto image = std::make_unique<kit::DecodedImage>();
      if (skin_.Has(file) && skin_.Fetch(file, bytes, error, kit::kMaxImageBytes) == kit::ReadResult::kRead &&
          kit::DecodeImage(bytes, *image, error, false, 0)) {
        it->second = std::move(image);
      }
    }
    return it->second.get();
  }

  // An image attribute's value as a layer over the control's rectangle; false when it draws nothing.
  bool ImageLayer(const kit::Control& control, const std::wstring& value, BackdropLayer& layer) {
    if (value.empty()) return false;
    const kit::ImageString parsed = kit::ParseImageString(value);
    const kit::DecodedImage* image = nullptr;
    std::wstring file = parsed.file;
    if (!file.empty()) {
      // The light 1x or, in dark mode, its dark 1x partner where the skin has one: the same
      // design units either way, so the layer's source rectangle holds for both.
      for (const kit::ImageFileChoice& choice : kit::ImageFilesFor(parsed.file, false, darkColors_ != nullptr)) {
        if (skin_.Has(choice.file)) {
          file = choice.file;
          break;
        }
      }
      image = Decoded(file);
    }
    if (image == nullptr) return false;
    const kit::Rect& pos = control.DesignPos();
    const kit::Rect& d = parsed.dest;
    layer.dest = d == kit::Rect{} ? pos : kit::Rect{pos.left + d.left, pos.top + d.top, pos.left + d.right, pos.top + d.bottom};
    layer.source = parsed.source == kit::Rect{} ? kit::Rect{0, 0, image->width, image->height} : parsed.source;
    layer.image = image;
    layer.file = file;
    return true;
  }

  // What lies under the control's text in a state, front to back: its state image, then its and
  // each parent's background image and colour.
  std::vector<BackdropLayer> LayersBehind(const kit::Control& control, const TextState& state) {
    std::vector<BackdropLayer> layers;
    BackdropLayer layer;
    for (const wchar_t* image : state.images) {
      const std::wstring value = Written(control, image);
      if (value.empty()) continue;
      if (ImageLayer(control, value, layer)) layers.push_back(layer);
      break;
    }
    for (const kit::Control* c = &control; c != nullptr; c = c->Parent()) {
      if (ImageLayer(*c, Written(*c, L"bkimage"), layer)) layers.push_back(layer);
      if ((c->BkColor() >> 24) != 0) {
        layers.push_back(BackdropLayer{c->DesignPos(), Shown(kit::ColorRole::kBackground, c->BkColor())});
      }
    }
    return layers;
  }

  // Where the text's glyphs lie (design units, the window at 100 %): its line as wide as
  // measured and placed as aligned; the whole text rectangle without measures or when wrapping.
  static kit::Rect TextRegion(const kit::Label& label) {
    const kit::Rect box = label.TextRectPixels();
    const kit::ControlSite* site = label.Site();
    if (site == nullptr || !site->MeasuresText() || label.Wraps()) return box;
    const int width = std::min(box.Width(), site->PixelTextWidth(label.FontId(), site->ExpandTexts(label.GetText())));
    const int height = std::min(box.Height(), site->PixelLineHeight(label.FontId()));
    const unsigned style = label.TextStyle();
    const int left = (style & kit::kTextRight) ? box.right - width
                     : (style & kit::kTextCenter) ? box.left + (box.Width() - width) / 2 : box.left;
    const int top = (style & kit::kTextBottom) ? box.bottom - height
                    : (style & kit::kTextVCenter) ? box.top + (box.Height() - height) / 2 : box.top;
    return kit::Rect{left, top, left + width, top + height};
  }

  // Every text in each state that shows it, over what lies behind it (laid out at 100 %, on
  // every page, hidden controls shown in turn). One finding per control: its worst state.
  void CheckContrast(kit::ControlTree& tree, kit::Control& root, const RootLayout& layout) {
    std::set<const kit::Control*> checked;
    ForEachLaidOut(tree, root, layout, [&](kit::Control& control) {
      auto* label = dynamic_cast<kit::Label*>(&control);
      if (label == nullptr || label->GetText().empty() || !checked.insert(&control).second) return;
      // Text pushed out of the window is the placement check's finding; what shows is measured.
      const kit::Rect region = TextRegion(*label).Intersect(root.DesignPos());
      if (region.IsEmpty()) return;
      const TextState* worstState = nullptr;
      ContrastMeasure worst;
      uint32_t worstText = 0;
      const std::vector<TextState> states = StatesOf(control);
      for (const TextState& state : states) {
        std::wstring written = Written(control, state.colour);
        if (written.empty()) written = Written(control, L"textcolor");
        const uint32_t text = Shown(kit::ColorRole::kText, written.empty() ? 0xFF000000u : kit::ParseColor(written, true));
        const ContrastMeasure measure = MeasureContrast(text, LayersBehind(control, state), region);
        if (!measure.measured) {
          AddAt(control, Severity::kNote, "contrast-not-checked", Subject(control),
                ClassAndName(control) + ": contrast not checked: nothing opaque lies behind its text, so the colour "
                                        "there is the window's own");
          return;
        }
        if (worstState == nullptr || measure.ratio < worst.ratio) {
          worst = measure;
          worstState = &state;
          worstText = text;
        }
      }
      if (worstState == nullptr || worst.ratio >= kMinimumContrast) return;
      char figure[16];
      std::snprintf(figure, sizeof figure, "%.2f", worst.ratio);
      // Dark mode's colours are printed as drawn; the skin wrote only their light partners.
      std::string colour = darkColors_ != nullptr ? std::string() : WideToUtf8(Written(control, worstState->colour));
      if (colour.empty()) colour = WrittenColour(control, L"textcolor", worstText);
      const std::string when = *worstState->name ? std::string(" when ") + worstState->name : std::string();
      std::string message;
      if (worst.flat) {
        char background[16];
        std::snprintf(background, sizeof background, "#%06X", worst.background & 0xFFFFFF);
        message = ClassAndName(control) + ": text " + colour + " on " + background + when + " has contrast " + figure +
                  ":1, below 4.5:1";
      } else {
        message = ClassAndName(control) + ": text " + colour + " over the image " + Quote(worst.image) + when +
                  " reaches only " + figure + ":1 on 90 % of the area behind it, below 4.5:1";
      }
      AddAt(control, Severity::kWarning, "low-contrast", Subject(control), message);
    });
  }

  // A button whose focus cue the skin hides (a focused image in its place, or focuscue="false"):
  // keyboard users would not see where the focus is.
  void CheckFocusCues(kit::Control& root) {
    ForEach(root, [&](kit::Control& control) {
      if (dynamic_cast<kit::Button*>(&control) == nullptr || !control.DrawsOwnFocusCue()) return;
      const bool byImage = Written(control, L"focuscue").empty();
      AddAt(control, Severity::kWarning, "hidden-focus-cue", Subject(control),
            ClassAndName(control) + ": " +
                (byImage ? "focusedimage takes the place of the focus cue" : std::string("focuscue=\"false\" hides the focus cue")) +
                ", so keyboard users would not see where the focus is: add focuscue=\"true\" (the rings over the "
                "focused image), styled to the skin with focuscolor, focusinset and focusround=\"true\"");
    });
  }

  // Visits each visible control laid out on each shown page, and those the skin hides, shown in turn.
  void ForEachLaidOut(kit::ControlTree& tree, kit::Control& root, const RootLayout& layout,
                      const std::function<void(kit::Control&)>& visit) {
    auto laidOut = [&](kit::Control& control) {
      if (control.IsVisible() && !control.DesignPos().IsEmpty()) visit(control);
    };
    ForEachShownPage(tree, root, layout, [&] {
      ForEach(root, laidOut);
      ForEachHiddenShown(tree, root, laidOut);
    });
  }

  // What a known-findings line names a control by: its name, else its text, else where it is.
  std::string Subject(const kit::Control& control) const {
    if (!control.Name().empty()) return WideToUtf8(control.Name());
    if (!control.GetText().empty()) return WideToUtf8(control.GetText());
    const Place* place = PlaceOf(&control);
    return place ? WideToUtf8(place->entry) + ":" + std::to_string(place->at.line) : std::string();
  }
  static std::string ClassAndName(const kit::Control& control) {
    std::string text = WideToUtf8(control.ClassName());
    if (!control.Name().empty()) text += " " + Quote(control.Name());
    else if (!control.GetText().empty()) text += " " + Quote(control.GetText());
    return text;
  }

  // What a document that does not parse gets wrong, in plain words, where the mistake starts.
  kit::XmlMistake DescribeMistake(const std::wstring& name, const std::string& error, const kit::XmlPosition& at) {
    std::string bytes, readError;
    kit::XmlElement ignored;
    std::string again;
    kit::XmlPosition againAt;
    kit::XmlMistake mistake;
    if (skin_.Read(name, bytes, readError) && !kit::ParseXmlDocument(bytes, ignored, again, againAt, mistake)) {
      return mistake;
    }
    return kit::XmlMistake{error, at};
  }

  // How the skin wrote what the messages name: the element, and every attribute as spelt.
  void RememberAsWritten(const kit::Control& control, const kit::XmlElement& element) {
    writtenElement_[&control] = element.name;
    std::map<std::wstring, std::wstring>& written = written_[&control];
    written.clear();
    for (const kit::XmlAttribute& attribute : element.attributes) written[attribute.name] = attribute.value;
  }
  std::string WrittenColour(const kit::Control& control, const wchar_t* attribute, uint32_t value) const {
    const std::wstring written = Written(control, attribute);
    if (!written.empty() && darkColors_ == nullptr) return WideToUtf8(written);
    char figure[16];
    std::snprintf(figure, sizeof figure, "#%08X", value);
    return figure;
  }

  SkinFiles& skin_;
  const KnownFindings& known_;
  kit::TextMetrics* metrics_;  // null: texts are not measured
  std::vector<Finding> findings_;
  std::map<const kit::Control*, Place> places_;
  std::set<std::tuple<std::wstring, int, int>> checkedElements_;
  std::set<std::wstring> parsed_;
  std::set<std::wstring> usedEntries_;
  std::set<int> fonts_;
  std::vector<std::pair<Place, int>> fontUses_;
  std::vector<ImageUse> images_;
  std::wstring rootFile_;  // the root layout being built
  bool rootRead_ = false;
  bool rootMalformed_ = false;  // a document of the root being built does not parse
  bool malformed_ = false;      // a document of the skin does not parse
  bool darkPass_ = false;       // checking what dark mode draws: findings are "dark-" ones
  const kit::DarkColors* darkColors_ = nullptr;  // during that pass: how its colours are resolved
  std::map<const kit::Control*, std::wstring> writtenElement_;
  std::map<const kit::Control*, std::map<std::wstring, std::wstring>> written_;  // every attribute as written
  std::map<std::wstring, std::unique_ptr<kit::DecodedImage>> decoded_;         // null: missing or undecodable
};

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

const char* SeverityName(Severity severity) {
  switch (severity) {
    case Severity::kError: return "error";
    case Severity::kWarning: return "warning";
    case Severity::kKnown:
    case Severity::kNote: return "note";
  }
  return "error";
}

}  // namespace

bool KnownFindings::Parse(const std::string& text, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    const size_t space = line.find_first_of(" \t", start);
    if (space == std::string::npos) {
      error = "line " + std::to_string(number) + ": expected \"kind subject\"";
      return false;
    }
    const size_t subject = line.find_first_not_of(" \t", space);
    entries.emplace_back(line.substr(start, space - start), subject == std::string::npos ? "" : line.substr(subject));
  }
  return true;
}

bool KnownFindings::Matches(const Finding& finding) const {
  for (const auto& [kind, subject] : entries) {
    if (kind == finding.kind && kit::EqualsIgnoreCase(kit::Utf8ToWide(subject), kit::Utf8ToWide(finding.subject))) {
      return true;
    }
  }
  return false;
}

const std::vector<RootLayout>& RootLayouts() {
  // The install wizard selects its first three pages only (configuration, progress, finish).
  static const std::vector<RootLayout> kRoots = {
      {L"install.xml", &dialoglib::WizardControls, dialoglib::controls::kSetupTab.name, 3},
      {dialoglib::uninstall_controls::kRootLayout, &dialoglib::UninstallControls,
       dialoglib::uninstall_controls::kPageTab.name, -1}};
  return kRoots;
}

std::vector<Finding> CheckSkin(SkinFiles& skin, const KnownFindings& known, kit::TextMetrics* metrics) {
  return Checker(skin, known, metrics).Run();
}

std::string FormatFinding(const Finding& f) {
  std::string text = f.file.empty() ? std::string("skin") : f.file;
  if (f.line > 0) text += ":" + std::to_string(f.line) + ":" + std::to_string(f.column);
  text += std::string(": ") + SeverityName(f.severity) + ": " + f.message + " [" + f.kind + "]";
  return text;
}

int CountOf(const std::vector<Finding>& findings, Severity severity) {
  return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                        [severity](const Finding& f) { return f.severity == severity; }));
}

std::string FormatSummary(const std::vector<Finding>& findings) {
  auto counted = [](int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); };
  return counted(CountOf(findings, Severity::kError), "error", "errors") + ", " +
         counted(CountOf(findings, Severity::kWarning), "warning", "warnings") + ", " +
         std::to_string(CountOf(findings, Severity::kKnown)) + " known" +
         (CountOf(findings, Severity::kNote) > 0 ? ", " + counted(CountOf(findings, Severity::kNote), "note", "notes")
                                                  : std::string());
}

std::string FormatJson(const std::vector<Finding>& findings) {
  std::string out = "{\"findings\":[";
  for (size_t i = 0; i < findings.size(); ++i) {
    const Finding& f = findings[i];
    if (i > 0) out += ",";
    out += "{\"file\":" + JsonString(f.file) + ",\"entry\":" + JsonString(WideToUtf8(f.entry)) +
           ",\"line\":" + std::to_string(f.line) + ",\"column\":" + std::to_string(f.column) +
           ",\"severity\":" + JsonString(SeverityName(f.severity)) + ",\"kind\":" + JsonString(f.kind) +
           ",\"subject\":" + JsonString(f.subject) + ",\"message\":" + JsonString(f.message) + "}";
  }
  out += "],\"errors\":" + std::to_string(CountOf(findings, Severity::kError)) +
         ",\"warnings\":" + std::to_string(CountOf(findings, Severity::kWarning)) +
         ",\"known\":" + std::to_string(CountOf(findings, Severity::kKnown)) + "}";
  return out;
}

std::wstring NearestName(const std::wstring& word, const std::vector<std::wstring>& candidates) {
  const std::wstring lower = LowerAscii(word);
  std::wstring best;
  size_t bestDistance = 3;  // at most two edits, and fewer than half the word
  for (const std::wstring& candidate : candidates) {
    const std::wstring other = LowerAscii(candidate);
    std::vector<size_t> row(other.size() + 1);
    for (size_t j = 0; j <= other.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= lower.size(); ++i) {
      size_t diagonal = row[0];
      row[0] = i;
      for (size_t j = 1; j <= other.size(); ++j) {
        const size_t above = row[j];
        row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (lower[i - 1] == other[j - 1] ? 0 : 1)});
        diagonal = above;
      }
    }
    const size_t distance = row[other.size()];
    if (distance < bestDistance && distance * 2 < lower.size()) {
      bestDistance = distance;
      best = candidate;
    }
  }
  return best;
}

}  // namespace skin_tools
