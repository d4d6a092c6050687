// The previewer's sheet, read back: every page at 100 and 200 % and the four states, each tile
// where the layout puts it, at the size of its window, under a caption; the states differ from
// one another.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kit/core/image.h"
#include "wizard_driver.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kBackground = 0xE8E8E8;  // the sheet's own grey between tiles
constexpr int kGap = 12;

bool RunPreviewer(const std::wstring& arguments, DWORD timeoutMs) {
  wchar_t self[MAX_PATH];
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  const fs::path exe = fs::path(self).parent_path() / "skin_preview.exe";
  std::wstring command = L"\"" + exe.wstring() + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return false;
  const bool ended = ::WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0;
  DWORD code = 1;
  if (!ended) ::TerminateProcess(process.hProcess, 1);
  else ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hProcess);
  ::CloseHandle(process.hThread);
  return ended && code == 0;
}

struct Sheet {
  kit::DecodedImage image;
  bool IsBackground(int x, int y) const {
    return (image.pixels[static_cast<size_t>(y) * image.width + x] & 0xFFFFFF) == kBackground;
  }
  // Runs of tile pixels along a row: their lengths, longer than min.
  std::vector<int> RunsAcross(int y, int min) const {
    std::vector<int> runs;
    int run = 0;
    for (int x = 0; x <= image.width; ++x) {
      if (x < image.width && !IsBackground(x, y)) {
        ++run;
      } else {
        if (run > min) runs.push_back(run);
        run = 0;
      }
    }
    return runs;
  }
  // The same down a column, with where each run starts.
  std::vector<std::pair<int, int>> RunsDown(int x, int min) const {
    std::vector<std::pair<int, int>> runs;
    int run = 0;
    for (int y = 0; y <= image.height; ++y) {
      if (y < image.height && !IsBackground(x, y)) {
        ++run;
      } else {
        if (run > min) runs.push_back({y - run, run});
        run = 0;
      }
    }
    return runs;
  }
};

TEST(SkinPreview, TheSheetHoldsEveryPageAtBothScalesAndEveryState) {
  const fs::path sheetFile = fs::temp_directory_path() / "skin_preview_sheet.png";
  fs::remove(sheetFile);
  const fs::path res = fs::path(wizard_driver::UnixPathUnderWine(TESSALY_RES_DIR));
  ASSERT_TRUE(RunPreviewer(L"\"" + res.wstring() + L"\" --sheet \"" + sheetFile.wstring() + L"\"", 240000));
  std::stringstream bytes;
  {
    std::ifstream in(sheetFile, std::ios::binary);
    bytes << in.rdbuf();
  }
  Sheet sheet;
  std::string error;
  ASSERT_TRUE(kit::DecodeImage(bytes.str(), sheet.image, error, false, 0)) << error;

  // Down the first column: the config page at 100 %, at 200 %, and the first state, one under
  // another, each the wizard's height at its scale.
  const auto rows = sheet.RunsDown(kGap + 300, 100);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].second, 362);
  EXPECT_EQ(rows[1].second, 724);
  EXPECT_EQ(rows[2].second, 362);
  // Across each row, through the middle of its tiles: five pages of the wizard (582 wide at
  // 100 %) and three of the uninstall window (312), twice as wide at 200 %; then four states.
  const std::vector<int> pages100 = {582, 582, 582, 582, 582, 312, 312, 312};
  std::vector<int> pages200;
  for (int width : pages100) pages200.push_back(2 * width);
  EXPECT_EQ(sheet.RunsAcross(rows[0].first + 200, 100), pages100);
  EXPECT_EQ(sheet.RunsAcross(rows[1].first + 400, 100), pages200);
  EXPECT_EQ(sheet.RunsAcross(rows[2].first + 200, 100), (std::vector<int>{582, 582, 582, 582}));
  // Each tile has a caption: dark text in the strip above it.
  for (const auto& [top, height] : rows) {
    int dark = 0;
    for (int y = top - 18; y < top - 4; ++y) {
      for (int x = kGap; x < kGap + 80; ++x) dark += (sheet.image.pixels[static_cast<size_t>(y) * sheet.image.width + x] & 0xFF) < 0x80;
    }
    EXPECT_GT(dark, 10) << "a caption above the row at " << top;
  }
  // The states are four different pictures (hover, pressed, focus, disabled).
  const int stateTop = rows[2].first;
  std::vector<std::vector<uint32_t>> states(4);
  for (int i = 0; i < 4; ++i) {
    const int left = kGap + i * (582 + kGap);
    for (int y = stateTop; y < stateTop + 362; ++y) {
      const uint32_t* row = sheet.image.pixels.data() + static_cast<size_t>(y) * sheet.image.width + left;
      states[i].insert(states[i].end(), row, row + 582);
    }
  }
  for (int i = 0; i < 4; ++i) {
    for (int j = i + 1; j < 4; ++j) EXPECT_NE(states[i], states[j]) << "states " << i << " and " << j;
  }
  fs::remove(sheetFile);
}

}  // namespace
