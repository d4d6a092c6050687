#pragma once
// Serves a window's element model (kit/core/ui/accessibility.h) to assistive technology: the
// IAccessible objects behind WM_GETOBJECT for OBJID_CLIENT, and WinEvents for what changed.
// Everything runs on the window's thread; calls from clients in other apartments arrive there
// through COM.
#include <windows.h>
#include <oaidl.h>

#include <map>
#include <memory>
#include <vector>

#include "kit/core/ui/accessibility.h"
#include "kit/win/accessible_object.h"

namespace kit {

class ControlTree;

class AccessibleServer : public AccessibleElementSource {
 public:
  AccessibleServer(HWND hwnd, ControlTree& tree);
  ~AccessibleServer();
  AccessibleServer(const AccessibleServer&) = delete;
  AccessibleServer& operator=(const AccessibleServer&) = delete;

  // WM_GETOBJECT: the client object for OBJID_CLIENT; false leaves other ids to the system.
  bool OnGetObject(WPARAM wParam, LPARAM lParam, LRESULT& result);
  // Tells WinEvent listeners what changed since the last call. The first call only takes note,
  // except of a focus to announce. The value changes of paced controls are held back unless
  // announceValues says they are heard now.
  void Publish(bool announceValues = false);
  // The value of control (a progress bar) changes more often than a reader can speak: its changes
  // are heard only when the window announces them (Publish with announceValues).
  void PaceValueOf(const Control* control) { paced_.push_back(control); }
  // The window gained the focus: the next Publish names the focused element, changed or not.
  void AnnounceFocusNext() { announceFocus_ = true; }
  // A default action asked for through COM, run later from the window's queue as a click is:
  // it may open message boxes and call the host, which must not happen inside the client's call.
  // The message is registered, so any process could post it: it carries a token only this
  // window knows, and one without it does nothing.
  bool IsDefaultActionMessage(UINT message) const { return message == defaultActionMessage_; }
  void RunDefaultAction(WPARAM id, LPARAM token);
  // The window is going: objects that clients still hold answer CO_E_OBJNOTCONNECTED from now on.
  void Detach();

  // AccessibleElementSource, for the objects.
  bool Attached() const override { return hwnd_ != nullptr; }
  HWND Hwnd() const override { return hwnd_; }
  AccessibleSnapshot Snapshot() const override;
  IDispatch* ObjectFor(int id) override;
  IDispatch* WindowFrameObject() const override;
  HRESULT PostDefaultAction(int id) override;
  HRESULT TakeFocus(int id) override;
  HRESULT SetValue(int id, const std::wstring& value) override;

 private:
  HWND hwnd_;
  ControlTree& tree_;
  // Whether the window refuses actions now: it is disabled, or waits on a question or picker of
  // its own (what the user answers there must not be overtaken by an action underneath).
  bool RefusesActions() const;

  UINT defaultActionMessage_;
  LPARAM defaultActionToken_;
  std::map<int, AccessibleObject*> objects_;  // one per element, so clients can compare them
  std::unique_ptr<AccessibleSnapshot> published_;
  std::vector<const Control*> paced_;
  bool announceFocus_ = false;
};

}  // namespace kit
