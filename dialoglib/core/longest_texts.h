#pragma once
// The texts the dialogs write into the skin's controls while they run, at their longest, so that
// a skin checker can measure each box against what it will have to hold.
#include <string>
#include <vector>

namespace dialoglib {

struct RuntimeText {
  const wchar_t* rootLayout;  // the window's root layout ("install.xml", "uninstall.xml")
  const wchar_t* control;     // the bound control the dialog writes into
  // Candidates of realistic length: the widest of them, once measured, is what the box must hold.
  std::vector<std::wstring> samples;
};

// Every such text: the space labels with the largest sizes on a drive letter of wide glyphs, the
// tips with all their dots, the percentage at 100, and the longest install path accepted.
const std::vector<RuntimeText>& LongestRuntimeTexts();

// The longest install path the path box is given: kMaxInstallPathLength characters.
std::wstring LongestInstallPath();

}  // namespace dialoglib
