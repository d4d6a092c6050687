#include "kit/core/ui/control_tree.h"

#include <algorithm>

#include "kit/core/ui/rich_edit.h"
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
  input_.SetRoot(root_);
  root_->SetManager(this, nullptr);
  needLayout_ = true;
  UpdateLayout();
  Invalidate(Rect{0, 0, clientSize_.cx, clientSize_.cy});
}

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

void ControlTree::SetScale(Scale scale) {
  if (scale == scale_) return;
  scale_ = scale;
  for (RichEdit* edit : richEdits_) edit->ScaleChanged();
  Invalidate(Rect{0, 0, clientSize_.cx, clientSize_.cy});
  NeedLayout();
}

void ControlTree::SetAppearance(const Appearance& appearance) {
  if (appearance == appearance_) return;
  appearance_ = appearance;
  for (RichEdit* edit : richEdits_) edit->AppearanceChanged();
  Invalidate(Rect{0, 0, clientSize_.cx, clientSize_.cy});
}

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

void ControlTree::SetClientSize(Size size) {
  if (size == clientSize_) return;
  clientSize_ = size;
  input_.SetArea(ClientArea());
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

void ControlTree::SendNotify(Control* sender, const std::wstring& type, uintptr_t value, intptr_t previous) {
  if (building_) return;
  Notification msg{type, sender, value, previous};
  // A notifier may remove itself (or others) while being notified.
  std::vector<INotifyListener*> notifiers = notifiers_;
  for (INotifyListener* notifier : notifiers) {
    if (std::find(notifiers_.begin(), notifiers_.end(), notifier) != notifiers_.end()) notifier->Notify(msg);
  }
}

void ControlTree::RegisterRichEdit(RichEdit* edit) {
  if (std::find(richEdits_.begin(), richEdits_.end(), edit) == richEdits_.end()) richEdits_.push_back(edit);
}

void ControlTree::UnregisterRichEdit(RichEdit* edit) {
  richEdits_.erase(std::remove(richEdits_.begin(), richEdits_.end(), edit), richEdits_.end());
}

void ControlTree::OnEditTimer(unsigned id) {
  const InputEvent tick{InputKind::kTimer, id};
  for (RichEdit* edit : richEdits_) {
    if (edit->Backend() != nullptr && edit->Backend()->HandleInput(tick)) break;
  }
}

#ifdef _WIN32
void ControlTree::SetInstance(HINSTANCE instance) { SharedResources::Get().instance = instance; }
HINSTANCE ControlTree::Instance() { return static_cast<HINSTANCE>(SharedResources::Get().instance); }
#endif

void ControlTree::SetResourcePath(const std::wstring& path) { SharedResources::Get().resourcePath = path; }
const std::wstring& ControlTree::ResourcePath() { return SharedResources::Get().resourcePath; }

void ControlTree::ForceAppearance(const Appearance* appearance) {
  std::optional<Appearance>& forced = SharedResources::Get().forcedAppearance;
  if (appearance != nullptr) forced = *appearance;
  else forced.reset();
}

const Appearance* ControlTree::ForcedAppearance() {
  const std::optional<Appearance>& forced = SharedResources::Get().forcedAppearance;
  return forced ? &*forced : nullptr;
}

}  // namespace kit
