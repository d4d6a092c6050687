// The previewer: the wizard from a skin folder, rebuilt when its files change.
#include "previewer.h"

#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "contact_sheet.h"
#include "dialoglib/core/uninstall_controls.h"
#include "kit/core/scale.h"
#include "kit/core/ui/control_tree.h"
#include "kit/core/ui/layout_builder.h"
#include "kit/core/utf8.h"
#include "kit/win/dpi_awareness.h"
#include "preview_window.h"
#include "skin_check_run.h"
#include "stale_banner.h"
#include "wizard_driver.h"

namespace skin_preview {
namespace {

constexpr wchar_t kHostClass[] = L"skin_preview_host";
constexpr wchar_t kPreviewInstallPath[] = L"C:\\Program Files\\Tessaly";
// The simulated host reports progress in steps, and the wizard glides between them.
constexpr UINT kProgressIntervalMs = 400;
constexpr int kProgressStep = 4;
constexpr UINT_PTR kWatchTimer = 1;
constexpr UINT_PTR kProgressTimer = 2;
constexpr UINT kMsgStartProgress = WM_APP + 1;
// How long a --shot waits for the window to settle after it is shown (its first paint, the
// page switch, the rescale), at most.
constexpr DWORD kShotSettleMs = 300;

// The simulated host's callbacks are plain functions: they reach the previewer through its
// message-only window, found by class.
void PostToHost(UINT message) {
  if (HWND host = ::FindWindowExW(HWND_MESSAGE, nullptr, kHostClass, nullptr)) ::PostMessageW(host, message, 0, 0);
}
void OnCancel() {}
void OnStartInstall(const wchar_t*, int32_t) { PostToHost(kMsgStartProgress); }
void OnStartUpdate() { PostToHost(kMsgStartProgress); }
void OnStartUninstall(int32_t) { PostToHost(kMsgStartProgress); }
void OnFinish(bool) {}

// The uninstall dialog's pages, from the skin's second root, with the uninstall dialog's code.
bool IsUninstallPage(Page page) {
  return page == Page::kUninstall || page == Page::kUninstalling || page == Page::kUninstalled;
}
// The uninstalling page as a designer sees it first: the bar and the percentage part way.
constexpr int32_t kUninstallingShown = 42;
// The bars of the sheet, half way.
constexpr int32_t kSheetProgress = 50;

const dialoglib::FlowTable* FlowOf(Page page) {
  if (IsUninstallPage(page)) return &dialoglib::kUninstallFlow;
  return page == Page::kUpdate ? &dialoglib::kUpdateFlow : &dialoglib::kInstallFlow;
}

void PrintReport(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

// Whether the root layout of the page's window builds a control, as creating the window needs:
// for a skin that builds none the kit shows its failure box and ends the process, which is the
// wizard's part but no preview.
bool RootBuilds(skin_tools::SkinFiles& skin, Page page) {
  const wchar_t* rootFile = IsUninstallPage(page) ? dialoglib::uninstall_controls::kRootLayout : L"install.xml";
  kit::ControlTree tree;
  tree.SetImageSource(&skin);
  kit::LayoutBuilder builder;
  kit::Control* root = builder.Create(rootFile, skin, nullptr, &tree);
  if (root == nullptr) return false;
  tree.AttachRoot(root);
  return true;
}

class Previewer {
 public:
  explicit Previewer(const PreviewOptions& options) : options_(options) {}

  int Run() {
    if (!CreateHostWindow()) return 1;
    // Errors or not, the first picture is whatever the wizard would show; only a skin that
    // cannot be read or builds no window has none.
    const bool shown = Check() != kUnreadable && Show(options_.page, 0);
    if (!options_.shotFile.empty()) return shown ? Shot() : 1;
    if (!options_.sheetFile.empty()) return shown ? Sheet() : 1;
    if (!shown) PrintReport("skin_preview: waiting for the skin to be fixed\n");
    signature_ = skin_tools::SkinSignature(options_.path);
    ::SetTimer(host_, kWatchTimer, kWatchIntervalMs, nullptr);
    const int code = kit::NativeWindow::MessageLoop();
    ::DestroyWindow(host_);
    return code;
  }

 private:
  static LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
      ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Previewer*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self != nullptr) {
      if (message == WM_TIMER && wParam == kWatchTimer) {
        self->Watch();
        return 0;
      }
      if (message == WM_TIMER && wParam == kProgressTimer) {
        self->ReportProgress();
        return 0;
      }
      if (message == kMsgStartProgress) {
        self->StartProgress();
        return 0;
      }
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
  }

  bool CreateHostWindow() {
    WNDCLASSW cls{};
    cls.lpfnWndProc = HostProc;
    cls.hInstance = ::GetModuleHandleW(nullptr);
    cls.lpszClassName = kHostClass;
    ::RegisterClassW(&cls);
    host_ = ::CreateWindowExW(0, kHostClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, cls.hInstance, this);
    return host_ != nullptr;
  }

  // Runs the checker and prints its findings; the checker's exit status (kClean, kErrors,
  // kUnreadable). Known findings are counted in the summary only: the console shows what needs work.
  static constexpr int kClean = 0, kErrors = 1, kUnreadable = 2;
  int Check() {
    skin_tools::CheckOptions options;
    options.knownFile = options_.knownFile;
    skin_tools::CheckReport report = skin_tools::CheckPaths({options_.path}, options);
    if (report.exitCode == kUnreadable) {
      PrintReport(report.text);
      firstError_ = report.text.substr(0, report.text.find('\n'));
      return kUnreadable;
    }
    std::string text;
    firstError_.clear();
    for (const skin_tools::Finding& finding : report.findings) {
      if (finding.severity != skin_tools::Severity::kKnown) text += skin_tools::FormatFinding(finding) + "\n";
      if (finding.severity == skin_tools::Severity::kError && firstError_.empty()) {
        firstError_ = skin_tools::FormatFinding(finding);
      }
    }
    PrintReport(text + skin_tools::FormatSummary(report.findings) + "\n");
    return report.exitCode;
  }

  dialoglib::DialogSettings Settings(const dialoglib::FlowTable* flow) const {
    dialoglib::DialogSettings settings;
    settings.flow = flow;
    settings.startUninstallCallback = OnStartUninstall;
    settings.cancelCallback = OnCancel;
    settings.startInstallCallback = OnStartInstall;
    settings.finishCallback = OnFinish;
    settings.startUpdateCallback = OnStartUpdate;
    settings.installPath = kPreviewInstallPath;
    settings.options = 1;
    settings.showFinishPage = true;
    settings.neededBytes = 1374000;
    return settings;
  }

  // Builds the wizard from the skin as it is now and brings it to page (with the bar at
  // progress); false when the skin cannot be opened.
  bool Show(Page page, int32_t progress) {
    std::string error;
    std::unique_ptr<skin_tools::SkinFiles> skin = skin_tools::SkinFiles::Open(options_.path, error);
    if (!skin) {
      PrintReport(kit::WideToUtf8(options_.path) + ": error: cannot read the skin: " + error + "\n");
      return false;
    }
    if (!RootBuilds(*skin, page)) {
      PrintReport("skin_preview: the skin builds no window: the wizard would show \"加载资源文件失败\"\n");
      return false;
    }
    auto* window = new PreviewWindow(Settings(FlowOf(page)), std::move(skin));
    HRESULT failure = S_OK;
    HWND hwnd = dialoglib::CreateDialogWindow(window, failure);
    if (hwnd == nullptr) {
      PrintReport("skin_preview: error: the window could not be created (" + std::to_string(failure) + ")\n");
      return false;
    }
    window_ = window;
    if (options_.dark) {
      const kit::Appearance dark = kit::Appearance::Dark();
      window->ForceAppearance(&dark);
    }
    ApplyScale(hwnd, scalePercent_);
    if (hasPlace_) {
      ::SetWindowPos(hwnd, nullptr, place_.x, place_.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
      window->CenterWindow();
    }
    window->ShowWindow(SW_SHOWNORMAL);
    switch (page) {
      case Page::kOptions:
        window->ClickControl(dialoglib::controls::kShowMoreButton.name);
        break;
      case Page::kInstalling:
      case Page::kFinish:
        window->ClickControl(dialoglib::controls::kInstallButton.name);
        break;
      case Page::kUninstalling:
      case Page::kUninstalled:
        window->ClickControl(dialoglib::kUninstallSkin.startButton);
        if (progress == 0) progress = page == Page::kUninstalling ? kUninstallingShown : 100;
        break;
      default:
        break;
    }
    if (progress > 0) window->ReportPosition(progress);
    if (page == Page::kFinish) window->ReportPosition(100);
    // The update dialog keeps the skin's tip ("正在安装") until its first tick: a picture of it
    // waits for its own words.
    if (page == Page::kUpdate && (!options_.shotFile.empty() || !options_.sheetFile.empty())) {
      wizard_driver::Pause(dialoglib::kTipIntervalMs + kShotSettleMs);
    }
    return true;
  }

  // The wizard's pages follow the display scale of its window; here the scale is the one asked
  // for, whatever the display's: the window hears of it as of a move to a monitor at that DPI.
  void ApplyScale(HWND hwnd, int percent) {
    const int dpi = percent * 96 / 100;
    const kit::Scale current(kit::WindowDpi(hwnd));
    if (dpi == kit::WindowDpi(hwnd)) return;
    RECT client, frame;
    ::GetClientRect(hwnd, &client);
    ::GetWindowRect(hwnd, &frame);
    const kit::Size design{current.ToDesign(client.right), current.ToDesign(client.bottom)};
    const kit::Size pixels = kit::Scale(dpi).Sizes(design);
    RECT suggested{frame.left, frame.top, frame.left + pixels.cx, frame.top + pixels.cy};
    ::SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  }

  // The page the wizard shows now, to come back to after a rebuild.
  Page CurrentPage() const {
    const dialoglib::WizardFlow& flow = window_->Flow();
    if (flow.Table().kind == dialoglib::FlowKind::kUninstall) {
      return flow.Page() == dialoglib::WizardPage::kConfiguration ? Page::kUninstall
             : flow.Page() == dialoglib::WizardPage::kProgress    ? Page::kUninstalling
                                                                  : Page::kUninstalled;
    }
    if (flow.UpdateMode()) return flow.Page() == dialoglib::WizardPage::kFinish ? Page::kFinish : Page::kUpdate;
    switch (flow.Page()) {
      case dialoglib::WizardPage::kProgress:
        return Page::kInstalling;
      case dialoglib::WizardPage::kFinish:
        return Page::kFinish;
      default:
        return window_->OptionsShown() ? Page::kOptions : Page::kConfig;
    }
  }

  void Watch() {
    const std::string now = skin_tools::SkinSignature(options_.path);
    if (now == signature_) return;
    signature_ = now;
    const DWORD started = ::GetTickCount();
    PrintReport("skin_preview: the skin changed\n");
    const int status = Check();
    const bool showing = window_ != nullptr;
    // An edit with errors leaves the last good picture; with none yet, it shows what it can.
    if (status == kUnreadable || (status == kErrors && showing)) {
      PrintReport(showing ? "skin_preview: keeping the last good picture\n"
                          : "skin_preview: waiting for the skin to be fixed\n");
      if (Alive()) banner_.Show(window_->Hwnd(), L"Out of date, the last good picture: " + kit::Utf8ToWide(firstError_));
      return;
    }
    banner_.Hide();
    const DWORD checked = ::GetTickCount();
    Page page = options_.page;
    int32_t progress = 0;
    PreviewWindow* old = Alive() ? window_ : nullptr;
    if (old != nullptr) {
      page = CurrentPage();
      progress = old->Flow().ProgressPosition();
      RECT frame;
      ::GetWindowRect(old->Hwnd(), &frame);
      place_ = POINT{frame.left, frame.top};
      hasPlace_ = true;
      ::KillTimer(host_, kProgressTimer);
    }
    // The new window is shown and painted before the old one goes: destroying a window takes
    // Wine a while, and the picture should change at once.
    const bool shown = Show(page, progress);
    if (shown) ::UpdateWindow(window_->Hwnd());
    const DWORD painted = ::GetTickCount();
    if (old != nullptr) {
      HWND keep = shown ? window_->Hwnd() : old->Hwnd();
      PreviewWindow* kept = shown ? window_ : old;
      if (shown) ::DestroyWindow(old->Hwnd());
      // The wizard is one window per process: the old object's end cleared what names it.
      DropQuit();
      dialoglib::g_runningDialog.SetWindow(kept);
      dialoglib::g_runningDialog.SetHandle(keep);
      window_ = kept;
    }
    if (!shown) return;
    if (progressTarget_ > progress && page != Page::kFinish && page != Page::kUninstalled) StartProgress();
    PrintReport("skin_preview: checked in " + std::to_string(checked - started) + " ms, shown in " +
                std::to_string(painted - checked) + " ms\n");
  }

  bool Alive() const { return window_ != nullptr && dialoglib::g_runningDialog.Window() == window_; }

  // A window object posts a quit message when it goes; a rebuild is not the end of the preview.
  static void DropQuit() {
    MSG msg;
    ::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  }

  void StartProgress() {
    ::SetTimer(host_, kProgressTimer, kProgressIntervalMs, nullptr);
  }

  void ReportProgress() {
    if (!Alive()) return;
    progressTarget_ = std::min(100, std::max(progressTarget_, window_->Flow().ProgressPosition()) + kProgressStep);
    ::PostMessageW(window_->Hwnd(), dialoglib::WM_PROGRESS_TARGET, static_cast<WPARAM>(progressTarget_), 0);
    if (progressTarget_ >= 100) ::KillTimer(host_, kProgressTimer);
  }

  int Shot() {
    wizard_driver::Picture picture;
    const bool saved = Capture(&picture) && wizard_driver::SavePng(picture, options_.shotFile);
    if (!saved) PrintReport("skin_preview: error: cannot save " + kit::WideToUtf8(options_.shotFile) + "\n");
    return saved ? 0 : 1;
  }

  // Takes the picture of the window shown and closes it.
  bool Capture(wizard_driver::Picture* picture) {
    HWND hwnd = window_->Hwnd();
    // The picture is taken from the screen: centred again, as the wizard centres itself, since
    // a page may have grown the window (the options panel) past the screen's bottom edge.
    window_->CenterWindow();
    ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    wizard_driver::Pause(kShotSettleMs);
    const bool captured = wizard_driver::CaptureClient(hwnd, picture);
    ::DestroyWindow(hwnd);
    DropQuit();
    window_ = nullptr;
    return captured;
  }

  // Every page at 100 and 200 %, then the interactive states at 100 %, in one labelled picture.
  int Sheet() {
    wizard_driver::Picture picture;
    if (!Capture(&picture)) return 1;  // the window Run showed: taken again below, in order
    ContactSheet sheet;
    struct Shown {
      const wchar_t* caption;
      Page page;
      int32_t progress;
    };
    static const Shown kPages[] = {
        {L"config", Page::kConfig, 0},          {L"options", Page::kOptions, 0},
        {L"installing 50 %", Page::kInstalling, kSheetProgress}, {L"finish", Page::kFinish, 0},
        {L"update 50 %", Page::kUpdate, kSheetProgress},         {L"uninstall", Page::kUninstall, 0},
        {L"uninstalling 50 %", Page::kUninstalling, kSheetProgress}, {L"uninstalled", Page::kUninstalled, 0}};
    int row = 0;
    for (int percent : {100, 200}) {
      scalePercent_ = percent;
      for (const Shown& shown : kPages) {
        if (!Show(shown.page, shown.progress) || !Capture(&picture)) return SheetFailed(shown.caption);
        sheet.Add(row, std::wstring(shown.caption) + L" · " + std::to_wstring(percent) + L" %", std::move(picture));
      }
      ++row;
    }
    scalePercent_ = 100;
    using Look = PreviewWindow::Look;
    const wchar_t* install = dialoglib::controls::kInstallButton.name;
    const wchar_t* agreement = dialoglib::controls::kAgreementBox.name;
    const struct {
      const wchar_t* caption;
      const wchar_t* const* control;
      Look look;
    } kStates[] = {{L"hover: btn_install", &install, Look::kHot},
                   {L"pressed: btn_install", &install, Look::kPressed},
                   {L"focus: checkbox_agreement", &agreement, Look::kFocused},
                   {L"disabled: btn_install (terms unticked)", &agreement, Look::kClicked}};
    for (const auto& state : kStates) {
      if (!Show(Page::kConfig, 0) || !window_->ShowLook(*state.control, state.look)) return SheetFailed(state.caption);
      if (!Capture(&picture)) return SheetFailed(state.caption);
      sheet.Add(row, state.caption, std::move(picture));
    }
    if (!sheet.Save(options_.sheetFile)) {
      PrintReport("skin_preview: error: cannot save " + kit::WideToUtf8(options_.sheetFile) + "\n");
      return 1;
    }
    return 0;
  }

  int SheetFailed(const wchar_t* what) {
    PrintReport("skin_preview: error: the sheet could not show " + kit::WideToUtf8(what) + "\n");
    return 1;
  }

  PreviewOptions options_;
  int scalePercent_ = options_.scalePercent;  // the scale windows are shown at
  HWND host_ = nullptr;
  PreviewWindow* window_ = nullptr;
  std::string signature_;
  POINT place_{};
  bool hasPlace_ = false;
  int progressTarget_ = 0;
  std::string firstError_;  // of the latest check, as its line reads
  StaleBanner banner_;      // over the window while the latest save has errors
};

}  // namespace

bool ParsePreviewArguments(int argc, wchar_t** argv, PreviewOptions& options, std::string& error) {
  static const struct {
    const wchar_t* name;
    Page page;
  } kPages[] = {{L"config", Page::kConfig},
                {L"options", Page::kOptions},
                {L"installing", Page::kInstalling},
                {L"finish", Page::kFinish},
                {L"update", Page::kUpdate},
                {L"uninstall", Page::kUninstall},
                {L"uninstalling", Page::kUninstalling},
                {L"uninstalled", Page::kUninstalled}};
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == L"--help" || arg == L"-h") {
      options.help = true;
      return true;
    } else if (arg == L"--page" && hasValue) {
      const std::wstring value = argv[++i];
      bool known = false;
      for (const auto& p : kPages) {
        if (value == p.name) {
          options.page = p.page;
          known = true;
        }
      }
      if (!known) {
        error = "unknown page " + kit::WideToUtf8(value);
        return false;
      }
    } else if (arg == L"--scale" && hasValue) {
      const std::wstring value = argv[++i];
      options.scalePercent = 0;
      for (const wchar_t* percent : {L"100", L"125", L"150", L"175", L"200"}) {
        if (value == percent) options.scalePercent = _wtoi(percent);
      }
      if (options.scalePercent == 0) {
        error = "scale must be 100, 125, 150, 175 or 200";
        return false;
      }
    } else if (arg == L"--dark") {
      options.dark = true;
    } else if (arg == L"--shot" && hasValue) {
      options.shotFile = argv[++i];
    } else if (arg == L"--sheet" && hasValue) {
      options.sheetFile = argv[++i];
    } else if (arg == L"--known" && hasValue) {
      options.knownFile = argv[++i];
    } else if (arg.rfind(L"--", 0) == 0 || !options.path.empty()) {
      error = "unexpected argument " + kit::WideToUtf8(arg);
      return false;
    } else {
      options.path = arg;
    }
  }
  if (options.path.empty()) {
    error = "no skin folder or package given";
    return false;
  }
  return true;
}

int RunPreviewer(const PreviewOptions& options) {
  if (FAILED(::CoInitialize(nullptr))) return 1;
  kit::ThreadDpiAwarenessScope dpiAwareness;
  return Previewer(options).Run();
}

}  // namespace skin_preview
