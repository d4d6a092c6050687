#pragma once
// The Windows half of the control tree: carries out its requests on a real window (invalidate,
// capture, resize kept on the monitor, rich-edit backends) and hands it the window's input as
// kit events (input_translation.h), its painting, hit tests, size limits and settings. What input
// does, the tree's InputState decides.
#include <windows.h>

#include <memory>
#include <optional>

#include "kit/core/ui/control_tree.h"
#include "kit/win/accessible_server.h"
#include "kit/win/dib.h"
#include "kit/win/font_cache.h"
#include "kit/win/text_metrics_gdi.h"

namespace kit {

// Timer ids at or above this belong to the toolkit (the rich-edit text services ask for them).
constexpr UINT_PTR kToolkitTimerBase = 0x5E00;

class WindowHost : public ControlTreeHost {
 public:
  explicit WindowHost(ControlTree& manager);
  ~WindowHost() override;

  // Binds to the window and wires the control tree to this host, its text metrics and the
  // window's display scale.
  void Attach(HWND hwnd);
  HWND Hwnd() const { return hwnd_; }

  // Handles what belongs to the control tree; false leaves the message to the caller.
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  // Paints the whole client area into the back buffer now (no window update); for measuring.
  void PaintToBackBuffer();
  const BackBuffer& Buffer() const { return buffer_; }
  // How many WM_PAINT messages painted something.
  int PaintCount() const { return paintCount_; }

  // ControlTreeHost
  void InvalidateRect(const Rect& rect) override;
  void CaptureMouse(bool capture) override;
  void ResizeClient(Size size) override;
  // The client area becomes size in design units, scaled for the window's display. A window that
  // grows stays inside its monitor's work area, moved up or left as little as needed.
  void ResizeClientDesign(Size size) { ResizeClient(manager_.GetScale().Sizes(size)); }
  std::unique_ptr<EditBackend> CreateEditBackend(EditBackendClient* client) override;
  uint32_t* ImagePixels(DecodedImage& image) override;
  bool RealizeFont(const FontDesc& font) override;
  // Tells assistive technology once the current message and what it posts have been handled.
  void ElementsChanged() override;
  // The value changes of control are heard only when announced (AnnounceAccessibleValues): for a
  // bar that moves faster than a reader speaks.
  void PaceAccessibleValue(const Control* control);
  // Tells assistive technology now what changed so far, the paced values included: for a value
  // that must be heard before the next change hides it (the last of a bar before its page goes).
  void AnnounceAccessibleValues();

 private:
  void Paint();
  // The canvas for the back buffer; above or below scale 1 it resizes images with a filter.
  void PaintInto(const Rect& dirty);
  void OnDpiChanged(int dpi, const RECT& suggested);
  // The window size whose client area has this size.
  Size WindowSizeFor(Size client) const;
  // Moves the window the least into the work area of the monitor it is on.
  void KeepOnMonitor();
  LRESULT HitTest(LPARAM lParam) const;
  // Input for the tree; false leaves the message to the caller.
  bool HandleInput(const InputEvent& input, LRESULT& result);
  void SetPointerShape();
  // Reads the keyboard-cue and high-contrast settings again (and the apps' colour mode when
  // colorModeChanged) and repaints what they change.
  void FollowSystemSettings(bool colorModeChanged);

  ControlTree& manager_;
  HWND hwnd_ = nullptr;
  FontCache fonts_;
  std::unique_ptr<GdiTextMetrics> metrics_;
  BackBuffer buffer_;
  ImageDibCache imageDibs_;
  ResampledDibCache resampledDibs_;
  bool trackingLeave_ = false;
  int paintCount_ = 0;
  std::optional<uint32_t> appsUseLightTheme_;  // as read at open and after each change of it
  std::unique_ptr<AccessibleServer> accessible_;
  UINT publishMessage_ = 0;
  bool publishPending_ = false;
};

}  // namespace kit
