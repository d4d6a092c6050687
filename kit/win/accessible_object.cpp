// One element of the model as a COM IAccessible object.
#include "kit/win/accessible_object.h"

#include <new>

#include "kit/win/system_library.h"

namespace kit {

// {618736E0-3C3D-11CF-810C-00AA00389B71}
const IID kIidAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

namespace {

// oleaut32 is loaded when a screen reader first asks for a text, not with the library: loading
// the library then maps no DLL a bare window does not map too.
BSTR CopyToBstr(const std::wstring& text) {
  // Looks up SysAllocStringLen on each call. A null result, whether the lookup or the allocation
  // failed, becomes E_OUTOFMEMORY in Text. The length is passed explicitly, so an empty text
  // yields an empty BSTR rather than null.
  auto allocate = SystemFunction<decltype(&::SysAllocStringLen)>(L"oleaut32.dll", "SysAllocStringLen");
  return allocate != nullptr ? allocate(text.data(), static_cast<UINT>(text.size())) : nullptr;
}

// What VariantInit does, without importing it.
void MakeEmpty(VARIANT* variant) { variant->vt = VT_EMPTY; }

// Maps each model role to its MSAA role.
long MsaaRole(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::kDialog: return ROLE_SYSTEM_DIALOG;
    case AccessibleRole::kGrouping: return ROLE_SYSTEM_GROUPING;
    case AccessibleRole::kPushButton: return ROLE_SYSTEM_PUSHBUTTON;
    case AccessibleRole::kLink: return ROLE_SYSTEM_LINK;
    case AccessibleRole::kCheckButton: return ROLE_SYSTEM_CHECKBUTTON;
    case AccessibleRole::kRadioButton: return ROLE_SYSTEM_RADIOBUTTON;
    case AccessibleRole::kStaticText: return ROLE_SYSTEM_STATICTEXT;
    case AccessibleRole::kEditableText: return ROLE_SYSTEM_TEXT;
    case AccessibleRole::kProgressBar: return ROLE_SYSTEM_PROGRESSBAR;
  }
  // Reached only for a role value that no case names, which is then reported as a plain client
  // area.
  return ROLE_SYSTEM_CLIENT;
}

// Each model flag is translated on its own and unlisted bits are dropped. For example,
// kAccFocused|kAccChecked gives STATE_SYSTEM_FOCUSED|STATE_SYSTEM_CHECKED, and 0 gives 0, the
// normal state.
long MsaaState(unsigned state) {
  long s = 0;
  if (state & kAccUnavailable) s |= STATE_SYSTEM_UNAVAILABLE;
  if (state & kAccFocused) s |= STATE_SYSTEM_FOCUSED;
  if (state & kAccFocusable) s |= STATE_SYSTEM_FOCUSABLE;
  if (state & kAccChecked) s |= STATE_SYSTEM_CHECKED;
  if (state & kAccReadOnly) s |= STATE_SYSTEM_READONLY;
  if (state & kAccLinked) s |= STATE_SYSTEM_LINKED;
  if (state & kAccDefault) s |= STATE_SYSTEM_DEFAULT;
  if (state & kAccExpanded) s |= STATE_SYSTEM_EXPANDED;
  if (state & kAccCollapsed) s |= STATE_SYSTEM_COLLAPSED;
  if (state & kAccInvisible) s |= STATE_SYSTEM_INVISIBLE;
  return s;
}

// A COM method's work: nothing may unwind into the client's call (the snapshot and new objects
// allocate), so a throw becomes a failure code.
template <class Work>
HRESULT Guarded(Work&& work) noexcept {
  // bad_alloc is caught before the catch-all so that allocation failures keep their own code.
  try {
    return work();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

// VT_EMPTY means the element itself. VT_I4 and VT_INT are both read through lVal, which shares
// their 32-bit storage. Any other type returns false, which Resolve answers with E_INVALIDARG.
bool ReadChildId(const VARIANT& child, long* id) {
  if (child.vt == VT_EMPTY) {
    *id = CHILDID_SELF;
    return true;
  }
  if (child.vt == VT_I4 || child.vt == VT_INT) {
    *id = child.lVal;
    return true;
  }
  return false;
}

}  // namespace

// server_ is not owned and is cleared by Disconnect. refs_ starts at 1, so the creator holds the
// first reference.
AccessibleObject::AccessibleObject(AccessibleElementSource* server, int id) : server_(server), id_(id) {}

// All three IIDs return the same IAccessible pointer, so every interface pointer from this object
// compares equal. Each success adds a reference, and any other IID clears *object.
HRESULT AccessibleObject::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, kIidAccessible)) {
    *object = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

// Interlocked, so the count stays exact whichever thread calls.
ULONG AccessibleObject::AddRef() { return static_cast<ULONG>(::InterlockedIncrement(&refs_)); }

// The decremented value is kept in a local because refs_ is gone once delete this runs. The
// destructor is private, so this is the only path that frees the object.
ULONG AccessibleObject::Release() {
  LONG left = ::InterlockedDecrement(&refs_);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

// A count of 0 tells IDispatch clients that there is no type information. The three methods below
// refuse with E_NOTIMPL.
HRESULT AccessibleObject::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) return E_POINTER;
  *count = 0;
  return S_OK;
}
HRESULT AccessibleObject::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
HRESULT AccessibleObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
HRESULT AccessibleObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  return E_NOTIMPL;
}

// Children are indices into Elements(). If self->children is {4, 7}, childId 2 gives
// Elements()[7], childId 3 exceeds the size and yields E_INVALIDARG, and childId -5 finds the
// element with id 5 anywhere in the snapshot.
HRESULT AccessibleObject::Resolve(const AccessibleSnapshot& snapshot, const VARIANT& child,
                                  const AccessibleElement** element) const {
  long childId = 0;
  if (!ReadChildId(child, &childId)) return E_INVALIDARG;
  // A hidden element still answers, as a hidden native window does, until the window goes.
  const AccessibleElement* self = snapshot.FindShownOrHidden(id_);
  // This element has left the model, so the VARIANT itself was not at fault.
  if (self == nullptr) return E_FAIL;
  const AccessibleElement* found = nullptr;
  if (childId == CHILDID_SELF) {
    found = self;
  } else if (childId > 0) {
    // childId is positive here, so the cast keeps its value and childId - 1 indexes children from
    // 0.
    if (static_cast<size_t>(childId) <= self->children.size())
      found = &snapshot.Elements()[static_cast<size_t>(self->children[static_cast<size_t>(childId - 1)])];
  } else {
    // A negative id, as Publish names elements in WinEvents, is not required to lie under this
    // element.
    found = snapshot.FindShownOrHidden(static_cast<int>(-childId));
  }
  if (found == nullptr) return E_INVALIDARG;
  *element = found;
  return S_OK;
}

// Walks parent indices upward from id's element until IndexOf or a root parent gives a negative
// index. If any element on the way has this object's id, id counts as contained. With the chain 9,
// 3, 0 and id_ 3 the result is true, and the object for 0 contains every element of the snapshot.
bool AccessibleObject::Contains(const AccessibleSnapshot& snapshot, int id) const {
  for (int index = snapshot.IndexOf(id); index >= 0; index = snapshot.Elements()[static_cast<size_t>(index)].parent) {
    if (snapshot.Elements()[static_cast<size_t>(index)].id == id_) return true;
  }
  return false;
}

// out is emptied first, then set to VT_I4 CHILDID_SELF for this object's own id, or to the other
// element's object. That object carries a reference which the VARIANT's receiver releases.
void AccessibleObject::Answer(int id, VARIANT* out) {
  MakeEmpty(out);
  if (id == id_) {
    out->vt = VT_I4;
    out->lVal = CHILDID_SELF;
  } else {
    out->vt = VT_DISPATCH;
    out->pdispVal = server_->ObjectFor(id);
  }
}

// An element whose parent index is negative is the root, so it answers with the system's window
// frame object. Otherwise it answers with the parent element's object. S_FALSE means no object
// could be had.
HRESULT AccessibleObject::get_accParent(IDispatch** parent) {
  if (parent == nullptr) return E_POINTER;
  *parent = nullptr;
  // Both checks are needed: server_ is null after Disconnect, and Attached is false once the
  // server has detached.
  if (server_ == nullptr || !server_->Attached()) return CO_E_OBJNOTCONNECTED;
  return Guarded([&]() -> HRESULT {
    AccessibleSnapshot snapshot = server_->Snapshot();
    const AccessibleElement* self = snapshot.FindShownOrHidden(id_);
    if (self == nullptr) return E_FAIL;
    int parentIndex = self->parent;
    *parent = parentIndex < 0 ? server_->WindowFrameObject()
                              : server_->ObjectFor(snapshot.Elements()[static_cast<size_t>(parentIndex)].id);
    return *parent != nullptr ? S_OK : S_FALSE;
  });
}

// Each per-element method goes through here: connection check, a fresh snapshot, Resolve, then
// act, all inside Guarded. The element reference is valid only while act runs, because the
// snapshot dies afterwards.
template <class Act>
HRESULT AccessibleObject::OnElement(const VARIANT& child, Act act) {
  if (server_ == nullptr || !server_->Attached()) return CO_E_OBJNOTCONNECTED;
  return Guarded([&]() -> HRESULT {
    AccessibleSnapshot snapshot = server_->Snapshot();
    const AccessibleElement* element = nullptr;
    HRESULT hr = Resolve(snapshot, child, &element);
    if (FAILED(hr)) return hr;
    return act(*element);
  });
}

// Counts the direct children the snapshot lists. *count is zeroed first, so every failure leaves
// 0.
HRESULT AccessibleObject::get_accChildCount(long* count) {
  if (count == nullptr) return E_POINTER;
  *count = 0;
  if (server_ == nullptr || !server_->Attached()) return CO_E_OBJNOTCONNECTED;
  return Guarded([&]() -> HRESULT {
    AccessibleSnapshot snapshot = server_->Snapshot();
    const AccessibleElement* self = snapshot.FindShownOrHidden(id_);
    if (self == nullptr) return E_FAIL;
    *count = static_cast<long>(self->children.size());
    return S_OK;
  });
}

// A child naming this element itself, by CHILDID_SELF or by its own negative id, is refused with
// E_INVALIDARG rather than handing back this object.
HRESULT AccessibleObject::get_accChild(VARIANT child, IDispatch** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  return OnElement(child, [&](const AccessibleElement& element) -> HRESULT {
    if (element.id == id_) return E_INVALIDARG;
    *object = server_->ObjectFor(element.id);
    return S_OK;
  });
}

// read returns a pointer into the snapshot's element, or null for no text, which gives S_FALSE
// with *out null. The text is copied into a BSTR owned by the caller before the snapshot goes.
template <class Read>
HRESULT AccessibleObject::Text(const VARIANT& child, BSTR* out, Read read) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  return OnElement(child, [&](const AccessibleElement& element) -> HRESULT {
    const std::wstring* text = read(element);
    if (text == nullptr) return S_FALSE;
    *out = CopyToBstr(*text);
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
  });
}

HRESULT AccessibleObject::get_accName(VARIANT child, BSTR* name) {
  // An empty name counts as no name, giving S_FALSE rather than an empty BSTR.
  return Text(child, name, [](const AccessibleElement& e) { return e.name.empty() ? nullptr : &e.name; });
}

// Only editable text and progress bars have a value. For them an empty value is still returned as
// an empty BSTR with S_OK.
HRESULT AccessibleObject::get_accValue(VARIANT child, BSTR* value) {
  return Text(child, value, [](const AccessibleElement& e) -> const std::wstring* {
    bool hasValue = e.role == AccessibleRole::kEditableText || e.role == AccessibleRole::kProgressBar;
    return hasValue ? &e.value : nullptr;
  });
}

HRESULT AccessibleObject::get_accDefaultAction(VARIANT child, BSTR* action) {
  return Text(child, action,
              [](const AccessibleElement& e) { return e.defaultAction.empty() ? nullptr : &e.defaultAction; });
}

HRESULT AccessibleObject::get_accDescription(VARIANT child, BSTR* description) {
  return Text(child, description,
              [](const AccessibleElement& e) { return e.description.empty() ? nullptr : &e.description; });
}

// Help and shortcuts are never given, but the child is still resolved, so an unknown child reports
// its error rather than S_FALSE.
HRESULT AccessibleObject::get_accHelp(VARIANT child, BSTR* help) {
  return Text(child, help, [](const AccessibleElement&) -> const std::wstring* { return nullptr; });
}

HRESULT AccessibleObject::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
  return Text(child, shortcut, [](const AccessibleElement&) -> const std::wstring* { return nullptr; });
}

// Takes no snapshot and ignores the child. It answers S_FALSE with topic -1 even after the object
// is disconnected.
HRESULT AccessibleObject::get_accHelpTopic(BSTR* file, VARIANT, long* topic) {
  if (file != nullptr) *file = nullptr;
  if (topic != nullptr) *topic = -1;
  return S_FALSE;
}

// vt is set only once the element resolves, so on failure out stays VT_EMPTY.
template <class Read>
HRESULT AccessibleObject::Number(const VARIANT& child, VARIANT* out, Read read) {
  if (out == nullptr) return E_POINTER;
  MakeEmpty(out);
  return OnElement(child, [&](const AccessibleElement& element) -> HRESULT {
    out->vt = VT_I4;
    out->lVal = read(element);
    return S_OK;
  });
}

HRESULT AccessibleObject::get_accRole(VARIANT child, VARIANT* role) {
  return Number(child, role, [](const AccessibleElement& e) { return MsaaRole(e.role); });
}

HRESULT AccessibleObject::get_accState(VARIANT child, VARIANT* state) {
  return Number(child, state, [](const AccessibleElement& e) { return MsaaState(e.state); });
}

// A negative FocusedId means no element has the focus. A focused element outside this object's
// subtree is reported as S_FALSE, and focus on this element itself answers CHILDID_SELF.
HRESULT AccessibleObject::get_accFocus(VARIANT* child) {
  if (child == nullptr) return E_POINTER;
  MakeEmpty(child);
  if (server_ == nullptr || !server_->Attached()) return CO_E_OBJNOTCONNECTED;
  return Guarded([&]() -> HRESULT {
    AccessibleSnapshot snapshot = server_->Snapshot();
    int focused = snapshot.FocusedId();
    if (focused < 0 || !Contains(snapshot, focused)) return S_FALSE;
    Answer(focused, child);
    return S_OK;
  });
}

// Always empty with S_FALSE, without a connection check.
HRESULT AccessibleObject::get_accSelection(VARIANT* children) {
  if (children == nullptr) return E_POINTER;
  MakeEmpty(children);
  return S_FALSE;  // nothing here is selectable
}

// Only SELFLAG_TAKEFOCUS on its own is accepted; a combination such as
// SELFLAG_TAKEFOCUS|SELFLAG_TAKESELECTION is refused. The flags are checked after Resolve, so a
// bad child is reported first.
HRESULT AccessibleObject::accSelect(long flags, VARIANT child) {
  return OnElement(child, [&](const AccessibleElement& element) -> HRESULT {
    if (flags != SELFLAG_TAKEFOCUS) return E_INVALIDARG;
    return server_->TakeFocus(element.id);
  });
}

// All four pointers are required and are zeroed first. element.rect is in client coordinates, so
// only its origin is converted to screen coordinates, while width and height carry over unchanged.
HRESULT AccessibleObject::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
  if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_POINTER;
  *left = *top = *width = *height = 0;
  return OnElement(child, [&](const AccessibleElement& element) -> HRESULT {
    POINT origin{element.rect.left, element.rect.top};
    ::ClientToScreen(server_->Hwnd(), &origin);
    *left = origin.x;
    *top = origin.y;
    *width = element.rect.Width();
    *height = element.rect.Height();
    return S_OK;
  });
}

// start is resolved like any child, so navigation can begin at this element, one of its children,
// or any element named by a negative id.
HRESULT AccessibleObject::accNavigate(long direction, VARIANT start, VARIANT* end) {
  if (end == nullptr) return E_POINTER;
  MakeEmpty(end);
  if (server_ == nullptr || !server_->Attached()) return CO_E_OBJNOTCONNECTED;
  return Guarded([&]() -> HRESULT {
    AccessibleSnapshot snapshot = server_->Snapshot();
    const AccessibleElement* from = nullptr;
    HRESULT hr = Resolve(snapshot, start, &from);
    if (FAILED(hr)) return hr;
    using D = AccessibleSnapshot::Direction;
    D d;
    switch (direction) {
      case NAVDIR_NEXT: d = D::kNext; break;
      case NAVDIR_PREVIOUS: d = D::kPrevious; break;
      case NAVDIR_FIRSTCHILD: d = D::kFirstChild; break;
      case NAVDIR_LASTCHILD: d = D::kLastChild; break;
      case NAVDIR_UP: d = D::kUp; break;
      case NAVDIR_DOWN: d = D::kDown; break;
      case NAVDIR_LEFT: d = D::kLeft; break;
      case NAVDIR_RIGHT: d = D::kRight; break;
      // An unknown direction is reported only after start has resolved.
      default: return E_INVALIDARG;
    }
    int to = snapshot.Navigate(from->id, d);
    // A negative target means nothing lies in that direction, so end stays VT_EMPTY.
    if (to < 0) return S_FALSE;
    Answer(to, end);
    return S_OK;
  });
}

// The screen point is converted to client coordinates for IdAt. For the object of element 3, a
// point over element 9 whose parent chain runs 9, 3 answers element 9's object, while a point over
// a sibling of 3 gives S_FALSE.
HRESULT AccessibleObject::accHitTest(long x, long y, VARIANT* child) {
  if (child == nullptr) return E_POINTER;
  MakeEmpty(child);
  if (server_ == nullptr || !server_->Attached()) return CO_E_OBJNOTCONNECTED;
  return Guarded([&]() -> HRESULT {
    AccessibleSnapshot snapshot = server_->Snapshot();
    POINT p{static_cast<LONG>(x), static_cast<LONG>(y)};
    ::ScreenToClient(server_->Hwnd(), &p);
    int id = snapshot.IdAt(Point{p.x, p.y});
    if (id < 0 || !Contains(snapshot, id)) return S_FALSE;
    Answer(id, child);
    return S_OK;
  });
}

// S_OK means only that the action was posted to the window's queue; it runs later. Elements
// without an action answer DISP_E_MEMBERNOTFOUND, and unavailable or invisible ones answer E_FAIL.
HRESULT AccessibleObject::accDoDefaultAction(VARIANT child) {
  return OnElement(child, [&](const AccessibleElement& element) -> HRESULT {
    if (element.defaultAction.empty()) return DISP_E_MEMBERNOTFOUND;
    if ((element.state & (kAccUnavailable | kAccInvisible)) != 0) return E_FAIL;
    return server_->PostDefaultAction(element.id);
  });
}

// Names cannot be set through this interface.
HRESULT AccessibleObject::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }
// A null BSTR is taken as the empty string. The role, state and window checks belong to the
// server's SetValue.
HRESULT AccessibleObject::put_accValue(VARIANT child, BSTR value) {
  return OnElement(child, [&](const AccessibleElement& element) -> HRESULT {
    return server_->SetValue(element.id, value != nullptr ? std::wstring(value) : std::wstring());
  });
}

}  // namespace kit
