#pragma once
// The one way a byte count is shown to the user.
#include <cstdint>
#include <string>

namespace dialoglib {

// "0 Byte" for counts of zero or less and for 2^60 bytes or more; otherwise the count in the
// largest unit (Byte, KB, MB, GB, TB, PB) below which it is, with two decimals after a full
// stop (never the locale's decimal point) and the unit appended. The unit is chosen before
// rounding, so 1048575 reads "1024.00KB".
std::wstring FormatByteSize(int64_t bytes);

}  // namespace dialoglib
