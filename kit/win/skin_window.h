#pragma once
// A skinned top-level window: on creation it loads its skin, builds the controls, sizes itself
// by the skin's window attributes and hands everything else to the control tree.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/core/ui/container.h"
#include "kit/core/ui/layout_builder.h"
#include "kit/core/ui/label.h"
#include "kit/core/ui/control_tree.h"
#include "kit/core/ui/rich_edit.h"
#include "kit/win/message_filter.h"
#include "kit/win/notify_dispatcher.h"
#include "kit/win/skin_source.h"
#include "kit/win/window_host.h"
#include "kit/win/native_window.h"

namespace kit {

class SkinWindow : public NativeWindow,
                       public NotifyDispatcher,
                       public INotifyListener,
                       public IMessageFilter,
                       public IBuilderCallback,
                       public IAccessibleAnnotator {
 public:
  SkinWindow();
  const wchar_t* WindowClassName() const override = 0;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Detaches the control tree (filter, notifier, controls); does not delete this.
  void OnFinalMessage(HWND hwnd) override;
  ~SkinWindow() override;

  // After the layout is built and attached, while the window handles WM_CREATE.
  virtual void OnInitialize();
  virtual std::wstring SkinFolder() const;
  virtual std::wstring SkinFile() const = 0;
  // Caption of the box that ends the process when the skin yields no control; the window's
  // class name unless the window names its product.
  virtual std::wstring ErrorBoxCaption() const;
  // Text of that box, in the product's words; the kit's is plain English.
  virtual std::wstring ErrorBoxText() const;
  // The window's default response: Enter and Escape key-downs, offered by the message loop before
  // they are dispatched (not the repeats of a held key), as InputState::PreviewKeyDown decides.
  // Set handled when the key acted here: it then does not reach the focused control, so one key
  // press is one action. Left unhandled, Enter goes to the focused control when that takes it
  // (ControlTree::FocusTakesEnter) and nowhere otherwise; Escape goes to the focused control.
  virtual LRESULT OnDefaultKey(WPARAM key, bool& handled);
  virtual int ResourceKind() const;
  virtual std::wstring ZipFileName() const;
  virtual int ResourceId() const;
  virtual LRESULT OnSysCommand(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  virtual LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  void Notify(Notification& msg) override;

  // Filters that see each message before the window's own handling, in the order added.
  void AddMessageFilter(IMessageFilter* filter);
  void RemoveMessageFilter(IMessageFilter* filter);
  // IMessageFilter: sees messages before the control tree; the base handles none.
  intptr_t MessageHandler(unsigned message, uintptr_t wParam, intptr_t lParam, bool& handled) override;
  // IBuilderCallback: the base creates no control for unknown element names.
  Control* CreateControl(const std::wstring& className) override;
  // IAccessibleAnnotator: names for controls without text and for the window; the base has none.
  std::wstring AccessibleName(const Control* control) const override;

  // Reads this window's documents and images from source instead of the place its resource kind
  // names; call before Create. For skin designer tools that show a skin from a folder
  // (FolderSkinSource); a shipped window reads its own resources.
  void UseSkinSource(std::unique_ptr<DocumentSource> source) { pluggedSkin_ = std::move(source); }
  // The module whose resources hold the skin (by default the one holding this code); call
  // before Create.
  void SetResourceModule(HMODULE module) { resourceModule_ = module; }
  HMODULE ResourceModule() const;
  // The folder of the file resource kinds, ending in "\\"; by default the resource module's folder
  // followed by SkinFolder(). Call before Create.
  void SetResourcePath(const std::wstring& path) { resourcePath_ = path; }
  std::wstring ResourcePath() const;
  // For tests and demonstrations: see ControlTree::ForceAppearance.
  void ForceAppearance(const Appearance* appearance) { tree_.ForceAppearance(appearance); }

  // How many times the window painted (for measuring idle behaviour).
  int PaintCount() const { return host_.PaintCount(); }
  WindowHost& Host() { return host_; }

 protected:
  bool PreTranslate(const MSG& msg) override;
  LRESULT OnCreate();

  ControlTree tree_;

 private:
  WindowHost host_;
  SkinSource skin_;
  std::unique_ptr<DocumentSource> pluggedSkin_;
  HMODULE resourceModule_ = nullptr;
  std::wstring resourcePath_;
  std::vector<IMessageFilter*> filters_;
};

}  // namespace kit
