// The wizard's user-facing texts and the small decisions behind them.
#include "dialoglib/core/wizard_texts.h"

#include <limits>

#include "dialoglib/core/byte_size.h"
#include "dialoglib/core/install_path.h"

namespace dialoglib {

const wchar_t kProductName[] = L"Tessaly";
// The vendor's terms page, over https: the same page as the plain-http link, without letting
// anyone on the way swap what the user agrees to.
const wchar_t kAgreementUrl[] = L"https://www.tessaly.com/agreement.html";
const wchar_t kInvalidPathMessage[] = L"请输入有效的安装路径！";
const wchar_t kBrowseFolderTitle[] = L"请选择安装目录";
const wchar_t kInvalidSpaceText[] = L"可用空间：无效路径或磁盘不可用";
const wchar_t kLowSpaceQuestion[] = L"磁盘空间不足，仍要继续安装吗？";

std::wstring CancelQuestionText() {
  return std::wstring(L"您确定要取消安装 ") + kProductName + L" 吗？";
}

std::wstring BrowserRunningQuestionText() {
  return std::wstring(kProductName) + L" 正在运行！\n是否关闭并继续安装？";
}

// Bit 1 is always set, so the result is 1, 3, 5 or 7; for example, a taskbar shortcut without
// starting the browser gives 1 | 2 = 3.
int32_t MakeInstallOptions(bool taskbarShortcut, bool startBrowser) {
  int32_t options = kOptionAlways;
  if (taskbarShortcut) options |= kOptionTaskbarShortcut;
  if (startBrowser) options |= kOptionStartBrowser;
  return options;
}

const wchar_t kInstallTipWords[] = L"正在安装";
const wchar_t kUpdateTipWords[] = L"正在升级";
const wchar_t kUninstallTipWords[] = L"正在卸载";

// A dot count of zero or below leaves the words alone, and 2 appends " . ." to them.
std::wstring TipText(const wchar_t* words, int dots) {
  std::wstring text = words;
  for (int i = 0; i < dots; ++i) text += L" .";
  return text;
}

std::wstring TipText(bool updateMode, int dots) { return TipText(updateMode ? kUpdateTipWords : kInstallTipWords, dots); }

std::wstring FinishedWords(bool updateMode) { return updateMode ? L"升级完成" : L"安装完成"; }

// Out-of-range values are clamped before formatting, so -5 gives "0%" and 150 gives "100%".
std::wstring PercentText(int32_t value) { return std::to_wstring(value < 0 ? 0 : value > 100 ? 100 : value) + L"%"; }

// For counts 0 to 3 the result stays in 0 to 3, and 3 wraps to 0.
int NextTipDotCount(int dots) { return (dots + 1) % 4; }

std::wstring NeedSpaceText(int64_t neededBytes) {
  return L"所需空间：" + FormatByteSize(neededBytes) + L"，";
}

std::wstring AvailableSpaceText(wchar_t driveLetter, int64_t freeBytes) {
  // Only ASCII a to z is shifted by 0x20, so 'c' (0x63) becomes 'C' (0x43); every other character
  // is kept as given.
  if (driveLetter >= L'a' && driveLetter <= L'z') driveLetter = static_cast<wchar_t>(driveLetter - 0x20);
  return std::wstring(L"可用空间（") + driveLetter + L"盘）：" + FormatByteSize(freeBytes);
}

// A count above the int64_t maximum would turn negative if cast directly, so it is capped at that
// maximum first.
int64_t ClampFreeBytes(uint64_t freeBytes) {
  constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  return static_cast<int64_t>(freeBytes > kMax ? kMax : freeBytes);
}

std::wstring AvailableSpaceLabel(const std::wstring& pathText, const FreeSpaceQuery& query) {
  // substr keeps whatever there is of the first two characters, so a one-character or empty text
  // is passed as it is and IsDriveComponent decides on it.
  std::wstring drive = pathText.substr(0, 2);
  uint64_t freeBytes = 0;
  // The checks short-circuit: the query runs only for a drive component and a non-null query, and
  // a false answer gives the invalid text.
  if (IsDriveComponent(drive) && query && query(drive, &freeBytes)) {
    return AvailableSpaceText(drive[0], ClampFreeBytes(freeBytes));
  }
  return kInvalidSpaceText;
}

}  // namespace dialoglib
