/*
 * Holds one window's control tree and passes the host's painting, input, focus and notifications
 * to it. AttachRoot takes the tree, lays it out over the whole client area and invalidates it;
 * DetachRoot deletes it. The hover_, capture_ and focus_ pointers are moved by the mouse and key
 * handlers and cleared again by ControlRemoved, ControlHidden and DetachRoot. Fonts and default
 * lists are looked up in this window's tables first, then in the process-wide SharedResources, and
 * fonts finally fall back to a system font. Notifiers and message filters are called from copies
 * of their lists.
 */
#include "kit/core/ui/paint_manager.h"

#include <algorithm>

#include "kit/core/ui/rich_edit.h"
#include "kit/core/values.h"

namespace kit {

namespace {

// A function-local static is built on first use, so DefaultFont can return a reference to it that
// outlives any table.
const FontDesc& SystemFont() {
  static const FontDesc font;  // systemDefault: the platform's GUI font
  return font;
}

}  // namespace

CPaintManagerUI::CPaintManagerUI() = default;

CPaintManagerUI::~CPaintManagerUI() { DetachRoot(); }

void CPaintManagerUI::AttachRoot(CControlUI* root) {
  // The previous root is deleted and the pointers into it are cleared before the new root is
  // taken.
  DetachRoot();
  root_ = root;
  if (root_ == nullptr) return;
  root_->SetManager(this, nullptr);
  // The flag is forced on so UpdateLayout always sizes a new root to the client area, which is
  // then repainted in full.
  needLayout_ = true;
  UpdateLayout();
  Invalidate(Rect{0, 0, clientSize_.cx, clientSize_.cy});
}

void CPaintManagerUI::DetachRoot() {
  // root_ is cleared before the delete, so FindControl and ControlAt called while the tree is
  // destroyed find nothing.
  CControlUI* root = root_;
  root_ = nullptr;
  hover_ = capture_ = focus_ = nullptr;
  delete root;
  richEdits_.clear();
}

CControlUI* CPaintManagerUI::FindControl(const std::wstring& name) const {
  return root_ != nullptr ? root_->FindByName(name) : nullptr;
}

void CPaintManagerUI::SetClientSize(Size size) {
  // An unchanged size triggers no layout, so repeated resizes to the same size cost nothing.
  if (size == clientSize_) return;
  clientSize_ = size;
  NeedLayout();
}

void CPaintManagerUI::NeedLayout() {
  needLayout_ = true;
  // While building_ is set, the flag stays set and the layout waits for the next UpdateLayout,
  // such as the one in Paint.
  if (root_ != nullptr && !building_) UpdateLayout();
}

void CPaintManagerUI::UpdateLayout() {
  if (!needLayout_ || root_ == nullptr) return;
  needLayout_ = false;
  // The root always gets the whole client area: an 800x600 client gives Rect{0, 0, 800, 600}.
  root_->SetPos(Rect{0, 0, clientSize_.cx, clientSize_.cy});
  // A layout may ask for another one (e.g. estimated sizes changed by it); it is done at once.
  needLayout_ = false;
}

void CPaintManagerUI::Invalidate(const Rect& rect) {
  // In a 100x100 client, {-10, -10, 20, 20} becomes {0, 0, 20, 20}; an empty result, or no host,
  // invalidates nothing.
  Rect clipped = rect.Intersect(Rect{0, 0, clientSize_.cx, clientSize_.cy});
  if (clipped.IsEmpty() || host_ == nullptr) return;
  host_->InvalidateRect(clipped);
}

void CPaintManagerUI::Paint(Canvas& canvas, const Rect& dirty) {
  UpdateLayout();
  if (root_ == nullptr) return;
  // Painting is clipped to the part of dirty that lies inside the client area.
  canvas.PushClip(Rect{0, 0, clientSize_.cx, clientSize_.cy}.Intersect(dirty));
  root_->Paint(canvas, dirty);
  canvas.PopClip();
}

void CPaintManagerUI::AddFont(int id, const FontDesc& font, bool isDefault, bool shared) {
  // shared selects the process-wide table, which every manager reads; otherwise the font is this
  // window's alone.
  FontTable& table = shared ? SharedResources::Get().fonts : fonts_;
  table.Add(id, font);
  if (isDefault) table.SetDefault(font);
}

const FontDesc& CPaintManagerUI::DefaultFont() const {
  // Window default, then shared default, then the system font, so a valid reference is always
  // returned.
  if (const FontDesc* font = fonts_.Default()) return *font;
  if (const FontDesc* font = SharedResources::Get().fonts.Default()) return *font;
  return SystemFont();
}

const FontDesc& CPaintManagerUI::Font(int id) const {
  // Negative ids, and ids found in neither table, give the default font, e.g. Font(-1) is
  // DefaultFont().
  if (id >= 0) {
    if (const FontDesc* font = fonts_.Find(id)) return *font;
    if (const FontDesc* font = SharedResources::Get().fonts.Find(id)) return *font;
  }
  return DefaultFont();
}

void CPaintManagerUI::AddDefaultList(const std::wstring& name, const std::wstring& list, bool shared) {
  (shared ? SharedResources::Get().defaults : defaults_).Add(name, list);
}

const std::wstring* CPaintManagerUI::DefaultList(const std::wstring& name) const {
  // The window's list wins over a shared one of the same name; null when neither table has it.
  if (const std::wstring* list = defaults_.Find(name)) return list;
  return SharedResources::Get().defaults.Find(name);
}

void CPaintManagerUI::SetWindowAttribute(const std::wstring& name, const std::wstring& value) {
  if (EqualsIgnoreCase(name, L"size")) {
    attributes_.initSize = ParseSize(value);
    // The client is resized only while no root is attached.
    if (root_ == nullptr && host_ != nullptr) host_->ResizeClient(attributes_.initSize);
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
      if (entry.first == name) return;  // the first value stays
    }
    attributes_.recorded.emplace_back(name, value);
  }
}

CControlUI* CPaintManagerUI::ControlAt(Point p) const {
  if (root_ == nullptr) return nullptr;
  return root_->HitTest(p);
}

bool CPaintManagerUI::IsCaptionAt(Point p) const {
  const Rect& band = attributes_.caption;
  // caption.right is measured from the right edge: in a 400-wide client, caption {0, 0, 0, 30}
  // covers x 0..399 and y 0..29.
  if (!(p.x >= band.left && p.x < clientSize_.cx - band.right && p.y >= band.top && p.y < band.bottom)) return false;
  CControlUI* control = ControlAt(p);
  if (control == nullptr) return false;  // no control: ordinary client area
  const wchar_t* cls = control->ClassName();
  // Inside the band, the point is caption only over a control whose class (ignoring case) is not
  // Button, Option or Text.
  return !EqualsIgnoreCase(cls, L"Button") && !EqualsIgnoreCase(cls, L"Option") && !EqualsIgnoreCase(cls, L"Text");
}

unsigned CPaintManagerUI::SizeBoxAt(Point p) const {
  const Rect& box = attributes_.sizeBox;
  // Bits: 1 left, 2 top, 4 right, 8 bottom, and corners combine; with sizebox {4, 4, 4, 4}, point
  // (2, 2) gives 3.
  unsigned sides = 0;
  if (p.x < box.left) sides |= 1;
  if (p.y < box.top) sides |= 2;
  if (p.x >= clientSize_.cx - box.right) sides |= 4;
  if (p.y >= clientSize_.cy - box.bottom) sides |= 8;
  return sides;
}

void CPaintManagerUI::AddNotifier(INotifyUI* notifier) {
  if (std::find(notifiers_.begin(), notifiers_.end(), notifier) == notifiers_.end()) notifiers_.push_back(notifier);
}

void CPaintManagerUI::RemoveNotifier(INotifyUI* notifier) {
  notifiers_.erase(std::remove(notifiers_.begin(), notifiers_.end(), notifier), notifiers_.end());
}

void CPaintManagerUI::SendNotify(CControlUI* sender, const std::wstring& type, uintptr_t wParam, intptr_t lParam) {
  // No notifications at all are sent while building_ is set.
  if (building_) return;
  TNotifyUI msg{type, sender, wParam, lParam};
  // A notifier may remove itself (or others) while being notified.
  std::vector<INotifyUI*> notifiers = notifiers_;
  for (INotifyUI* notifier : notifiers) {
    // Each copied notifier is called only if it is still registered when its turn comes.
    if (std::find(notifiers_.begin(), notifiers_.end(), notifier) != notifiers_.end()) notifier->Notify(msg);
  }
}

void CPaintManagerUI::AddMessageFilter(IMessageFilterUI* filter) {
  if (std::find(filters_.begin(), filters_.end(), filter) == filters_.end()) filters_.push_back(filter);
}

void CPaintManagerUI::RemoveMessageFilter(IMessageFilterUI* filter) {
  filters_.erase(std::remove(filters_.begin(), filters_.end(), filter), filters_.end());
}

bool CPaintManagerUI::FilterMessage(unsigned message, uintptr_t wParam, intptr_t lParam, intptr_t& result) {
  // Filters run in registration order over a copy; the first one that sets handled ends the loop,
  // and its return value goes to result.
  std::vector<IMessageFilterUI*> filters = filters_;
  for (IMessageFilterUI* filter : filters) {
    bool handled = false;
    intptr_t r = filter->MessageHandler(message, wParam, lParam, handled);
    if (handled) {
      result = r;
      return true;
    }
  }
  return false;
}

void CPaintManagerUI::OnMouseMove(Point p) {
  CControlUI* control = ControlAt(p);
  // On a change of hover, the old control gets its leave before the new one gets its enter.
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
  // The captured control receives every move, wherever the pointer is.
  if (capture_ != nullptr) {
    UiEvent move{UiEventType::kMouseMove, p};
    capture_->DoEvent(move);
  }
}

void CPaintManagerUI::OnMouseLeave() {
  // Hover is kept while captured; hover_ is cleared before the event, and (-1, -1) stands for a
  // point outside the client.
  if (hover_ != nullptr && capture_ == nullptr) {
    UiEvent leave{UiEventType::kMouseLeave, Point{-1, -1}};
    CControlUI* old = hover_;
    hover_ = nullptr;
    old->DoEvent(leave);
  }
}

void CPaintManagerUI::OnButtonDown(Point p) {
  CControlUI* control = ControlAt(p);
  // A click on no control changes neither focus nor capture.
  if (control == nullptr) return;
  if (control->IsEnabled()) SetFocus(control);
  if (control == nullptr || !control->IsEnabled()) return;
  // Capture is set before the event, so the button up goes to this control wherever the button is
  // released.
  capture_ = control;
  if (host_ != nullptr) host_->CaptureMouse(true);
  UiEvent down{UiEventType::kButtonDown, p};
  control->DoEvent(down);
}

void CPaintManagerUI::OnButtonUp(Point p) {
  // The up goes to the captured control, not to the one under the pointer; without a capture
  // nobody receives it.
  CControlUI* control = capture_;
  capture_ = nullptr;
  if (host_ != nullptr) host_->CaptureMouse(false);
  if (control == nullptr) return;
  UiEvent up{UiEventType::kButtonUp, p};
  control->DoEvent(up);
}

void CPaintManagerUI::OnKeyDown(unsigned key, bool ctrl) {
  // Keys go only to a focused control that is both visible and enabled.
  if (focus_ == nullptr || !focus_->IsVisible() || !focus_->IsEnabled()) return;
  UiEvent event{UiEventType::kKeyDown, Point{}, key, ctrl};
  focus_->DoEvent(event);
}

void CPaintManagerUI::OnWindowFocusLost() {
  if (capture_ != nullptr) {
    CControlUI* control = capture_;
    capture_ = nullptr;
    // A press broken off by the window losing focus still ends with a button up, at a point
    // outside the client.
    UiEvent up{UiEventType::kButtonUp, Point{-1, -1}};
    control->DoEvent(up);
  }
}

bool CPaintManagerUI::WantsHandCursorAt(Point p) const {
  CControlUI* control = ControlAt(p);
  return control != nullptr && control->IsEnabled() && control->WantsHandCursor();
}

void CPaintManagerUI::SetFocus(CControlUI* control) {
  // focus_ is updated before either event; the old control gets kill focus before the new one gets
  // set focus.
  if (control == focus_) return;
  CControlUI* old = focus_;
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
}

bool CPaintManagerUI::Contains(const CControlUI* ancestor, const CControlUI* control) const {
  // Walks up the parent chain, so a control counts as containing itself.
  for (const CControlUI* c = control; c != nullptr; c = c->Parent()) {
    if (c == ancestor) return true;
  }
  return false;
}

void CPaintManagerUI::ControlRemoved(CControlUI* control) {
  // Only clears the pointers; unlike ControlHidden, the control receives no events.
  if (hover_ == control) hover_ = nullptr;
  if (capture_ == control) {
    capture_ = nullptr;
    if (host_ != nullptr) host_->CaptureMouse(false);
  }
  if (focus_ == control) focus_ = nullptr;
}

void CPaintManagerUI::ControlHidden(CControlUI* control) {
  // Hiding affects the whole subtree: focus, hover or capture inside it is dropped with kill
  // focus, leave or button up events.
  if (focus_ != nullptr && Contains(control, focus_)) SetFocus(nullptr);
  if (hover_ != nullptr && Contains(control, hover_)) {
    CControlUI* old = hover_;
    hover_ = nullptr;
    UiEvent leave{UiEventType::kMouseLeave, Point{-1, -1}};
    old->DoEvent(leave);
  }
  if (capture_ != nullptr && Contains(control, capture_)) {
    CControlUI* old = capture_;
    capture_ = nullptr;
    if (host_ != nullptr) host_->CaptureMouse(false);
    UiEvent up{UiEventType::kButtonUp, Point{-1, -1}};
    old->DoEvent(up);
  }
}

void CPaintManagerUI::RegisterRichEdit(CRichEditUI* edit) {
  if (std::find(richEdits_.begin(), richEdits_.end(), edit) == richEdits_.end()) richEdits_.push_back(edit);
}

void CPaintManagerUI::UnregisterRichEdit(CRichEditUI* edit) {
  richEdits_.erase(std::remove(richEdits_.begin(), richEdits_.end(), edit), richEdits_.end());
}

#ifdef _WIN32
// Instance and resource path are process-wide, shared by every manager.
void CPaintManagerUI::SetInstance(HINSTANCE instance) { SharedResources::Get().instance = instance; }
HINSTANCE CPaintManagerUI::Instance() { return static_cast<HINSTANCE>(SharedResources::Get().instance); }
#endif

void CPaintManagerUI::SetResourcePath(const std::wstring& path) { SharedResources::Get().resourcePath = path; }
const std::wstring& CPaintManagerUI::ResourcePath() { return SharedResources::Get().resourcePath; }

}  // namespace kit
