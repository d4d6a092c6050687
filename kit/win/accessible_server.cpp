// Serves a window's element model to assistive technology.
#define _CRT_RAND_S  // rand_s: the system's random numbers
#include <stdlib.h>

#include "kit/win/accessible_server.h"

#include <oleacc.h>

#include <new>

#include "kit/core/ui/accessible_events.h"
#include "kit/core/ui/control_tree.h"
#include "kit/win/system_library.h"

namespace kit {

namespace {

// oleacc is loaded from the system folder on first use and kept for the process.
HMODULE Oleacc() {
  static HMODULE module = LoadSystemLibrary(L"oleacc.dll");
  return module;
}

template <class Fn>
Fn OleaccFunction(const char* name) {
  HMODULE module = Oleacc();
  return module != nullptr ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name))) : nullptr;
}

DWORD WinEventFor(AccessibleEventType type) {
  switch (type) {
    case AccessibleEventType::kHide: return EVENT_OBJECT_HIDE;
    case AccessibleEventType::kShow: return EVENT_OBJECT_SHOW;
    case AccessibleEventType::kNameChange: return EVENT_OBJECT_NAMECHANGE;
    case AccessibleEventType::kValueChange: return EVENT_OBJECT_VALUECHANGE;
    case AccessibleEventType::kDescriptionChange: return EVENT_OBJECT_DESCRIPTIONCHANGE;
    case AccessibleEventType::kStateChange: return EVENT_OBJECT_STATECHANGE;
    case AccessibleEventType::kFocus: return EVENT_OBJECT_FOCUS;
  }
  return 0;
}

// A value no other process can guess: the token of a window's deferred default actions.
LPARAM UnguessableToken() {
  unsigned high = 0, low = 0;
  if (rand_s(&high) != 0 || rand_s(&low) != 0) return 0;  // then no message runs an action
  return static_cast<LPARAM>((static_cast<uint64_t>(high) << 32) | low);
}

}  // namespace

AccessibleServer::AccessibleServer(HWND hwnd, ControlTree& tree)
    : hwnd_(hwnd),
      tree_(tree),
      defaultActionMessage_(::RegisterWindowMessageW(L"kit.AccessibleDefaultAction")),
      defaultActionToken_(UnguessableToken()) {}

AccessibleServer::~AccessibleServer() { Detach(); }

void AccessibleServer::Detach() {
  hwnd_ = nullptr;
  std::map<int, AccessibleObject*> objects;
  objects.swap(objects_);
  for (auto& [id, object] : objects) {
    object->Disconnect();
    ::CoDisconnectObject(object, 0);  // drops the references clients in other apartments hold
    object->Release();
  }
}

AccessibleSnapshot AccessibleServer::Snapshot() const {
  return AccessibleSnapshot::Build(tree_, tree_.Annotator(), hwnd_ != nullptr && ::GetFocus() == hwnd_);
}

IDispatch* AccessibleServer::ObjectFor(int id) {
  auto it = objects_.find(id);
  if (it == objects_.end()) {
    it = objects_.emplace(id, nullptr).first;  // a throw here has made nothing yet
    it->second = new (std::nothrow) AccessibleObject(this, id);
    if (it->second == nullptr) {
      objects_.erase(it);
      throw std::bad_alloc();
    }
  }
  it->second->AddRef();
  return it->second;
}

IDispatch* AccessibleServer::WindowFrameObject() const {
  using CreateStd = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
  auto create = OleaccFunction<CreateStd>("CreateStdAccessibleObject");
  IDispatch* frame = nullptr;
  if (create == nullptr || hwnd_ == nullptr || FAILED(create(hwnd_, OBJID_WINDOW, IID_IDispatch, reinterpret_cast<void**>(&frame))))
    return nullptr;
  return frame;
}

bool AccessibleServer::OnGetObject(WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (hwnd_ == nullptr || static_cast<LONG>(lParam) != OBJID_CLIENT) return false;
  using FromObject = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
  auto fromObject = OleaccFunction<FromObject>("LresultFromObject");
  if (fromObject == nullptr) return false;
  IDispatch* root = nullptr;
  try {
    root = ObjectFor(0);
  } catch (...) {
    return false;  // out of memory for a client's request: the system answers it, and the window goes on
  }
  result = fromObject(kIidAccessible, wParam, root);
  root->Release();
  return true;
}

void AccessibleServer::Publish(bool announceValues) {
  if (hwnd_ == nullptr) return;
  auto now = std::make_unique<AccessibleSnapshot>(Snapshot());
  std::vector<AccessibleEvent> events;
  if (published_) {
    // A held value stays as last heard, so the change is raised once it is announced.
    if (!announceValues) {
      for (const Control* control : paced_) now->KeepValueHeard(control, *published_);
    }
    events = DiffAccessible(*published_, *now, announceFocus_);
  } else if (announceFocus_ && now->FocusedId() > 0) {
    events.push_back({AccessibleEventType::kFocus, now->FocusedId()});
  }
  announceFocus_ = false;
  published_ = std::move(now);
  for (const AccessibleEvent& event : events) {
    // Elements are named by negative ids, which get_accChild of the client object resolves.
    LONG child = event.id == 0 ? CHILDID_SELF : -event.id;
    ::NotifyWinEvent(WinEventFor(event.type), hwnd_, OBJID_CLIENT, child);
  }
}

bool AccessibleServer::RefusesActions() const {
  return hwnd_ == nullptr || !::IsWindowEnabled(hwnd_) || tree_.InputBlocked();
}

HRESULT AccessibleServer::PostDefaultAction(int id) {
  if (hwnd_ == nullptr) return CO_E_OBJNOTCONNECTED;
  if (RefusesActions()) return E_ACCESSDENIED;
  return ::PostMessageW(hwnd_, defaultActionMessage_, static_cast<WPARAM>(id), defaultActionToken_) ? S_OK : E_FAIL;
}

void AccessibleServer::RunDefaultAction(WPARAM id, LPARAM token) {
  if (token == 0 || token != defaultActionToken_) return;  // not posted by this window
  // The element may have gone or changed since the action was asked for, and a question may have
  // opened meanwhile (whose nested loop is what runs this message).
  if (RefusesActions()) return;
  AccessibleSnapshot snapshot = Snapshot();
  const AccessibleElement* element = snapshot.Find(static_cast<int>(id));
  if (element != nullptr && element->control != nullptr && !element->defaultAction.empty())
    tree_.Click(element->control);
}

HRESULT AccessibleServer::TakeFocus(int id) {
  AccessibleSnapshot snapshot = Snapshot();
  const AccessibleElement* element = snapshot.Find(id);
  if (element == nullptr || element->control == nullptr || (element->state & kAccFocusable) == 0) return E_FAIL;
  tree_.SetFocus(element->control);
  return S_OK;
}

HRESULT AccessibleServer::SetValue(int id, const std::wstring& value) {
  if (hwnd_ == nullptr) return CO_E_OBJNOTCONNECTED;
  AccessibleSnapshot snapshot = Snapshot();
  const AccessibleElement* element = snapshot.Find(id);
  if (element == nullptr || element->control == nullptr) return E_INVALIDARG;
  if (element->role != AccessibleRole::kEditableText) return E_NOTIMPL;
  if ((element->state & (kAccUnavailable | kAccReadOnly)) != 0) return E_ACCESSDENIED;
  if (RefusesActions()) return E_ACCESSDENIED;
  element->control->SetText(value);
  return S_OK;
}

}  // namespace kit
