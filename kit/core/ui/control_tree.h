#pragma once
// The control tree of one window: the facade the window code uses over its controls, its
// resources (WindowResources), frame (WindowFrame) and input and focus state (InputState);
// layout, painting and hit testing. The Windows half feeds the input state the kit's input
// events and carries out the tree's requests.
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
#include "kit/core/ui/input_state.h"
#include "kit/core/ui/resources.h"
#include "kit/core/ui/window_frame.h"

namespace kit {

class RichEdit;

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
  // Light, dark or high contrast, as the system asks; a change repaints everything, once.
  void SetAppearance(const Appearance& appearance);
  const Appearance& GetAppearance() const { return appearance_; }
  // What a skin colour is drawn as in the current appearance: in dark mode resolved through the
  // skin's dark colours, otherwise itself.
  uint32_t ShownColor(ColorRole role, uint32_t color) const {
    return appearance_.dark ? resources_.Dark().Resolve(role, color) : color;
  }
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
  void SendNotify(Control* sender, const std::wstring& type, uintptr_t value = 0, intptr_t previous = 0);

  // Input and focus: the state and its rules (input_state.h). The members below are the facade
  // the window code and tests use.
  InputState& Input() { return input_; }
  const InputState& Input() const { return input_; }
  Control* ControlAt(Point p) const;
  void OnMouseMove(Point p) { input_.OnPointer(InputEvent{InputKind::kPointerMove, 0, 0, p}); }
  void OnMouseLeave() { input_.OnPointerLeave(); }
  void OnButtonDown(Point p) { input_.OnPointer(InputEvent{InputKind::kPointerDown, 0, 0, p}); }
  void OnButtonUp(Point p) { input_.OnPointer(InputEvent{InputKind::kPointerUp, 0, 0, p}); }
  // Keys for the focused control; repeat marks a key-down the keyboard repeats while held.
  void OnKeyDown(unsigned key, bool ctrl, bool repeat = false) {
    InputEvent event{InputKind::kKeyDown, key};
    event.ctrl = ctrl;
    event.repeat = repeat;
    input_.OnKeyboard(event);
  }
  void OnKeyUp(unsigned key) { input_.OnKeyboard(InputEvent{InputKind::kKeyUp, key}); }
  bool FocusTakesEnter() const { return input_.FocusTakesEnter(); }
  bool WantsHandCursorAt(Point p) const { return input_.WantsHandCursorAt(p); }
  void SetFocus(Control* control) { input_.SetFocus(control); }
  Control* Focus() const { return input_.Focus(); }
  void OnTabKey(bool backward) { input_.MoveFocus(backward); }
  bool FocusCueShown() const { return input_.FocusCueShown(); }
  // Focus cues from the start, as where the system always shows keyboard cues.
  void SetFocusCueShown(bool shown) { input_.SetSystemShowsCues(shown); }
  bool Click(Control* control) { return input_.Click(control); }
  Control* Hot() const { return input_.Hot(); }
  Control* Captured() const { return input_.Captured(); }
  void BeginModal() { input_.BeginModal(); }
  void EndModal() { input_.EndModal(); }
  bool InputBlocked() const { return input_.Blocked(); }

  // What the window code tells assistive technology about its controls (names, links).
  void SetAnnotator(const IAccessibleAnnotator* annotator) { annotator_ = annotator; }
  const IAccessibleAnnotator* Annotator() const { return annotator_; }
  const std::vector<RichEdit*>& RichEdits() const { return richEdits_; }
  // A timer of the text boxes' editors fired; the editor that set it takes it.
  void OnEditTimer(unsigned id);
  // True while controls are being built into this window: notifications are not delivered.
  void SetBuilding(bool building) { building_ = building; }

 private:
  class Site;
  ControlSite* SiteOfControls();
  // Bookkeeping the controls ask for. A focused control that is hidden or disabled hands the
  // focus to the nearest control that can take it.
  void ControlRemoved(Control* control) { input_.ControlRemoved(control); }
  void ControlHidden(Control* control) { input_.ControlHidden(control); }
  void ControlDisabled(Control* control) { input_.ControlDisabled(control); }
  void RegisterRichEdit(RichEdit* edit);
  void UnregisterRichEdit(RichEdit* edit);
  // The client area, where the tab order lies.
  Rect ClientArea() const { return Rect{0, 0, clientSize_.cx, clientSize_.cy}; }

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
  std::vector<RichEdit*> richEdits_;
  InputState input_;
  const IAccessibleAnnotator* annotator_ = nullptr;
};

}  // namespace kit
