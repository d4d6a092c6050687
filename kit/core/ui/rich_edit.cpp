// The text box over its edit backend, and its Enter policy.
#include "kit/core/ui/rich_edit.h"

#include "kit/core/ui/control_class.h"
#include "kit/core/values.h"

namespace kit {

using S = ValueSyntax;

// Registers RichEdit under Container's class, made by NewControl<RichEdit>, with the typed
// attributes that SetAttribute handles itself.
const ControlClass RichEdit::kClass{L"RichEdit", &Container::kClass, NewControl<RichEdit>,
    {{L"multiline", S::kBool}, {L"wantreturn", S::kBool}, {L"wantctrlreturn", S::kBool},
     {L"autohscroll", S::kBool}, {L"maxchar", S::kInt}, {L"textcolor", S::kColor}, {L"font", S::kFontId},
     {L"textpadding", S::kRect}},
    true, AccessibleRole::kEditableText, true};

RichEdit::RichEdit() = default;

RichEdit::~RichEdit() {
  // Leaves the site's register before the backend is destroyed.
  if (site_ != nullptr) site_->UnregisterRichEdit(this);
  backend_.reset();
}

// Once a backend exists, its text is reported and text_ is no longer read here.
std::wstring RichEdit::GetText() const { return backend_ ? backend_->GetText() : text_; }

void RichEdit::SetText(const std::wstring& text) {
  text_ = text;
  if (backend_) {
    backend_->SetText(text);  // the backend reports the change back through OnEditTextChanged
  } else {
    // Without a backend, the notification is sent here instead.
    SendNotify(L"textchanged");
  }
  Invalidate();
}

void RichEdit::SetAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"multiline") {
    options_.multiline = ParseControlBool(value);
  } else if (name == L"wantreturn") {
    options_.wantReturn = ParseControlBool(value);
  } else if (name == L"wantctrlreturn") {
    options_.wantCtrlReturn = ParseControlBool(value);
  } else if (name == L"autohscroll") {
    options_.autoHScroll = ParseControlBool(value);
  } else if (name == L"maxchar") {
    options_.maxLength = ParseInt(value);
  } else if (name == L"textcolor") {
    options_.textColor = ParseColor(value, true);
  } else if (name == L"font") {
    font_ = ParseInt(value);
  } else if (name == L"textpadding") {
    textPadding_ = ParseRect(value);
  } else {
    Container::SetAttribute(name, value);
    return;
  }
  // Each of this control's own attributes pushes the options again; inherited ones return before
  // this point.
  PushOptions();
}

void RichEdit::PushOptions() {
  if (!backend_ || site_ == nullptr) return;
  EditOptions options = options_;
  // The font id is resolved through the site; high contrast replaces the colour, and dark mode
  // then maps whichever colour is set.
  options.font = site_->DrawingFont(font_);
  const Appearance& look = site_->GetAppearance();
  if (look.highContrast) options.textColor = look.colors.windowText;
  if (look.dark) options.textColor = site_->ShownColor(ColorRole::kText, options.textColor);
  backend_->SetOptions(options);
}

void RichEdit::ScaleChanged() { PushOptions(); }

void RichEdit::SetSite(ControlSite* site, Control* parent) {
  // Moving to another site drops the backend; EnsureBackend makes a new one when it is needed.
  if (site_ != site) {
    if (site_ != nullptr) site_->UnregisterRichEdit(this);
    backend_.reset();
  }
  Container::SetSite(site, parent);
  if (site_ != nullptr) site_->RegisterRichEdit(this);
}

EditBackend* RichEdit::EnsureBackend() {
  // The backend is made once, on first focus, input or paint; without a site, or when
  // NewEditBackend returns null, it stays absent and is tried again next time.
  if (backend_ || site_ == nullptr) return backend_.get();
  // Setting the backend up repeats what the control already holds: no notification, and no
  // invalidation (the caller paints, or invalidates once it is done).
  settingUp_ = true;
  backend_ = site_->NewEditBackend(this);
  if (backend_) {
    PushOptions();
    backend_->SetText(text_);
    // A rect is passed only once the control has a position; later ones come through SetPos.
    if (!pos_.IsEmpty()) backend_->SetRect(TextRect());
  }
  settingUp_ = false;
  return backend_.get();
}

Rect RichEdit::TextRect() const {
  Rect r = DesignInnerRect();
  r.left += textPadding_.left;
  r.top += textPadding_.top;
  r.right -= textPadding_.right;
  r.bottom -= textPadding_.bottom;
  // Padding wider than the inner rect collapses it to zero width or height: an inner width of 10
  // with 12 of padding gives right = left.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return ToDevice(r);
}

void RichEdit::SetPos(const Rect& rect) {
  Container::SetPos(rect);
  if (backend_) backend_->SetRect(TextRect());
}

void RichEdit::DoEvent(UiEvent& event) {
  // Invalidated after creation, because the setup itself sent no invalidations.
  if (event.type == UiEventType::kSetFocus && !backend_ && EnsureBackend() != nullptr) Invalidate();
  if (!backend_) return;
  if (event.type == UiEventType::kSetFocus) backend_->SetFocus(true);
  if (event.type == UiEventType::kKillFocus) backend_->SetFocus(false);
}

bool RichEdit::HandleInput(const InputEvent& input) {
  if (!IsEnabled()) return false;
  if (!backend_ && EnsureBackend() != nullptr) Invalidate();
  if (!backend_) return false;
  return backend_->HandleInput(input);
}

void RichEdit::OnEditTextChanged() {
  // The text given during setup is already the control's text, so no notification is sent.
  if (settingUp_) return;
  SendNotify(L"textchanged");
}

void RichEdit::OnEditInvalidate(const Rect& rect) {
  // The backend's dirty rect is clipped to the control's position.
  if (!settingUp_ && site_ != nullptr) site_->Invalidate(rect.Intersect(pos_));
}

void RichEdit::PaintText(Canvas& canvas) {
  if (EnsureBackend() == nullptr) return;
  Rect area = TextRect();
  if (area.IsEmpty()) return;
  canvas.PushClip(area);
  backend_->Paint(canvas, area);
  canvas.PopClip();
}

}  // namespace kit
