/*
 * Checks the wizard's texts and values: the question texts, the options value, the tip's dot
 * cycle, the need and available-space labels, and the clamping of free bytes. AvailableSpaceLabel
 * takes a FreeSpaceQuery, so the test answers from a map of drives and records each drive asked
 * for.
 */
#include "dialoglib/core/wizard_texts.h"

#include <gtest/gtest.h>

#include <map>

using namespace dialoglib;

TEST(WizardTexts, MessageTexts) {
  EXPECT_EQ(CancelQuestionText(), L"您确定要取消安装 Tessaly 吗？");
  EXPECT_EQ(BrowserRunningQuestionText(), L"Tessaly 正在运行！\n是否关闭并继续安装？");
  EXPECT_STREQ(kInvalidPathMessage, L"请输入有效的安装路径！");
}

TEST(WizardTexts, OptionsValueIsOneThreeFiveOrSeven) {
  // 1 is always set, 2 comes from the first argument and 4 from the second.
  EXPECT_EQ(MakeInstallOptions(false, false), 1);
  EXPECT_EQ(MakeInstallOptions(true, false), 3);
  EXPECT_EQ(MakeInstallOptions(false, true), 5);
  EXPECT_EQ(MakeInstallOptions(true, true), 7);
}

TEST(WizardTexts, TipCyclesThroughThreeDotsAndBack) {
  int dots = 0;
  const wchar_t* expected[] = {L"正在安装 .", L"正在安装 . .", L"正在安装 . . .", L"正在安装", L"正在安装 ."};
  for (const wchar_t* text : expected) {
    // Counting from 0 gives 1, 2, 3, 0, 1, each shown as that many " ." after the verb.
    dots = NextTipDotCount(dots);
    EXPECT_EQ(TipText(false, dots), text);
  }
  EXPECT_EQ(TipText(true, 1), L"正在升级 .");
  EXPECT_EQ(TipText(true, 0), L"正在升级");
}

TEST(WizardTexts, NeedSpaceLabel) {
  EXPECT_EQ(NeedSpaceText(350LL << 20), L"所需空间：350.00MB，");
  // Zero is shown in bytes rather than as 0.00MB.
  EXPECT_EQ(NeedSpaceText(0), L"所需空间：0 Byte，");
}

TEST(WizardTexts, AvailableSpaceLabelAsksForExactlyTheDrive) {
  // Keys are the exact two-character drive texts, so c: and C: are both needed; D: and E: hold
  // values at and past 2^63.
  std::map<std::wstring, uint64_t> drives = {{L"c:", 113227395891ULL},  // 105.45 GB
                                             {L"C:", 113227395891ULL},
                                             {L"D:", 1ULL << 63},
                                             {L"E:", ~0ULL}};
  std::vector<std::wstring> asked;
  // Fails for any drive not in the map, as Q: does.
  FreeSpaceQuery query = [&](const std::wstring& drive, uint64_t* freeBytes) {
    asked.push_back(drive);
    auto it = drives.find(drive);
    if (it == drives.end()) return false;
    *freeBytes = it->second;
    return true;
  };
  struct Case { const wchar_t* path; const wchar_t* label; };
  const Case cases[] = {
      {L"c:\\abc", L"可用空间（C盘）：105.45GB"},
      {L"C:", L"可用空间（C盘）：105.45GB"},
      {L"D:\\x", L"可用空间（D盘）：0 Byte"},  // 2^63 is clamped and then too large to show
      {L"E:", L"可用空间（E盘）：0 Byte"},
      {L"Q:\\nothing here", kInvalidSpaceText},  // the query fails
      {L" C:\\x", kInvalidSpaceText},
      {L"C", kInvalidSpaceText},
      {L"", kInvalidSpaceText},
      {L"1:\\", kInvalidSpaceText},
      {L"\\\\server", kInvalidSpaceText},
  };
  for (const Case& c : cases) EXPECT_EQ(AvailableSpaceLabel(c.path, query), c.label) << "case " << (&c - cases);
  // Only texts with a drive letter reach the platform, and with exactly two characters.
  EXPECT_EQ(asked, (std::vector<std::wstring>{L"c:", L"C:", L"D:", L"E:", L"Q:"}));
}

TEST(WizardTexts, FreeBytesClampAtTheSignedMaximum) {
  // Values up to INT64_MAX pass unchanged; 2^63 and above all become INT64_MAX.
  EXPECT_EQ(ClampFreeBytes(0), 0);
  EXPECT_EQ(ClampFreeBytes((1ULL << 63) - 1), INT64_MAX);
  EXPECT_EQ(ClampFreeBytes(1ULL << 63), INT64_MAX);
  EXPECT_EQ(ClampFreeBytes(~0ULL), INT64_MAX);
}
