#pragma once
// The window's taskbar button through the shell's ITaskbarList3 (made when the shell says the
// button exists), FlashWindowEx and the foreground window: the calls TaskbarProgress decides.
#include <windows.h>
#include <shobjidl.h>

#include "dialoglib/core/taskbar_progress.h"

namespace dialoglib {

class TaskbarButton : public TaskbarButtonCalls {
 public:
  TaskbarButton() = default;
  ~TaskbarButton() override { Disconnect(); }
  TaskbarButton(const TaskbarButton&) = delete;
  TaskbarButton& operator=(const TaskbarButton&) = delete;

  // The window whose button this is. An elevated window (installers run so) hears the shell's
  // message only when it lets it through: Explorer runs with fewer rights.
  void Attach(HWND hwnd);
  // The registered message with which the shell says the button was made.
  UINT CreatedMessage() const { return createdMessage_; }
  // The window is going: the interface is let go on the window's thread.
  void Disconnect();

  bool Connect() override;
  void ShowProgress(int32_t percent) override;
  void ShowNoProgress() override;
  void Flash() override;
  bool WindowInFront() override;

 private:
  HWND hwnd_ = nullptr;
  UINT createdMessage_ = 0;
  ITaskbarList3* list_ = nullptr;
};

// The window's icons, big and small, from the module's icon 1 at the sizes the window's DPI asks
// for (the icon file holds each size drawn for itself); the ones set before are destroyed.
class WindowIcons {
 public:
  ~WindowIcons() { Release(); }
  void Set(HWND hwnd, HMODULE module);

 private:
  void Release();
  HICON big_ = nullptr;
  HICON small_ = nullptr;
};

}  // namespace dialoglib
