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

// Told what the builder makes of each part of a skin, for tools that check skins; windows set
// none. Elements come with their documents' names ("" for a document given as text).
class IBuildObserver {
 public:
  virtual ~IBuildObserver() = default;
  // A document could not be read (include: the Include element that named it, in includer; null
  // for the document the build started with).
  virtual void DocumentUnreadable(const std::wstring& name, const std::string& error, const XmlElement* include,
                                  const std::wstring& includer) = 0;
  // A document was read but is no document the reader accepts; at: where reading stopped.
  virtual void DocumentMalformed(const std::wstring& name, const std::string& error, const XmlPosition& at) = 0;
  // A document was read and parsed (once per Include element, however many repeats it asks for).
  virtual void DocumentParsed(const std::wstring& name, const XmlElement& root) = 0;
  // A control was built from element, its attributes applied. It may be deleted later in the
  // build (a second top-level control), so it is valid only during the call.
  virtual void ControlBuilt(const std::wstring& document, const XmlElement& element, Control& control) = 0;
  // An element that makes no control: why says what the builder did instead.
  virtual void ElementSkipped(const std::wstring& document, const XmlElement& element, const char* why) = 0;
};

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
  // One build's budget, far above any real skin (a full dialog has about 150 controls in 40 KB):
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

  // Tells observer about the builds that follow (null: nobody).
  void SetObserver(IBuildObserver* observer) { observer_ = observer; }

  // Why the last document failed (kept, never shown).
  const std::string& LastError() const { return error_; }

 private:
  // Reads and parses a document (a name in the source, or the text itself); size is its length
  // in bytes, charged to the budget. include: the Include element that names it, if any.
  bool ReadDocument(const std::wstring& nameOrXml, XmlElement& root, size_t& size,
                    const XmlElement* include = nullptr);
  const std::wstring& CurrentDocument() const;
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
  // Reads the skin's dark colours (dark_variant.h) into the window's resources.
  void LoadDarkColors();
  // Throw past the budget; Create catches it.
  void ChargeControl();
  void ChargeBytes(size_t bytes);

  DocumentSource* source_ = nullptr;
  IBuilderCallback* callback_ = nullptr;
  IBuildObserver* observer_ = nullptr;
  ControlTree* manager_ = nullptr;
  std::vector<std::wstring> building_;  // names of the documents being built, outermost first
  int repeats_ = 0;
  int depth_ = 0;  // tree level of the controls being built at the moment
  size_t controls_ = 0;
  size_t parsedBytes_ = 0;
  std::string error_;
};

}  // namespace kit
