// Byte counts as the user reads them.
#include "dialoglib/core/byte_size.h"

#include <cmath>
#include <cstdint>

namespace dialoglib {

namespace {

// x with two decimals after a full stop, rounded as printf("%.2f") rounds in the C locale (the
// exact binary value to nearest, ties to even), for 0 <= x < 1024. Written by hand because
// printf follows the host's locale and the standard library's exact float formatting weighs
// over 100 KB in the DLL.
std::wstring TwoDecimals(double x) {
  int exponent = 0;
  const double fraction = std::frexp(x, &exponent);  // x = fraction * 2^exponent, fraction in [0.5, 1)
  // x = mantissa * 2^-shift exactly; x < 1024 keeps shift positive and 100 * mantissa below 2^60.
  const uint64_t mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
  const int shift = 53 - exponent;
  const uint64_t scaled = mantissa * 100;
  uint64_t hundredths = scaled;
  if (shift > 0 && shift < 64) {
    hundredths = scaled >> shift;
    const uint64_t rest = scaled & ((uint64_t{1} << shift) - 1);
    const uint64_t half = uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (hundredths & 1) != 0)) ++hundredths;
  } else if (shift >= 64) {
    hundredths = 0;  // below a hundredth's half; only x = 0 comes here
  }
  std::wstring text = std::to_wstring(hundredths / 100);
  text += L'.';
  text += static_cast<wchar_t>(L'0' + hundredths / 10 % 10);
  text += static_cast<wchar_t>(L'0' + hundredths % 10);
  return text;
}

}  // namespace

std::wstring FormatByteSize(int64_t bytes) {
  static const wchar_t* const kUnits[] = {L"Byte", L"KB", L"MB", L"GB", L"TB", L"PB"};
  const std::wstring kZero = L"0 Byte";
  if (bytes <= 0) return kZero;
  double x = static_cast<double>(bytes);
  for (const wchar_t* unit : kUnits) {
    if (x < 1024.0) return TwoDecimals(x) + unit;
    x *= 1.0 / 1024.0;
  }
  return kZero;
}

}  // namespace dialoglib
