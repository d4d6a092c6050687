/*
 * Shows the skin's uninstall layout for previewing. The constructor hands the skin source to the
 * base window and CreateHidden makes the window invisible. OnInitialize then selects the chosen
 * page and sets the progress bar and percent label to one fixed value. OnFinalMessage ends the
 * message loop unless Replaced was called first, then deletes the object, so instances must live
 * on the heap.
 */
#include "uninstall_preview_window.h"

#include "dialoglib/core/uninstall_controls.h"
#include "installer_window.h"

namespace skin_preview {
namespace {

namespace names = dialoglib::uninstall_controls;

// A progress value that shows both the bar and the track.
constexpr int kShownProgress = 42;

}  // namespace

UninstallPreviewWindow::UninstallPreviewWindow(int page, std::unique_ptr<skin_tools::SkinFiles> skin)
    : page_(page) {
  UseSkinSource(std::move(skin));
}

HWND UninstallPreviewWindow::CreateHidden() {
  // The wizard's own window style, created hidden as the wizard is.
  return Create(nullptr, L"Tessaly", dialoglib::kDialogWindowStyle & ~WS_VISIBLE, 0, 0, 0, 0, 0);
}

const wchar_t* UninstallPreviewWindow::WindowClassName() const { return L"skin_preview_uninstall"; }

std::wstring UninstallPreviewWindow::SkinFile() const { return names::kRootLayout; }

void UninstallPreviewWindow::OnInitialize() {
  // Each control lookup is checked, so a skin that lacks the tab, bar or label is skipped rather
  // than failing.
  if (auto* tab = dynamic_cast<kit::TabLayout*>(tree_.FindControl(names::kPageTab.name))) tab->SelectPage(page_, false);
  if (auto* bar = dynamic_cast<kit::Progress*>(tree_.FindControl(names::kProgressBar.name))) {
    bar->SetValue(kShownProgress);
  }
  if (kit::Control* percent = tree_.FindControl(names::kProgressPercent.name)) {
    percent->SetText(std::to_wstring(kShownProgress) + L"%");
  }
}

void UninstallPreviewWindow::OnFinalMessage(HWND hwnd) {
  SkinWindow::OnFinalMessage(hwnd);
  if (!replaced_) ::PostQuitMessage(0);
  // Must come last: nothing may touch members after this.
  delete this;
}

}  // namespace skin_preview
