#pragma once
// Serves a window's element model (kit/core/ui/accessibility.h) to assistive technology: the
// IAccessible objects behind WM_GETOBJECT for OBJID_CLIENT, and WinEvents for what changed.
// Everything runs on the window's thread; calls from clients in other apartments arrive there
// through COM.
#include <windows.h>
#include <oaidl.h>

#include <map>
#include <memory>

#include "kit/core/ui/accessibility.h"

namespace kit {

class AccessibleObject;
class ControlTree;

class AccessibleServer {
 public:
  AccessibleServer(HWND hwnd, ControlTree& tree);
  ~AccessibleServer();
  AccessibleServer(const AccessibleServer&) = delete;
  AccessibleServer& operator=(const AccessibleServer&) = delete;

  // WM_GETOBJECT: the client object for OBJID_CLIENT; false leaves other ids to the system.
  bool OnGetObject(WPARAM wParam, LPARAM lParam, LRESULT& result);
  // Tells WinEvent listeners what changed since the last call. The first call only takes note,
  // except of a focus to announce.
  void Publish();
  // The window gained the focus: the next Publish names the focused element, changed or not.
  void AnnounceFocusNext() { announceFocus_ = true; }
  // A default action asked for through COM, run later from the window's queue as a click is:
  // it may open message boxes and call the host, which must not happen inside the client's call.
  bool IsDefaultActionMessage(UINT message) const { return message == defaultActionMessage_; }
  void RunDefaultAction(WPARAM id);
  // The window is going: objects that clients still hold answer CO_E_OBJNOTCONNECTED from now on.
  void Detach();

  // For the objects.
  bool Attached() const { return hwnd_ != nullptr; }
  HWND Hwnd() const { return hwnd_; }
  AccessibleSnapshot Snapshot() const;
  // The object of element id, with a reference for the caller.
  IDispatch* ObjectFor(int id);
  // The system's object for the window frame, the client's parent.
  IDispatch* WindowFrameObject() const;
  // Whether the window refuses actions now: it is disabled, or waits on a question or picker of
  // its own (what the user answers there must not be overtaken by an action underneath).
  bool RefusesActions() const;
  HRESULT PostDefaultAction(int id);
  HRESULT TakeFocus(int id);
  // Sets the text of an editable element as typing would (the window hears the change).
  HRESULT SetValue(int id, const std::wstring& value);

 private:
  HWND hwnd_;
  ControlTree& tree_;
  UINT defaultActionMessage_;
  std::map<int, AccessibleObject*> objects_;  // one per element, so clients can compare them
  std::unique_ptr<AccessibleSnapshot> published_;
  bool announceFocus_ = false;
};

}  // namespace kit
