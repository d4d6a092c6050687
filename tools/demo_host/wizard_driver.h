#pragma once
// Drives a running Tessaly wizard from another thread of the same process, the way a person
// would: clicks and keys at the skin's coordinates, answers to its message boxes, and pictures
// of its window. Used by the demo host's walk-through and by the end-to-end tests.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wizard_driver {

// Client coordinates (centres) of the controls the walk-throughs use, from the skin's layout at
// 100 %. On a scaled display the wizard is larger by its scale: Click and the probes below take
// these coordinates and scale them to the window (see Scaled).
constexpr POINT kCloseButton{566, 13};
constexpr POINT kInstallButton{291, 261};
constexpr POINT kAgreementBox{22, 348};
constexpr POINT kTermsLink{160, 348};
constexpr POINT kShowMoreButton{523, 348};  // also the hide button, which takes its place
constexpr POINT kPathBox{296, 405};         // window opened to 582 x 462
constexpr POINT kSelectDirButton{526, 405};
constexpr POINT kTaskbarBox{37, 441};
constexpr POINT kStartBrowserBox{312, 441};
constexpr POINT kFinishButton{291, 276};
constexpr POINT kLogo{291, 135};  // a plain control: clicking it only takes the focus
constexpr POINT kLogoDisc{240, 135};  // blue in the logo's disc
// The uninstall dialog (312 x 422 at 100 %): the confirm page's box and buttons, the done
// page's button, the close button of its title strip.
constexpr POINT kUninstallCloseButton{296, 13};
constexpr POINT kDeleteUserDataBox{100, 272};
constexpr POINT kUninstallButton{109, 370};
constexpr POINT kCancelUninstallButton{202, 370};
constexpr POINT kUninstalledButton{155, 371};
constexpr POINT kUninstallLogoDisc{105, 125};
// A row of pixels through the middle of the progress track, x from 26 to 555.
constexpr int kProgressTrackY = 313;
constexpr int kProgressTrackLeft = 26;
constexpr int kProgressTrackWidth = 530;

// A path of the Linux side (a source folder the build names) as a Wine program opens it: on Wine's
// Z: drive, which maps the root of the file system.
std::wstring UnixPathUnderWine(const std::string& path);

// Waits ms while handling the calling thread's messages. Under Wine a thread that has posted to
// the wizard is sent messages when the wizard is destroyed; one that merely sleeps would stall
// the wizard's DestroyWindow until it pumps or exits.
void Pause(DWORD ms);
// Polls cond every pollMs (pausing as above) until it holds or timeoutMs pass; returns its last answer.
bool WaitUntil(const std::function<bool()>& cond, DWORD timeoutMs, DWORD pollMs = 20);

HWND FindWizard();                      // the visible wizard window, or null
HWND WaitForWizard(DWORD timeoutMs);

// Makes the calling thread per-monitor DPI aware (where the system can), so that it sees the
// wizard, which is always per-monitor aware, in the display's pixels: sizes, pictures and the
// points it posts are then the wizard's own. A thread that is not aware gets sizes scaled back
// to 96 DPI from a scaled wizard.
void UseDisplayPixels();

// The wizard's display scale in DPI, read from its client width (582 at 96 DPI; 312 for the
// uninstall dialog, the one taller than wide).
int WizardDpi(HWND wizard);
int PictureDpi(int width, int designWidth = 582);
// A point of the 100 % layout in the client pixels of a wizard at dpi: each coordinate
// rounded as the kit rounds edges (halves up); the centre of the pixel at that edge.
POINT Scaled(POINT at, int dpi);
int Scaled(int value, int dpi);

// Posted input at a point of the 100 % layout, scaled to the wizard: move, left down, left up.
void Click(HWND wizard, POINT at);
// Posted press on a control and release off it: the control takes the focus without acting.
void FocusWithoutClick(HWND wizard, POINT at);
// Posted key down and up (no modifiers).
void PressKey(HWND wizard, UINT virtualKey);
// Posted characters, each followed by a key release, as typing into the focused control does.
void TypeText(HWND wizard, const std::wstring& text);

// A "#32770" dialog box owned by owner (null finds unowned ones of the given thread).
HWND FindDialogBox(HWND owner, DWORD threadId = 0);
HWND WaitForDialogBox(HWND owner, DWORD timeoutMs, DWORD threadId = 0);
std::wstring MessageBoxText(HWND box);  // the static text, id 0xFFFF
void PressDialogButton(HWND box, int id);  // IDOK, IDYES, IDNO, IDCANCEL

SIZE ClientSize(HWND hwnd);
RECT WindowRect(HWND hwnd);

// The window's client area as 0x00RRGGBB pixels, rows top to bottom.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
bool CaptureClient(HWND hwnd, Picture* picture);
bool SavePng(const Picture& picture, const std::wstring& path);

// Whether the window shows the product logo (drawn on every page once the skin is painted).
bool ShowsLogo(HWND wizard);

// Whether the finish page's green finish button is on screen.
bool ShowsFinishButton(HWND wizard);

// How many pixels of the progress track, from its left end, show the bar's colour, in pixels of
// the 100 % layout.
int ProgressBarFill(const Picture& picture);

}  // namespace wizard_driver
