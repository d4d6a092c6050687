#include "dialoglib/core/byte_size.h"

#include <charconv>

namespace dialoglib {

std::wstring FormatByteSize(int64_t bytes) {
  static const wchar_t* const kUnits[] = {L"Byte", L"KB", L"MB", L"GB", L"TB", L"PB"};
  const std::wstring kZero = L"0 Byte";
  if (bytes <= 0) return kZero;
  double x = static_cast<double>(bytes);
  for (const wchar_t* unit : kUnits) {
    if (x < 1024.0) {
      // Two decimals after a full stop whatever locale the host has set, which printf would
      // follow. Below 1024 the number needs at most seven characters ("1023.99").
      char digits[10];
      std::to_chars_result printed = std::to_chars(digits, digits + sizeof digits, x, std::chars_format::fixed, 2);
      std::wstring text(digits, printed.ptr);
      return text + unit;
    }
    x *= 1.0 / 1024.0;
  }
  return kZero;
}

}  // namespace dialoglib
