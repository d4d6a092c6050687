#pragma once
// Builds a control tree from a layout document: resource elements at the root first, window
// attributes, then the controls in document order with Include elements where they stand.
#include <memory>
#include <string>
#include <vector>

#include "kit/core/ui/control.h"
#include "kit/core/ui/document_source.h"
#include "kit/core/xml_document.h"

namespace kit {

class ControlTree;

class IBuilderCallback {
 public:
  virtual ~IBuilderCallback() = default;
  // Asked for element names the layout dialect does not have; null skips the element.
  virtual Control* CreateControl(const std::wstring& className) = 0;
};

// Creates the control for a known element name (ignoring case), or null.
Control* CreateControlByElementName(const std::wstring& elementName);

class LayoutBuilder {
 public:
  // Nested includes deeper than this add nothing.
  static constexpr int kMaxIncludeDepth = 16;
  // Include repeats over the whole build beyond this add nothing.
  static constexpr int kMaxIncludeRepeats = 10000;
  // Controls are built at most this many levels deep (the root is level 1); an element that
  // would make a deeper one is skipped with its content. Layout, painting, hit testing and
  // destruction recurse over the tree, so no skin may make it deep enough to exhaust a stack.
  static constexpr int kMaxTreeDepth = 64;
  // Include attribute values are cut to this many characters.
  static constexpr size_t kMaxIncludeValue = 499;
  // One build's budget, far above any real skin (the wizard's has about 150 controls in 40 KB):
  // past it the whole build fails and frees what it built, as a broken skin does. A few
  // kilobytes of packed includes with counts can otherwise ask for billions of controls.
  static constexpr size_t kMaxControls = 100000;
  // Bytes of documents parsed or built again, each repeat of an Include counted in full.
  static constexpr size_t kMaxParsedBytes = 64u * 1024u * 1024u;

  // Builds from the document named nameOrXml (or the text itself when it starts with "<").
  // Returns the first control built directly at the document's top level, or null. Controls
  // are added to parent when one is given; the window (manager) receives resources and window
  // attributes when given. Past the budget the result is null and nothing built stays (the
  // controls added to parent are removed again). When an allocation fails, std::bad_alloc
  // leaves with everything built freed.
  Control* Create(const std::wstring& nameOrXml, DocumentSource& source, IBuilderCallback* callback = nullptr,
                     ControlTree* manager = nullptr, Control* parent = nullptr);

  // Why the last document failed (kept, never shown).
  const std::string& LastError() const { return error_; }

 private:
  // Reads and parses a document (a name in the source, or the text itself); size is its length
  // in bytes, charged to the budget.
  bool ReadDocument(const std::wstring& nameOrXml, XmlElement& root, size_t& size);
  // The first control built at a level: the parent's when there is one, else owned here, so
  // that a throw frees it.
  struct FirstControl {
    Control* control = nullptr;
    std::unique_ptr<Control> owned;
  };
  FirstControl BuildDocument(const std::wstring& nameOrXml, Control* parent);
  // Registers the parsed document's resources and window attributes and builds its controls.
  FirstControl BuildParsed(const std::wstring& nameOrXml, const XmlElement& root, Control* parent);
  void RegisterResources(const XmlElement& root);
  // Builds elements as children of parent (null: at the top level).
  FirstControl BuildChildren(const XmlElement& element, Control* parent);
  void BuildInclude(const XmlElement& element, Control* parent);
  // Throw past the budget; Create catches it.
  void ChargeControl();
  void ChargeBytes(size_t bytes);

  DocumentSource* source_ = nullptr;
  IBuilderCallback* callback_ = nullptr;
  ControlTree* manager_ = nullptr;
  std::vector<std::wstring> building_;  // names of the documents being built, outermost first
  int repeats_ = 0;
  int depth_ = 0;  // tree level of the controls being built at the moment
  size_t controls_ = 0;
  size_t parsedBytes_ = 0;
  std::string error_;
};

}  // namespace kit
