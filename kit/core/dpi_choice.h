#pragma once
// Which DPI a window is drawn at, from what the system can tell. Windows 10 (1607 on) knows each
// window's DPI. Windows 8.1 knows each monitor's, which is the window's only in a process that
// declared itself per-monitor aware. Windows 7 and 8 know only the system DPI, which is also what
// a DPI-aware host draws at there (an unaware one is told 96 and stretched by the system).
namespace kit {

struct DpiReadings {
  int window = 0;                   // GetDpiForWindow; 0 where the system lacks it
  bool perMonitorProcess = false;   // the process declared per-monitor awareness (8.1 on)
  int monitor = 0;                  // GetDpiForMonitor of the window's monitor; 0 where missing
  int system = 0;                   // LOGPIXELSY of the screen; 0 where it cannot be read
};

// The window's own DPI where known; else its monitor's for a per-monitor-aware process; else the
// system's; else 96, the skin's own scale.
int ChooseWindowDpi(const DpiReadings& readings);

}  // namespace kit
