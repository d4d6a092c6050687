// The control tree of one window: layout, painting, hit testing, input and focus, and what its controls see of it.
#include "kit/core/ui/control_tree.h"

#include <algorithm>

#include "kit/core/ui/control_class.h"
#include "kit/core/ui/dark_canvas.h"
#include "kit/core/ui/rich_edit.h"
#include "kit/core/values.h"

namespace kit {

// The input state and the resources follow the host. The lambdas capture the host pointer by
// value, so a later SetHost replaces them. With a null host, images get no pixels and every font
// passes the check.
void ControlTree::SetHost(ControlTreeHost* host) {
  host_ = host;
  input_.SetHost(host);
  resources_.SetPixelAllocator([host](DecodedImage& image) { return host ? host->ImagePixels(image) : nullptr; });
  resources_.SetFontCheck([host](const FontDesc& font) { return host == nullptr || host->RealizeFont(font); });
}

// Any previous tree is deleted first. The site is set before the forced layout so controls can
// measure text during their first SetPos. needLayout_ is raised so UpdateLayout runs even though
// nothing asked for it.
void ControlTree::AttachRoot(Control* root) {
  DetachRoot();
  root_ = root;
  if (root_ == nullptr) return;
  input_.SetRoot(root_);
  root_->SetSite(SiteOfControls(), nullptr);
  needLayout_ = true;
  UpdateLayout();
  Invalidate(Rect{0, 0, clientSize_.cx, clientSize_.cy});
}

// root_ and the input state are cleared before the delete, so lifecycle calls made while controls
// are destroyed find no root. richEdits_ is cleared afterwards, so it keeps no pointer into the
// deleted tree.
void ControlTree::DetachRoot() {
  Control* root = root_;
  root_ = nullptr;
  input_.Forget();
  input_.SetRoot(nullptr);
  delete root;
  richEdits_.clear();
}

Control* ControlTree::FindControl(const std::wstring& name) const {
  return root_ != nullptr ? root_->FindByName(name) : nullptr;
}

// An equal scale does nothing. Text boxes are told before the repaint and the layout, so they
// follow the new scale when those run.
void ControlTree::SetScale(Scale scale) {
  if (scale == scale_) return;
  scale_ = scale;
  for (RichEdit* edit : richEdits_) edit->ScaleChanged();
  Invalidate(Rect{0, 0, clientSize_.cx, clientSize_.cy});
  NeedLayout();
}

// A forced appearance takes the place of the system's. Comparing with the current appearance means
// a repeated read of unchanged settings neither notifies text boxes nor repaints.
void ControlTree::SetAppearance(const Appearance& system) {
  const Appearance& appearance = forcedAppearance_ ? *forcedAppearance_ : system;
  if (appearance == appearance_) return;
  appearance_ = appearance;
  for (RichEdit* edit : richEdits_) edit->AppearanceChanged();
  Invalidate(Rect{0, 0, clientSize_.cx, clientSize_.cy});
}

// Null only drops the override. The current appearance stays until the next SetAppearance call
// brings in the system's.
void ControlTree::ForceAppearance(const Appearance* appearance) {
  if (appearance == nullptr) {
    forcedAppearance_.reset();
    return;
  }
  forcedAppearance_ = *appearance;
  SetAppearance(*appearance);
}

// The design size is kept. For example, at a scale with twice the pixels per design unit, 200×100
// becomes 400×200. clientSize_ is stored before SetScale so its layout already uses the new size,
// and the scale-unchanged branch redoes layout only when the size moved.
Size ControlTree::Rescale(Scale scale) {
  const Size size = ClientSizeAt(scale);
  const bool resized = !(size == clientSize_);
  clientSize_ = size;
  input_.SetArea(ClientArea());
  if (resized && host_ != nullptr) host_->ElementsChanged();
  if (scale != scale_) {
    SetScale(scale);  // lays out, at the new size already
  } else if (resized) {
    Invalidate(Rect{0, 0, clientSize_.cx, clientSize_.cy});
    NeedLayout();
  }
  return size;
}

// Unlike Rescale, nothing is invalidated here. Only the layout is redone and the host is told the
// elements changed.
void ControlTree::SetClientSize(Size size) {
  if (size == clientSize_) return;
  clientSize_ = size;
  input_.SetArea(ClientArea());
  NeedLayout();
  if (host_ != nullptr) host_->ElementsChanged();
}

// While building, only the flag is set. The layout waits for a later UpdateLayout, for instance
// the one Paint makes.
void ControlTree::NeedLayout() {
  needLayout_ = true;
  if (root_ != nullptr && !building_) UpdateLayout();
}

// The root always gets the whole client area, converted from pixels into design units at the
// current scale.
void ControlTree::UpdateLayout() {
  if (!needLayout_ || root_ == nullptr) return;
  needLayout_ = false;
  const Size design = scale_.ToDesign(clientSize_);
  root_->SetPos(Rect{0, 0, design.cx, design.cy});
  // A layout may ask for another one (e.g. estimated sizes changed by it); it is done at once.
  needLayout_ = false;
}

// Rectangles are clipped to the client area. A rectangle entirely outside it, or any rectangle
// with no host, is dropped.
void ControlTree::Invalidate(const Rect& rect) {
  Rect clipped = rect.Intersect(Rect{0, 0, clientSize_.cx, clientSize_.cy});
  if (clipped.IsEmpty() || host_ == nullptr) return;
  host_->InvalidateRect(clipped);
  // Whatever changes on screen may change what assistive technology is told.
  host_->ElementsChanged();
}

// Pending layout is applied first so the paint shows current positions. The dark canvas wraps only
// when the skin gives dark colours; otherwise a dark appearance paints as given.
void ControlTree::Paint(Canvas& canvas, const Rect& dirty) {
  UpdateLayout();
  if (root_ == nullptr) return;
  canvas.PushClip(Rect{0, 0, clientSize_.cx, clientSize_.cy}.Intersect(dirty));
  if (appearance_.dark && !resources_.Dark().Empty()) {
    DarkCanvas dark(canvas, resources_.Dark());
    root_->Paint(dark, dirty);
  } else {
    root_->Paint(canvas, dirty);
  }
  canvas.PopClip();
}

// frame_.Set reports whether the attribute sized the window. That size is applied only while no
// tree is attached.
void ControlTree::SetWindowAttribute(const std::wstring& name, const std::wstring& value) {
  const bool size = frame_.Set(name, value);
  if (size && root_ == nullptr && host_ != nullptr) host_->ResizeClient(scale_.Sizes(frame_.Attributes().initSize));
}

Control* ControlTree::ControlAt(Point p) const {
  if (root_ == nullptr) return nullptr;
  return root_->HitTest(p);
}

// Inside the band, empty client area is not caption. Only a control whose class sets captionDrags
// lets the press drag the window.
bool ControlTree::IsCaptionAt(Point p) const {
  if (!frame_.InCaptionBand(p, scale_, clientSize_)) return false;
  Control* control = ControlAt(p);
  if (control == nullptr) return false;  // no control: ordinary client area
  return control->Class().captionDrags;
}

// A listener added twice is kept once, so each one is notified once per send.
void ControlTree::AddNotifier(INotifyListener* notifier) {
  if (std::find(notifiers_.begin(), notifiers_.end(), notifier) == notifiers_.end()) notifiers_.push_back(notifier);
}

void ControlTree::RemoveNotifier(INotifyListener* notifier) {
  notifiers_.erase(std::remove(notifiers_.begin(), notifiers_.end(), notifier), notifiers_.end());
}

// Nothing is delivered while building. Each listener is checked again against the live list before
// its call, so one removed mid-round is skipped. One added mid-round waits for the next send.
void ControlTree::SendNotify(Control* sender, const std::wstring& type, uintptr_t value, intptr_t previous) {
  if (building_) return;
  Notification msg{type, sender, value, previous};
  // A notifier may remove itself (or others) while being notified.
  std::vector<INotifyListener*> notifiers = notifiers_;
  for (INotifyListener* notifier : notifiers) {
    if (std::find(notifiers_.begin(), notifiers_.end(), notifier) != notifiers_.end()) notifier->Notify(msg);
  }
}

// Registering the same text box again is ignored, so each box gets scale and appearance changes
// once.
void ControlTree::RegisterRichEdit(RichEdit* edit) {
  if (std::find(richEdits_.begin(), richEdits_.end(), edit) == richEdits_.end()) richEdits_.push_back(edit);
}

void ControlTree::UnregisterRichEdit(RichEdit* edit) {
  richEdits_.erase(std::remove(richEdits_.begin(), richEdits_.end(), edit), richEdits_.end());
}

// The tick goes to the text boxes in registration order and stops at the first backend that
// handles it. Boxes without a backend are skipped.
void ControlTree::OnEditTimer(unsigned id) {
  const InputEvent tick{InputKind::kTimer, id};
  for (RichEdit* edit : richEdits_) {
    if (edit->Backend() != nullptr && edit->Backend()->HandleInput(tick)) break;
  }
}

// What the controls see of the tree: reads for painting and measuring, and their requests.
class ControlTree::Site final : public ControlSite {
 public:
  // The site holds a plain reference to the tree. The tree owns it through site_, so the site
  // never outlives the tree.
  explicit Site(ControlTree& tree) : tree_(tree) {}

  const Scale& GetScale() const override { return tree_.GetScale(); }
  const Appearance& GetAppearance() const override { return tree_.GetAppearance(); }
  uint32_t ShownColor(ColorRole role, uint32_t color) const override { return tree_.ShownColor(role, color); }
  bool FocusCueShown() const override { return tree_.FocusCueShown(); }
  const DecodedImage* ScaledImage(const ImageString& image, int& factor) const override {
    return tree_.Resources().ScaledImage(image, tree_.GetScale().IsAboveOne(), factor, tree_.GetAppearance().dark);
  }
  // The skin's font, with its dpi replaced by the window scale's, so measures and drawing use
  // device pixels.
  FontDesc DrawingFont(int fontId) const override {
    FontDesc font = tree_.Resources().Font(fontId);
    font.dpi = tree_.GetScale().Dpi();
    return font;
  }
  bool MeasuresText() const override { return tree_.Metrics() != nullptr; }
  // Pixel measures rounded up into design units. Without text metrics the pixel measures are 0, so
  // these are 0 too.
  int DesignLineHeight(int fontId) const override { return tree_.GetScale().CeilToDesign(PixelLineHeight(fontId)); }
  int DesignTextWidth(int fontId, const std::wstring& text) const override {
    return tree_.GetScale().CeilToDesign(PixelTextWidth(fontId, text));
  }
  int PixelLineHeight(int fontId) const override {
    return MeasuresText() ? tree_.Metrics()->LineHeight(DrawingFont(fontId)) : 0;
  }
  int PixelTextWidth(int fontId, std::wstring_view text) const override {
    return MeasuresText() ? tree_.Metrics()->TextWidth(DrawingFont(fontId), std::wstring(text)) : 0;
  }
  std::wstring ExpandTexts(const std::wstring& text) const override { return tree_.Resources().ExpandTexts(text); }
  const IAccessibleAnnotator* Annotator() const override { return tree_.Annotator(); }

  void Invalidate(const Rect& rect) override { tree_.Invalidate(rect); }
  void NeedLayout() override { tree_.NeedLayout(); }
  void Notify(Control* sender, const std::wstring& type, uintptr_t value, intptr_t previous) override {
    tree_.SendNotify(sender, type, value, previous);
  }
  void RequestFocus(Control* control) override { tree_.SetFocus(control); }
  void ControlRemoved(Control* control) override { tree_.ControlRemoved(control); }
  void ControlHidden(Control* control) override { tree_.ControlHidden(control); }
  void ControlDisabled(Control* control) override { tree_.ControlDisabled(control); }
  void RegisterRichEdit(RichEdit* edit) override { tree_.RegisterRichEdit(edit); }
  void UnregisterRichEdit(RichEdit* edit) override { tree_.UnregisterRichEdit(edit); }
  // Null without a host, so a text box must cope with having no editing services.
  std::unique_ptr<EditBackend> NewEditBackend(EditBackendClient* client) override {
    return tree_.Host() != nullptr ? tree_.Host()->CreateEditBackend(client) : nullptr;
  }

 private:
  ControlTree& tree_;
};

// The site is made at construction, so SiteOfControls never returns null.
ControlTree::ControlTree() : site_(std::make_unique<Site>(*this)) {}

// Destroying the tree deletes the attached controls through DetachRoot.
ControlTree::~ControlTree() { DetachRoot(); }

ControlSite* ControlTree::SiteOfControls() { return site_.get(); }

}  // namespace kit
