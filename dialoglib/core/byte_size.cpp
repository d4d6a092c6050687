#include "dialoglib/core/byte_size.h"

#include <cstdio>

namespace dialoglib {

std::wstring FormatByteSize(int64_t bytes) {
  static const wchar_t* const kUnits[] = {L"Byte", L"KB", L"MB", L"GB", L"TB", L"PB"};
  const std::wstring kZero = L"0 Byte";
  if (bytes <= 0) return kZero;
  double x = static_cast<double>(bytes);
  for (const wchar_t* unit : kUnits) {
    if (x < 1024.0) {
      // Below 1024 the number needs at most seven characters ("1023.99"), so ten always suffice.
      // Printed narrow and widened so both platforms share one printf.
      char digits[10];
      std::snprintf(digits, sizeof digits, "%.2f", x);
      std::wstring text(digits, digits + std::char_traits<char>::length(digits));
      return text + unit;
    }
    x *= 1.0 / 1024.0;
  }
  return kZero;
}

}  // namespace dialoglib
