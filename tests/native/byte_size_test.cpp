#include "dialoglib/core/byte_size.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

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
