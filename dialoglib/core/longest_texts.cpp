// The dialogs' run-time texts at their longest.
#include "dialoglib/core/longest_texts.h"

#include "dialoglib/core/install_path.h"
#include "dialoglib/core/uninstall_controls.h"
#include "dialoglib/core/wizard_controls.h"
#include "dialoglib/core/wizard_texts.h"

namespace dialoglib {
namespace {

// Sizes just below each unit's next step ("1023.99KB" ... "1023.99PB"): which of them is widest
// depends on the font, so all are measured.
std::vector<int64_t> WidestSizes() {
  std::vector<int64_t> sizes;
  // unit steps through 1, 2^10 ... 2^50, six sizes; subtracting unit / 100 keeps each just below
  // the rounding to 1024.00, so for KB 1048576 - 10 - 1 = 1048565 reads 1023.99KB. The last
  // product, 2^60, still fits in int64_t.
  for (int64_t unit = 1; unit <= (int64_t{1} << 50); unit <<= 10) sizes.push_back(unit * 1024 - unit / 100 - 1);
  return sizes;
}

}  // namespace

std::wstring LongestInstallPath() {
  std::wstring path = L"C:\\Program Files\\Tessaly\\";
  while (path.size() < kMaxInstallPathLength) path += L"Application\\";
  // The last "Application\" appended usually overshoots; cutting back leaves exactly
  // kMaxInstallPathLength characters, possibly ending mid-word.
  path.resize(kMaxInstallPathLength);
  return path;
}

const std::vector<RuntimeText>& LongestRuntimeTexts() {
  // Built once, on the first call.
  static const std::vector<RuntimeText> kTexts = [] {
    // The invalid-path text is measured as one more candidate for the available-space label.
    std::vector<std::wstring> need, available = {kInvalidSpaceText};
    for (int64_t size : WidestSizes()) {
      need.push_back(NeedSpaceText(size));
      // Each size is paired with two drive letters of wide glyphs.
      for (wchar_t drive : {L'M', L'W'}) available.push_back(AvailableSpaceText(drive, size));
    }
    const wchar_t* uninstallRoot = uninstall_controls::kRootLayout;
    return std::vector<RuntimeText>{
        {L"install.xml", controls::kNeedSpaceLabel.name, need},
        {L"install.xml", controls::kAvailableSpaceLabel.name, available},
        {L"install.xml", controls::kProgressTip.name, {TipText(false, 3), TipText(true, 3)}},
        {L"install.xml", controls::kPathBox.name, {LongestInstallPath()}},
        {uninstallRoot, uninstall_controls::kProgressTip.name, {TipText(kUninstallTipWords, 3)}},
        {uninstallRoot, uninstall_controls::kProgressPercent.name, {PercentText(100)}},
    };
  }();
  return kTexts;
}

}  // namespace dialoglib
