#pragma once
// The control tree of one window: the facade the window code uses over its controls, its
// resources (WindowResources) and frame (WindowFrame); layout, painting, hit testing, and the
// input state machine (hot, pushed, capture, focus) that turns mouse and key events into
// notifications. The Windows half feeds it messages and carries out its requests.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/core/canvas.h"
#include "kit/core/scale.h"
#include "kit/core/text_metrics.h"
#include "kit/core/ui/accessible_annotator.h"
#include "kit/core/ui/control.h"
#include "kit/core/ui/control_tree_host.h"
#include "kit/core/ui/resources.h"
#include "kit/core/ui/window_frame.h"

namespace kit {

class RichEdit;

class IMessageFilter {
 public:
  virtual ~IMessageFilter() = default;
  // Sees every window message before the control tree; set handled to stop it there.
  virtual intptr_t MessageHandler(unsigned message, uintptr_t wParam, intptr_t lParam, bool& handled) = 0;
};

class ControlTree {
 public:
  ControlTree();
  ~ControlTree();
  ControlTree(const ControlTree&) = delete;
  ControlTree& operator=(const ControlTree&) = delete;

  void SetHost(ControlTreeHost* host);
  ControlTreeHost* Host() const { return host_; }
  void SetTextMetrics(TextMetrics* metrics) { metrics_ = metrics; }
  TextMetrics* Metrics() const { return metrics_; }
  // Where images are looked up first (the skin archive, or the resource folder).
  void SetImageSource(DocumentSource* source) { resources_.SetImageSource(source); }

  // Takes ownership of the tree and lays it out in the client area.
  void AttachRoot(Control* root);
  // Gives up the tree: deletes it and forgets every control pointer.
  void DetachRoot();
  Control* Root() const { return root_; }
  Control* FindControl(const std::wstring& name) const;

  // The window's display scale. Layout stays in design units; a change lays the tree out again
  // in the new pixels and repaints everything.
  void SetScale(Scale scale);
  const Scale& GetScale() const { return scale_; }
  // Normal or high contrast, as the system asks; a change repaints everything.
  void SetAppearance(const Appearance& appearance);
  const Appearance& GetAppearance() const { return appearance_; }
  // For tests and demonstrations only, where the system cannot be switched (Wine keeps high
  // contrast off): this window takes appearance now and in place of the system's whenever it
  // reads the settings; null follows the system again from its next read of them.
  void ForceAppearance(const Appearance* appearance);
  // The client size that shows the same design size at another scale.
  Size ClientSizeAt(Scale scale) const { return scale.Sizes(scale_.ToDesign(clientSize_)); }
  // The window moves to a display of another scale: the scale and the client size (the same
  // design size at the new scale, ClientSizeAt) change together, and the tree is laid out once,
  // at the new size. Returns that size, for the window to take.
  Size Rescale(Scale scale);

  // In client pixels.
  void SetClientSize(Size size);
  Size ClientSize() const { return clientSize_; }
  // Lays the tree out again when something asked for it.
  void UpdateLayout();
  // Something changed size or visibility: lays the tree out again now, invalidating what moved.
  void NeedLayout();
  bool LayoutPending() const { return needLayout_; }
  void Invalidate(const Rect& rect);
  // Paints everything that overlaps dirty (laying out first when needed).
  void Paint(Canvas& canvas, const Rect& dirty);

  // The window's fonts, default lists, images and texts, as its skin registered them.
  WindowResources& Resources() { return resources_; }
  const WindowResources& Resources() const { return resources_; }

  // Window attributes from the skin's root element; "size" sizes the window while no tree is attached.
  void SetWindowAttribute(const std::wstring& name, const std::wstring& value);
  const WindowAttributes& Attributes() const { return frame_.Attributes(); }
  // The caption band test: inside the band and not over a control whose class takes the mouse
  // itself there (see ControlClass::captionDrags).
  bool IsCaptionAt(Point p) const;
  // The resizing border under p: 0 none, else the side bits (1 left, 2 top, 4 right, 8 bottom).
  unsigned SizeBoxAt(Point p) const { return frame_.SizeBoxAt(p, scale_, clientSize_); }

  // Notifications.
  void AddNotifier(INotifyListener* notifier);
  void RemoveNotifier(INotifyListener* notifier);
  void SendNotify(Control* sender, const std::wstring& type, uintptr_t wParam = 0, intptr_t lParam = 0);
  void AddMessageFilter(IMessageFilter* filter);
  void RemoveMessageFilter(IMessageFilter* filter);
  // Offers a message to the filters in order; returns true when one handled it.
  bool FilterMessage(unsigned message, uintptr_t wParam, intptr_t lParam, intptr_t& result);

  // Input, in client pixels.
  Control* ControlAt(Point p) const;
  void OnMouseMove(Point p);
  void OnMouseLeave();
  void OnButtonDown(Point p);
  void OnButtonUp(Point p);
  // Keys for the focused control; repeat marks a key-down the keyboard repeats while held.
  void OnKeyDown(unsigned key, bool ctrl, bool repeat = false);
  void OnKeyUp(unsigned key);
  // Whether Enter now belongs to the focused control (a shown, enabled button or link) rather
  // than to the window's default response.
  bool FocusTakesEnter() const;
  void OnWindowFocusLost();
  bool WantsHandCursorAt(Point p) const;
  void SetFocus(Control* control);
  Control* Focus() const { return focus_; }
  // Tab or Shift+Tab: the focus moves along the tab order, and the focus cue is shown from then on.
  // A text box reached so holds its whole text selected, so typing replaces it.
  void OnTabKey(bool backward);
  // Whether focused controls show the focus cue: from the start where the system always shows
  // keyboard cues, else once the keyboard has been used.
  bool FocusCueShown() const { return focusCueShown_; }
  void SetFocusCueShown(bool shown);
  // The same path as a click on a button or check box: it takes the focus and is activated (a
  // "click" notification; a check box toggles). False when it is not shown or not enabled.
  bool Click(Control* control);

  // What the window code tells assistive technology about its controls (names, links).
  void SetAnnotator(const IAccessibleAnnotator* annotator) { annotator_ = annotator; }
  const IAccessibleAnnotator* Annotator() const { return annotator_; }
  Control* Hot() const { return hover_; }
  Control* Captured() const { return capture_; }

  // While the window waits on a question or picker of its own, nested in one of its steps,
  // nothing in it may act: no key, click or default action. Calls nest. (No scope object: the
  // nested loop may destroy the window, and the tree with it, before the wait ends.)
  void BeginModal() { ++modalDepth_; }
  void EndModal() {
    if (modalDepth_ > 0) --modalDepth_;
  }
  bool InputBlocked() const { return modalDepth_ > 0; }

  const std::vector<RichEdit*>& RichEdits() const { return richEdits_; }
  // True while controls are being built into this window: notifications are not delivered.
  void SetBuilding(bool building) { building_ = building; }

 private:
  class Site;
  ControlSite* SiteOfControls();
  // Bookkeeping the controls ask for. A focused control that is hidden or disabled hands the
  // focus to the nearest control that can take it.
  void ControlRemoved(Control* control);
  void ControlHidden(Control* control);
  void ControlDisabled(Control* control);
  void RegisterRichEdit(RichEdit* edit);
  void UnregisterRichEdit(RichEdit* edit);
  bool Contains(const Control* ancestor, const Control* control) const;
  // The focus leaves a control that can no longer hold it (see NearestInTabOrder).
  void MoveFocusToNearest();

  ControlTreeHost* host_ = nullptr;
  TextMetrics* metrics_ = nullptr;
  Control* root_ = nullptr;
  Scale scale_;
  Appearance appearance_;
  Size clientSize_;
  bool needLayout_ = false;
  bool building_ = false;
  std::optional<Appearance> forcedAppearance_;
  WindowResources resources_;
  WindowFrame frame_;
  std::unique_ptr<Site> site_;  // what the controls see of this tree
  std::vector<INotifyListener*> notifiers_;
  std::vector<IMessageFilter*> filters_;
  std::vector<RichEdit*> richEdits_;
  Control* hover_ = nullptr;
  Control* capture_ = nullptr;
  Control* focus_ = nullptr;
  bool focusCueShown_ = false;
  int modalDepth_ = 0;
  const IAccessibleAnnotator* annotator_ = nullptr;
};

}  // namespace kit
