#pragma once
// One element of the model as a COM IAccessible object. A child given as a VARIANT is read as:
// CHILDID_SELF this element, a positive number the nth child of this element, a negative number
// the element with that id anywhere in the window, shown or hidden (how WinEvents name elements).
#include <windows.h>
#include <oleacc.h>

#include <string>

#include "kit/core/ui/accessibility.h"

namespace kit {

// What an object asks of the window that serves it (AccessibleServer).
class AccessibleElementSource {
 public:
  virtual bool Attached() const = 0;
  virtual HWND Hwnd() const = 0;
  virtual AccessibleSnapshot Snapshot() const = 0;
  // The object of element id, with a reference for the caller.
  virtual IDispatch* ObjectFor(int id) = 0;
  // The system's object for the window frame, the client's parent.
  virtual IDispatch* WindowFrameObject() const = 0;
  virtual HRESULT PostDefaultAction(int id) = 0;
  virtual HRESULT TakeFocus(int id) = 0;
  // Sets the text of an editable element as typing would (the window hears the change).
  virtual HRESULT SetValue(int id, const std::wstring& value) = 0;

 protected:
  ~AccessibleElementSource() = default;
};

// The interface id, defined here rather than taken from an import library that may carry a stub.
extern const IID kIidAccessible;

class AccessibleObject : public IAccessible {
 public:
  AccessibleObject(AccessibleElementSource* server, int id);
  // The server is going: every call fails from now on.
  void Disconnect() { server_ = nullptr; }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // IDispatch: no type information; clients call the interface directly.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;
  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override;
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

 private:
  virtual ~AccessibleObject() = default;
  // The element a VARIANT names, in a snapshot taken now; an HRESULT failure when there is none.
  HRESULT Resolve(const AccessibleSnapshot& snapshot, const VARIANT& child, const AccessibleElement** element) const;
  // The element as a VARIANT answer: CHILDID_SELF for this one, its object otherwise.
  void Answer(int id, VARIANT* out);
  bool Contains(const AccessibleSnapshot& snapshot, int id) const;
  // Runs act on the element child names, in a snapshot taken now, with the object's guard.
  template <class Act>
  HRESULT OnElement(const VARIANT& child, Act act);
  template <class Read>
  HRESULT Text(const VARIANT& child, BSTR* out, Read read);
  // An element's role or state as a VT_I4.
  template <class Read>
  HRESULT Number(const VARIANT& child, VARIANT* out, Read read);

  LONG refs_ = 1;
  AccessibleElementSource* server_;
  int id_;
};

}  // namespace kit
