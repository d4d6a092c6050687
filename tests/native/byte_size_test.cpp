#include "dialoglib/core/byte_size.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

TEST(FormatByteSize, UnitChosenBeforeRounding) {
  struct Case { int64_t bytes; const wchar_t* text; };
  const Case cases[] = {
      {0, L"0 Byte"},
      {-5, L"0 Byte"},
      {std::numeric_limits<int64_t>::min(), L"0 Byte"},
      {1, L"1.00Byte"},
      {1023, L"1023.00Byte"},
      {1024, L"1.00KB"},
      {1536, L"1.50KB"},
      {1048575, L"1024.00KB"},
      {1048576, L"1.00MB"},
      {350LL << 20, L"350.00MB"},
      {1500000000, L"1.40GB"},
      {107374182400LL, L"100.00GB"},
      {1LL << 40, L"1.00TB"},
      {1LL << 50, L"1.00PB"},
      {(1LL << 60) - (1LL << 40), L"1024.00PB"},
      {(1LL << 60) - 1, L"0 Byte"},  // becomes 2^60 as a double
      {1LL << 60, L"0 Byte"},
      {std::numeric_limits<int64_t>::max(), L"0 Byte"},
  };
  for (const Case& c : cases) EXPECT_EQ(dialoglib::FormatByteSize(c.bytes), c.text) << c.bytes;
}

// The number part agrees with the C library's "%.2f" in the C locale, ties included: sizes that
// land on exact halves of a hundredth, neighbours of unit edges, and random sizes of every unit.
TEST(FormatByteSize, RoundsLikePrintfInTheCLocale) {
  std::vector<int64_t> sizes;
  for (int64_t unit : {int64_t{1}, int64_t{1} << 10, int64_t{1} << 20, int64_t{1} << 30, int64_t{1} << 40, int64_t{1} << 50}) {
    for (int64_t k = 1; k < 2048; ++k) sizes.push_back(unit / 2048 * k + (unit >= 2048 ? 0 : k));  // halves, quarters, ...
    for (int64_t d = -3; d <= 3; ++d) sizes.push_back(unit * 1023 + unit / 1024 * 1023 + d);
  }
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) sizes.push_back(static_cast<int64_t>(random() >> (random() % 63 + 1)));
  for (int64_t bytes : sizes) {
    if (bytes <= 0 || static_cast<double>(bytes) >= 0x1p60) continue;  // past PB: "0 Byte", tested above
    std::wstring text = dialoglib::FormatByteSize(bytes);
    double x = static_cast<double>(bytes);
    while (x >= 1024.0) x *= 1.0 / 1024.0;
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.2f", x);
    ASSERT_EQ(text.substr(0, std::strlen(expected)), std::wstring(expected, expected + std::strlen(expected))) << bytes;
  }
}

namespace {

// Switches the C locale to one that writes a decimal comma, as a host may do, for one scope.
class DecimalCommaLocale {
 public:
  DecimalCommaLocale() {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    previous_ = previous ? previous : "C";
    // POSIX names, then the C runtime's names on Windows.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "German_Germany.1252", "German"}) {
      if (std::setlocale(LC_ALL, name) == nullptr) continue;
      char printed[16];
      std::snprintf(printed, sizeof printed, "%.2f", 1.5);
      if (std::strcmp(printed, "1,50") == 0) {
        active_ = true;
        return;
      }
    }
    std::setlocale(LC_ALL, previous_.c_str());
  }
  ~DecimalCommaLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
  // Whether printf now writes "1,50": only then can the test tell.
  bool active() const { return active_; }

 private:
  std::string previous_;
  bool active_ = false;
};

}  // namespace

TEST(FormatByteSize, KeepsTheFullStopUnderADecimalCommaLocale) {
  DecimalCommaLocale locale;
  if (!locale.active()) GTEST_SKIP() << "no locale with a decimal comma here (the Windows build runs this test)";
  EXPECT_EQ(dialoglib::FormatByteSize(1536), L"1.50KB");
  EXPECT_EQ(dialoglib::FormatByteSize(1500000000), L"1.40GB");
  EXPECT_EQ(dialoglib::FormatByteSize(1048575), L"1024.00KB");
}
