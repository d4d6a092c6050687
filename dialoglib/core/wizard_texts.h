#pragma once
// The wizard's user-facing texts and the small decisions behind them that need no window.
#include <cstdint>
#include <functional>
#include <string>

namespace dialoglib {

extern const wchar_t kProductName[];          // caption of every message box
extern const wchar_t kAgreementUrl[];         // the terms of service
extern const wchar_t kInvalidPathMessage[];
extern const wchar_t kBrowseFolderTitle[];
extern const wchar_t kInvalidSpaceText[];     // available-space label for a refused path or an unmeasured drive
extern const wchar_t kLowSpaceQuestion[];

std::wstring CancelQuestionText();            // "您确定要取消安装 Tessaly 吗？"
std::wstring BrowserRunningQuestionText();    // "Tessaly 正在运行！\n是否关闭并继续安装？"

// InstallOptions bits as the host sees them: 1 always, 2 taskbar shortcut, 4 start the browser.
enum InstallOptionBits : int32_t { kOptionAlways = 1, kOptionTaskbarShortcut = 2, kOptionStartBrowser = 4 };
int32_t MakeInstallOptions(bool taskbarShortcut, bool startBrowser);

// UninstallOptions bits as the host sees them: 1 the browsing data goes too.
enum UninstallOptionBits : int32_t { kUninstallDeleteUserData = 1 };

// The tip's words under each dialog's progress bar.
extern const wchar_t kInstallTipWords[];    // "正在安装"
extern const wchar_t kUpdateTipWords[];     // "正在升级"
extern const wchar_t kUninstallTipWords[];  // "正在卸载"
// What the finish page's button is read with: "安装完成", in update mode "升级完成".
std::wstring FinishedWords(bool updateMode);
// The tip under the progress bar: its words followed by dots × " .".
std::wstring TipText(const wchar_t* words, int dots);
std::wstring TipText(bool updateMode, int dots);
// A progress value as the percentage beside a bar shows it, "42%", within 0 and 100.
std::wstring PercentText(int32_t value);
// The next dot count of the tip cycle 1, 2, 3, 0, 1, ...
int NextTipDotCount(int dots);

// "所需空间：<size>，"
std::wstring NeedSpaceText(int64_t neededBytes);
// "可用空间（<LETTER>盘）：<size>"; a lower-case ASCII letter is shown upper-cased.
std::wstring AvailableSpaceText(wchar_t driveLetter, int64_t freeBytes);
// Free bytes as the signed count the label shows: 2^63 and above become 2^63 - 1.
int64_t ClampFreeBytes(uint64_t freeBytes);

// Asks for the free bytes available to the user on a drive given as exactly "X:"; false when the
// drive cannot be measured.
using FreeSpaceQuery = std::function<bool(const std::wstring& drive, uint64_t* freeBytes)>;
// The available-space label for the path box's text as typed: measured when it starts with a
// drive letter and a colon and the query succeeds, the invalid text otherwise.
std::wstring AvailableSpaceLabel(const std::wstring& pathText, const FreeSpaceQuery& query);

}  // namespace dialoglib
