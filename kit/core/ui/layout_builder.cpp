// Building a control tree from layout documents within the build's budget.
#include "kit/core/ui/layout_builder.h"

#include <algorithm>

#include "kit/core/ui/container.h"
#include "kit/core/ui/control_classes.h"
#include "kit/core/ui/label.h"
#include "kit/core/ui/control_tree.h"
#include "kit/core/ui/rich_edit.h"
#include "kit/core/values.h"

namespace kit {

namespace {

// Element names are compared case-insensitively; RegisterResources reads these elements only as
// direct children of a document root, and BuildChildren passes over them at every level.
bool IsResourceElement(const std::wstring& name) {
  return EqualsIgnoreCase(name, L"Font") || EqualsIgnoreCase(name, L"Default") || EqualsIgnoreCase(name, L"Image") ||
         EqualsIgnoreCase(name, L"MultiLanguage");
}

// Any string starting with '<' is treated as layout text in its own right, not as a document name;
// an empty string counts as a name.
bool IsDocumentText(const std::wstring& nameOrXml) { return !nameOrXml.empty() && nameOrXml[0] == L'<'; }

// Thrown past the build's budget and caught where the build started.
struct BudgetExceeded {};

// A missing attribute yields an empty string, and anything longer is cut to kMaxIncludeValue
// characters before it is used as an include's source or count.
std::wstring Cut(const std::wstring* value) {
  if (value == nullptr) return std::wstring();
  return value->substr(0, LayoutBuilder::kMaxIncludeValue);
}

}  // namespace

// Every per-build counter is reset here, so each call starts with the full budget and a clean
// error_, even when the same builder is reused.
Control* LayoutBuilder::Create(const std::wstring& nameOrXml, DocumentSource& source,
                                   IBuilderCallback* callback, ControlTree* manager, Control* parent) {
  source_ = &source;
  callback_ = callback;
  manager_ = manager;
  building_.clear();
  depth_ = 1;
  // Counts the parent and each of its ancestors. For example, a parent whose own parent is the
  // root gives depth_ 3, so kMaxTreeDepth applies to the whole tree and not only to the new
  // subtree.
  for (Control* above = parent; above != nullptr; above = above->Parent()) ++depth_;
  repeats_ = 0;
  controls_ = 0;
  parsedBytes_ = 0;
  error_.clear();
  auto* container = dynamic_cast<Container*>(parent);
  // Recorded so that a rollback removes only the children this build added and leaves the existing
  // ones in place.
  const int childrenBefore = container != nullptr ? container->Count() : 0;
  // Sets the manager's building flag for the length of the build and clears it on every exit,
  // including when BudgetExceeded unwinds.
  struct BuildingScope {
    ControlTree* manager;
    explicit BuildingScope(ControlTree* m) : manager(m) {
      if (manager != nullptr) manager->SetBuilding(true);
    }
    ~BuildingScope() {
      if (manager != nullptr) manager->SetBuilding(false);
    }
  } scope(manager_);
  // A window's skin brings its dark colours beside its root layout.
  if (manager_ != nullptr && parent == nullptr) LoadDarkColors();
  try {
    FirstControl first = BuildDocument(nameOrXml, parent);
    // A first control with no container is handed to the caller through owned; otherwise it
    // already belongs to parent and only the raw pointer is returned. The result is null when the
    // document is unreadable or malformed, or when it builds no control.
    return first.owned ? first.owned.release() : first.control;
  } catch (const BudgetExceeded&) {
    // Everything without a parent was freed on the way out; what went into parent goes too.
    while (container != nullptr && container->Count() > childrenBefore) {
      // Children are removed from the end until the count is back to where it started, so children
      // that were there before the build keep their positions.
      container->Remove(container->ItemAt(container->Count() - 1));
    }
    error_ = "Skin too large";
    return nullptr;
  }
}

void LayoutBuilder::LoadDarkColors() {
  std::string bytes, error;
  DarkColors colors;
  std::vector<DarkColorsProblem> problems;  // the checker tells them; the window draws what it could read
  // If the file cannot be read, colors keep their default-constructed values and are still
  // installed, and every parse problem is discarded.
  if (source_->Read(kDarkColorsFile, bytes, error)) {
    ParseDarkColors(bytes, colors, problems);
  }
  manager_->Resources().SetDarkColors(std::move(colors));
}

void LayoutBuilder::ChargeControl() {
  // One counter covers the whole build, includes and repeats included; going over kMaxControls
  // unwinds straight back to Create.
  if (++controls_ > kMaxControls) throw BudgetExceeded();
}

void LayoutBuilder::ChargeBytes(size_t bytes) {
  // Written as a subtraction so that parsedBytes_ + bytes cannot overflow; this depends on
  // parsedBytes_ never exceeding kMaxParsedBytes. Example: with a limit of 100 and 90 already
  // used, 20 more bytes fails the check, since 20 > 10.
  if (bytes > kMaxParsedBytes - parsedBytes_) throw BudgetExceeded();
  parsedBytes_ += bytes;
}

bool LayoutBuilder::ReadDocument(const std::wstring& nameOrXml, XmlElement& root, size_t& size,
                                 const XmlElement* include) {
  std::string bytes;
  if (IsDocumentText(nameOrXml)) {
    bytes = WideToUtf8(nameOrXml);
  } else if (!source_->Read(nameOrXml, bytes, error_)) {
    if (observer_ != nullptr) observer_->DocumentUnreadable(nameOrXml, error_, include, CurrentDocument());
    return false;
  }
  size = bytes.size();
  // The bytes are charged before parsing, so a malformed document still uses up budget.
  ChargeBytes(size);
  XmlPosition at;
  if (!ParseXmlDocument(bytes, root, error_, at)) {
    // Inline text is reported to the observer under an empty name, matching CurrentDocument for
    // inline text.
    if (observer_ != nullptr) observer_->DocumentMalformed(IsDocumentText(nameOrXml) ? L"" : nameOrXml, error_, at);
    return false;
  }
  if (observer_ != nullptr) observer_->DocumentParsed(IsDocumentText(nameOrXml) ? L"" : nameOrXml, root);
  return true;
}

const std::wstring& LayoutBuilder::CurrentDocument() const {
  // A function-local static keeps the returned reference valid when building_ is empty, which
  // happens at the top level of inline text.
  static const std::wstring kText;
  return building_.empty() ? kText : building_.back();
}

LayoutBuilder::FirstControl LayoutBuilder::BuildDocument(const std::wstring& nameOrXml, Control* parent) {
  XmlElement root;
  size_t size = 0;
  if (!ReadDocument(nameOrXml, root, size)) return FirstControl();
  return BuildParsed(nameOrXml, root, parent);
}

LayoutBuilder::FirstControl LayoutBuilder::BuildParsed(const std::wstring& nameOrXml, const XmlElement& root,
                                                       Control* parent) {
  // Only named documents go on building_, which feeds both the include-depth limit and the
  // self-include check. If the build throws, the pop is skipped, but Create clears building_
  // before the next build.
  bool named = !IsDocumentText(nameOrXml);
  if (named) building_.push_back(nameOrXml);
  if (manager_ != nullptr) {
    RegisterResources(root);
    // Because includes also go through BuildParsed, an included document whose root is Window sets
    // window attributes too.
    if (EqualsIgnoreCase(root.name, L"Window")) {
      for (const XmlAttribute& a : root.attributes) manager_->SetWindowAttribute(a.name, a.value);
    }
  }
  FirstControl result = BuildChildren(root, parent);
  if (named) building_.pop_back();
  return result;
}

void LayoutBuilder::RegisterResources(const XmlElement& root) {
  for (const XmlElement& element : root.children) {
    // Returns the first attribute whose name matches case-insensitively, or null. The pointer
    // points into element and is used only within this iteration.
    auto get = [&element](const wchar_t* name) -> const std::wstring* {
      for (const XmlAttribute& a : element.attributes) {
        if (EqualsIgnoreCase(a.name, name)) return &a.value;
      }
      return nullptr;
    };
    const std::wstring* shared = get(L"shared");
    bool isShared = shared != nullptr && ParseBoolIgnoreCase(*shared);
    if (EqualsIgnoreCase(element.name, L"Font")) {
      const std::wstring* id = get(L"id");
      const std::wstring* face = get(L"name");
      if (id == nullptr || face == nullptr || face->empty()) continue;
      int fontId = ParseInt(*id);
      // A font needs an id and a non-empty face name; a negative id drops it. Size and styles
      // change the FontDesc only when their attributes are present.
      if (fontId < 0) continue;
      FontDesc font;
      font.systemDefault = false;
      font.face = face->substr(0, kMaxFontFace);
      if (const std::wstring* size = get(L"size")) font.size = ParseCoordinate(*size);
      if (const std::wstring* v = get(L"bold")) font.bold = ParseBoolIgnoreCase(*v);
      if (const std::wstring* v = get(L"underline")) font.underline = ParseBoolIgnoreCase(*v);
      if (const std::wstring* v = get(L"italic")) font.italic = ParseBoolIgnoreCase(*v);
      const std::wstring* isDefault = get(L"default");
      manager_->Resources().AddFont(fontId, font, isDefault != nullptr && ParseBoolIgnoreCase(*isDefault), isShared);
    } else if (EqualsIgnoreCase(element.name, L"Default")) {
      const std::wstring* name = get(L"name");
      if (name == nullptr || name->empty()) continue;
      const std::wstring* value = get(L"value");
      // A Default element with a name but no value registers an empty attribute list for that
      // element name.
      manager_->Resources().AddDefaultList(*name, value != nullptr ? *value : std::wstring(), isShared);
    } else if (EqualsIgnoreCase(element.name, L"Image")) {
      // Preloads the image into the window's table.
      if (const std::wstring* name = get(L"name")) manager_->Resources().Image(*name);
    } else if (EqualsIgnoreCase(element.name, L"MultiLanguage")) {
      const std::wstring* id = get(L"id");
      const std::wstring* value = get(L"value");
      if (id != nullptr && value != nullptr) manager_->Resources().SetText(ParseInt(*id), *value);
    }
  }
}

void LayoutBuilder::BuildInclude(const XmlElement& element, Control* parent) {
  // Each refusal below is reported to the observer and builds nothing. The checks run in order:
  // source, count, nesting depth, cycle, repeats.
  auto skip = [&](const char* why) {
    if (observer_ != nullptr) observer_->ElementSkipped(CurrentDocument(), element, why);
  };
  std::wstring source = Cut(element.Attribute(L"source"));
  if (source.empty()) return skip("Include without a source includes nothing");
  int count = 1;
  if (const std::wstring* value = element.Attribute(L"count")) count = ParseInt(Cut(value));
  if (count <= 0) return skip("Include with a count below 1 includes nothing");
  if (static_cast<int>(building_.size()) >= kMaxIncludeDepth) return skip("Include nested too deeply");
  // A document never includes itself, directly or through others: that would never end.
  for (const std::wstring& name : building_) {
    if (EqualsIgnoreCase(name, source)) return skip("Include of a document being built includes nothing");
  }
  if (repeats_ >= kMaxIncludeRepeats) return skip("Include beyond the repeats a build allows");
  // Read and parsed once; the repeats build from the same parsed document, each one charged
  // as if it were read again.
  XmlElement root;
  size_t size = 0;
  if (!ReadDocument(source, root, size, &element)) return;
  // repeats_ is shared across the whole build, so the loop can stop early. For example, count 5
  // with two repeats left builds two copies. ReadDocument charged the first copy; each later copy
  // is charged the same size again.
  for (int i = 0; i < count && repeats_ < kMaxIncludeRepeats; ++i) {
    if (i > 0) ChargeBytes(size);
    ++repeats_;
    // The returned FirstControl is dropped, so with a null parent any control it owns is freed
    // here.
    BuildParsed(source, root, parent);  // controls a top-level Include adds are not the result
  }
}

LayoutBuilder::FirstControl LayoutBuilder::BuildChildren(const XmlElement& element, Control* parent) {
  FirstControl first;
  // Children are built depth-first. A control's own children are added before the control joins
  // its parent and before its attributes are set.
  for (const XmlElement& child : element.children) {
    if (IsResourceElement(child.name)) continue;  // registered at the root, ignored deeper
    if (EqualsIgnoreCase(child.name, L"Include")) {
      BuildInclude(child, parent);
      continue;
    }
    auto skip = [&](const char* why) {
      if (observer_ != nullptr) observer_->ElementSkipped(CurrentDocument(), child, why);
    };
    if (depth_ > kMaxTreeDepth) {
      skip("control nested too deeply: skipped with its content");
      continue;
    }
    // Built-in element names are tried first, so the callback only ever sees names the kit does
    // not know.
    std::unique_ptr<Control> control(CreateControlByElementName(child.name));
    if (!control && callback_ != nullptr) control.reset(callback_->CreateControl(child.name));
    if (!control) {
      skip("unknown element: skipped with its content");
      continue;
    }
    Container* container = dynamic_cast<Container*>(parent);
    if (parent != nullptr && container == nullptr) {  // a control inside a non-container ends the level
      skip("control inside a control that holds none: it and what follows are skipped");
      // This is a break, not a continue: every later sibling at this level is skipped as well, and
      // the control just created is freed by its unique_ptr.
      break;
    }
    // Charged before the recursion; if the budget runs out below, control has not yet been added
    // anywhere, so its unique_ptr frees it.
    ChargeControl();
    ++depth_;
    BuildChildren(child, control.get());
    --depth_;
    Control* built = control.get();
    if (container != nullptr) {
      container->Add(control.release());  // owned by the container from here, even if Add throws
    }
    if (const std::wstring* list = manager_ != nullptr ? manager_->Resources().DefaultList(child.name) : nullptr) {
      // The element's default list goes first and its attributes after, so attributes written on
      // the element override the defaults.
      built->ApplyAttributeList(*list);
    }
    for (const XmlAttribute& a : child.attributes) built->SetAttribute(a.name, a.value);
    if (first.control == nullptr) {
      first.control = built;
      // Ownership is taken only when there is no container; otherwise the container already holds
      // the control and control is empty.
      if (container == nullptr) first.owned = std::move(control);
      if (observer_ != nullptr) observer_->ControlBuilt(CurrentDocument(), child, *built);
    } else if (parent == nullptr) {
      // Only the first top-level control is the result: control frees the rest here.
      skip("second control at a document's top level: deleted, only the first is the result");
    } else if (observer_ != nullptr) {
      observer_->ControlBuilt(CurrentDocument(), child, *built);
    }
  }
  // Null control when this level built nothing: every child was a resource, an include, skipped or
  // unknown.
  return first;
}

}  // namespace kit
