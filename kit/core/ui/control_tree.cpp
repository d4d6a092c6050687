#include "kit/core/ui/control_tree.h"

#include <algorithm>

#include "kit/core/ui/label.h"
#include "kit/core/ui/rich_edit.h"
#include "kit/core/ui/tab_order.h"
#include "kit/core/values.h"

namespace kit {

namespace {

const FontDesc& SystemFont() {
  static const FontDesc font;  // systemDefault: the platform's GUI font
  return font;
}

}  // namespace

ControlTree::ControlTree() = default;

ControlTree::~ControlTree() { DetachRoot(); }

void ControlTree::AttachRoot(Control* root) {
  DetachRoot();
  root_ = root;
  if (root_ == nullptr) return;
  root_->SetManager(this, nullptr);
  needLayout_ = true;
  UpdateLayout();
  Invalidate(Rect{0, 0, clientSize_.cx, clientSize_.cy});
}

void ControlTree::DetachRoot() {
  Control* root = root_;
  root_ = nullptr;
  hover_ = capture_ = focus_ = nullptr;
  delete root;
  richEdits_.clear();
}

Control* ControlTree::FindControl(const std::wstring& name) const {
  return root_ != nullptr ? root_->FindByName(name) : nullptr;
}

void ControlTree::SetScale(Scale scale) {
  if (scale == scale_) return;
  scale_ = scale;
  for (RichEdit* edit : richEdits_) edit->ScaleChanged();
  Invalidate(Rect{0, 0, clientSize_.cx, clientSize_.cy});
  NeedLayout();
}

void ControlTree::SetClientSize(Size size) {
  if (size == clientSize_) return;
  clientSize_ = size;
  NeedLayout();
  if (host_ != nullptr) host_->ElementsChanged();
}

void ControlTree::NeedLayout() {
  needLayout_ = true;
  if (root_ != nullptr && !building_) UpdateLayout();
}

void ControlTree::UpdateLayout() {
  if (!needLayout_ || root_ == nullptr) return;
  needLayout_ = false;
  const Size design = scale_.ToDesign(clientSize_);
  root_->SetPos(Rect{0, 0, design.cx, design.cy});
  // A layout may ask for another one (e.g. estimated sizes changed by it); it is done at once.
  needLayout_ = false;
}

void ControlTree::Invalidate(const Rect& rect) {
  Rect clipped = rect.Intersect(Rect{0, 0, clientSize_.cx, clientSize_.cy});
  if (clipped.IsEmpty() || host_ == nullptr) return;
  host_->InvalidateRect(clipped);
  // Whatever changes on screen may change what assistive technology is told.
  host_->ElementsChanged();
}

void ControlTree::Paint(Canvas& canvas, const Rect& dirty) {
  UpdateLayout();
  if (root_ == nullptr) return;
  canvas.PushClip(Rect{0, 0, clientSize_.cx, clientSize_.cy}.Intersect(dirty));
  root_->Paint(canvas, dirty);
  canvas.PopClip();
}

void ControlTree::AddFont(int id, const FontDesc& font, bool isDefault, bool shared) {
  // A font that cannot be created is not registered: its id, and the default, stay as they were.
  if (host_ != nullptr && !host_->RealizeFont(font)) return;
  FontTable& table = shared ? SharedResources::Get().fonts : fonts_;
  table.Add(id, font);
  if (isDefault) table.SetDefault(font);
}

const FontDesc& ControlTree::DefaultFont() const {
  if (const FontDesc* font = fonts_.Default()) return *font;
  if (const FontDesc* font = SharedResources::Get().fonts.Default()) return *font;
  return SystemFont();
}

const FontDesc& ControlTree::Font(int id) const {
  if (id >= 0) {
    if (const FontDesc* font = fonts_.Find(id)) return *font;
    if (const FontDesc* font = SharedResources::Get().fonts.Find(id)) return *font;
  }
  return DefaultFont();
}

FontDesc ControlTree::DrawingFont(int id) const {
  FontDesc font = Font(id);
  font.dpi = scale_.Dpi();
  return font;
}

int ControlTree::DesignLineHeight(int fontId) const {
  return metrics_ != nullptr ? scale_.CeilToDesign(metrics_->LineHeight(DrawingFont(fontId))) : 0;
}

int ControlTree::DesignTextWidth(int fontId, const std::wstring& text) const {
  return metrics_ != nullptr ? scale_.CeilToDesign(metrics_->TextWidth(DrawingFont(fontId), text)) : 0;
}

const DecodedImage* ControlTree::ScaledImage(const ImageString& image, int& factor) {
  factor = 1;
  const std::wstring& name = image.file;
  if (scale_.IsAboveOne()) {
    const size_t dot = name.rfind(L'.');
    const size_t slash = name.find_last_of(L"\\/");
    if (dot != std::wstring::npos && dot > 0 && (slash == std::wstring::npos || dot > slash + 1)) {
      ImageString twice = image;
      twice.file = name.substr(0, dot) + L"@2x" + name.substr(dot);
      if (const DecodedImage* found = Image(twice)) {
        factor = 2;
        return found;
      }
    }
  }
  return Image(image);
}

void ControlTree::AddDefaultList(const std::wstring& name, const std::wstring& list, bool shared) {
  (shared ? SharedResources::Get().defaults : defaults_).Add(name, list);
}

const std::wstring* ControlTree::DefaultList(const std::wstring& name) const {
  if (const std::wstring* list = defaults_.Find(name)) return list;
  return SharedResources::Get().defaults.Find(name);
}

void ControlTree::SetWindowAttribute(const std::wstring& name, const std::wstring& value) {
  if (EqualsIgnoreCase(name, L"size")) {
    attributes_.initSize = ParseSize(value);
    if (root_ == nullptr && host_ != nullptr) host_->ResizeClient(scale_.Sizes(attributes_.initSize));
  } else if (EqualsIgnoreCase(name, L"sizebox")) {
    attributes_.sizeBox = ParseRect(value);
  } else if (EqualsIgnoreCase(name, L"caption")) {
    attributes_.caption = ParseRect(value);
  } else if (EqualsIgnoreCase(name, L"mininfo")) {
    attributes_.minInfo = ParseSize(value);
  } else if (EqualsIgnoreCase(name, L"maxinfo")) {
    attributes_.maxInfo = ParseSize(value);
  } else if (!name.empty() && !value.empty()) {
    for (const auto& entry : attributes_.recorded) {
      if (EqualsIgnoreCase(entry.first, name)) return;  // the first value stays
    }
    attributes_.recorded.emplace_back(name, value);
  }
}

Control* ControlTree::ControlAt(Point p) const {
  if (root_ == nullptr) return nullptr;
  return root_->HitTest(p);
}

bool ControlTree::IsCaptionAt(Point p) const {
  const Rect band = scale_.Edges(attributes_.caption);
  if (!(p.x >= band.left && p.x < clientSize_.cx - band.right && p.y >= band.top && p.y < band.bottom)) return false;
  Control* control = ControlAt(p);
  if (control == nullptr) return false;  // no control: ordinary client area
  const wchar_t* cls = control->ClassName();
  return !EqualsIgnoreCase(cls, L"Button") && !EqualsIgnoreCase(cls, L"Option") && !EqualsIgnoreCase(cls, L"Text");
}

unsigned ControlTree::SizeBoxAt(Point p) const {
  const Rect box = scale_.Edges(attributes_.sizeBox);
  unsigned sides = 0;
  if (p.x < box.left) sides |= 1;
  if (p.y < box.top) sides |= 2;
  if (p.x >= clientSize_.cx - box.right) sides |= 4;
  if (p.y >= clientSize_.cy - box.bottom) sides |= 8;
  return sides;
}

void ControlTree::AddNotifier(INotifyListener* notifier) {
  if (std::find(notifiers_.begin(), notifiers_.end(), notifier) == notifiers_.end()) notifiers_.push_back(notifier);
}

void ControlTree::RemoveNotifier(INotifyListener* notifier) {
  notifiers_.erase(std::remove(notifiers_.begin(), notifiers_.end(), notifier), notifiers_.end());
}

void ControlTree::SendNotify(Control* sender, const std::wstring& type, uintptr_t wParam, intptr_t lParam) {
  if (building_) return;
  Notification msg{type, sender, wParam, lParam};
  // A notifier may remove itself (or others) while being notified.
  std::vector<INotifyListener*> notifiers = notifiers_;
  for (INotifyListener* notifier : notifiers) {
    if (std::find(notifiers_.begin(), notifiers_.end(), notifier) != notifiers_.end()) notifier->Notify(msg);
  }
}

void ControlTree::AddMessageFilter(IMessageFilter* filter) {
  if (std::find(filters_.begin(), filters_.end(), filter) == filters_.end()) filters_.push_back(filter);
}

void ControlTree::RemoveMessageFilter(IMessageFilter* filter) {
  filters_.erase(std::remove(filters_.begin(), filters_.end(), filter), filters_.end());
}

bool ControlTree::FilterMessage(unsigned message, uintptr_t wParam, intptr_t lParam, intptr_t& result) {
  std::vector<IMessageFilter*> filters = filters_;
  for (IMessageFilter* filter : filters) {
    bool handled = false;
    intptr_t r = filter->MessageHandler(message, wParam, lParam, handled);
    if (handled) {
      result = r;
      return true;
    }
  }
  return false;
}

void ControlTree::OnMouseMove(Point p) {
  Control* control = ControlAt(p);
  if (control != hover_) {
    if (hover_ != nullptr) {
      UiEvent leave{UiEventType::kMouseLeave, p};
      hover_->DoEvent(leave);
    }
    hover_ = control;
    if (hover_ != nullptr) {
      UiEvent enter{UiEventType::kMouseEnter, p};
      hover_->DoEvent(enter);
    }
  }
  if (capture_ != nullptr) {
    UiEvent move{UiEventType::kMouseMove, p};
    capture_->DoEvent(move);
  }
}

void ControlTree::OnMouseLeave() {
  if (hover_ != nullptr && capture_ == nullptr) {
    UiEvent leave{UiEventType::kMouseLeave, Point{-1, -1}};
    Control* old = hover_;
    hover_ = nullptr;
    old->DoEvent(leave);
  }
}

void ControlTree::OnButtonDown(Point p) {
  Control* control = ControlAt(p);
  if (control == nullptr) return;
  if (control->IsEnabled()) SetFocus(control);
  if (control == nullptr || !control->IsEnabled()) return;
  capture_ = control;
  if (host_ != nullptr) host_->CaptureMouse(true);
  UiEvent down{UiEventType::kButtonDown, p};
  control->DoEvent(down);
}

void ControlTree::OnButtonUp(Point p) {
  Control* control = capture_;
  capture_ = nullptr;
  if (host_ != nullptr) host_->CaptureMouse(false);
  if (control == nullptr) return;
  UiEvent up{UiEventType::kButtonUp, p};
  control->DoEvent(up);
}

void ControlTree::OnKeyDown(unsigned key, bool ctrl) {
  if (focus_ == nullptr || !focus_->IsVisible() || !focus_->IsEnabled()) return;
  UiEvent event{UiEventType::kKeyDown, Point{}, key, ctrl};
  focus_->DoEvent(event);
}

void ControlTree::OnWindowFocusLost() {
  if (capture_ != nullptr) {
    Control* control = capture_;
    capture_ = nullptr;
    UiEvent up{UiEventType::kButtonUp, Point{-1, -1}};
    control->DoEvent(up);
  }
}

bool ControlTree::WantsHandCursorAt(Point p) const {
  Control* control = ControlAt(p);
  return control != nullptr && control->IsEnabled() && control->WantsHandCursor();
}

void ControlTree::SetFocus(Control* control) {
  if (control == focus_) return;
  Control* old = focus_;
  focus_ = control;
  if (old != nullptr) {
    old->SetFocusedFlag(false);
    UiEvent kill{UiEventType::kKillFocus};
    old->DoEvent(kill);
  }
  if (focus_ != nullptr) {
    focus_->SetFocusedFlag(true);
    UiEvent set{UiEventType::kSetFocus};
    focus_->DoEvent(set);
  }
  if (host_ != nullptr) host_->ElementsChanged();
}

void ControlTree::OnTabKey(bool backward) {
  Control* next = NextInTabOrder(root_, Rect{0, 0, clientSize_.cx, clientSize_.cy}, focus_, backward);
  if (next != nullptr) SetFocus(next);
  SetFocusCueShown(true);
}

void ControlTree::SetFocusCueShown(bool shown) {
  if (focusCueShown_ == shown) return;
  focusCueShown_ = shown;
  if (focus_ != nullptr) focus_->Invalidate();
}

bool ControlTree::Click(Control* control) {
  auto* button = dynamic_cast<Button*>(control);
  if (button == nullptr || !button->IsVisible() || !button->IsEnabled()) return false;
  SetFocus(button);
  return button->Activate();
}

bool ControlTree::Contains(const Control* ancestor, const Control* control) const {
  for (const Control* c = control; c != nullptr; c = c->Parent()) {
    if (c == ancestor) return true;
  }
  return false;
}

void ControlTree::ControlRemoved(Control* control) {
  if (hover_ == control) hover_ = nullptr;
  if (capture_ == control) {
    capture_ = nullptr;
    if (host_ != nullptr) host_->CaptureMouse(false);
  }
  if (focus_ == control) focus_ = nullptr;
}

void ControlTree::ControlHidden(Control* control) {
  if (focus_ != nullptr && Contains(control, focus_)) SetFocus(nullptr);
  if (hover_ != nullptr && Contains(control, hover_)) {
    Control* old = hover_;
    hover_ = nullptr;
    UiEvent leave{UiEventType::kMouseLeave, Point{-1, -1}};
    old->DoEvent(leave);
  }
  if (capture_ != nullptr && Contains(control, capture_)) {
    Control* old = capture_;
    capture_ = nullptr;
    if (host_ != nullptr) host_->CaptureMouse(false);
    UiEvent up{UiEventType::kButtonUp, Point{-1, -1}};
    old->DoEvent(up);
  }
}

void ControlTree::RegisterRichEdit(RichEdit* edit) {
  if (std::find(richEdits_.begin(), richEdits_.end(), edit) == richEdits_.end()) richEdits_.push_back(edit);
}

void ControlTree::UnregisterRichEdit(RichEdit* edit) {
  richEdits_.erase(std::remove(richEdits_.begin(), richEdits_.end(), edit), richEdits_.end());
}

#ifdef _WIN32
void ControlTree::SetInstance(HINSTANCE instance) { SharedResources::Get().instance = instance; }
HINSTANCE ControlTree::Instance() { return static_cast<HINSTANCE>(SharedResources::Get().instance); }
#endif

void ControlTree::SetResourcePath(const std::wstring& path) { SharedResources::Get().resourcePath = path; }
const std::wstring& ControlTree::ResourcePath() { return SharedResources::Get().resourcePath; }

}  // namespace kit
