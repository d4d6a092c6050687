#pragma once
// A skinned top-level window: on creation it loads its skin, builds the controls, sizes itself
// by the skin's window attributes and hands everything else to the paint manager.
#include <windows.h>

#include <string>

#include "kit/core/ui/container.h"
#include "kit/core/ui/dialog_builder.h"
#include "kit/core/ui/label.h"
#include "kit/core/ui/paint_manager.h"
#include "kit/core/ui/rich_edit.h"
#include "kit/win/notify_pump.h"
#include "kit/win/skin_source.h"
#include "kit/win/window_host.h"
#include "kit/win/window_wnd.h"

namespace kit {

class WindowImplBase : public CWindowWnd,
                       public CNotifyPump,
                       public INotifyUI,
                       public IMessageFilterUI,
                       public IDialogBuilderCallback {
 public:
  WindowImplBase();
  const wchar_t* WindowClassName() const override = 0;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Detaches the paint manager (filter, notifier, controls); does not delete this.
  void OnFinalMessage(HWND hwnd) override;
  ~WindowImplBase() override;

  // After the layout is built and attached, while the window handles WM_CREATE.
  virtual void OnInitialize();
  virtual std::wstring SkinFolder() const;
  virtual std::wstring SkinFile() const = 0;
  // Enter and Escape key-downs, offered by the message loop before they are dispatched.
  virtual LRESULT OnDefaultKey(WPARAM key);
  virtual int ResourceKind() const;
  virtual std::wstring ZipFileName() const;
  virtual int ResourceId() const;
  virtual LRESULT OnSysCommand(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  virtual LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  void Notify(TNotifyUI& msg) override;

  // IMessageFilterUI: sees messages before the paint manager; the base handles none.
  intptr_t MessageHandler(unsigned message, uintptr_t wParam, intptr_t lParam, bool& handled) override;
  // IDialogBuilderCallback: the base creates no control for unknown element names.
  CControlUI* CreateControl(const std::wstring& className) override;

  // How many times the window painted (for measuring idle behaviour).
  int PaintCount() const { return host_.PaintCount(); }
  WindowHost& Host() { return host_; }

 protected:
  void PreTranslate(const MSG& msg) override;
  LRESULT OnCreate();

  CPaintManagerUI paintManager_;

 private:
  WindowHost host_;
  SkinSource skin_;
};

}  // namespace kit
