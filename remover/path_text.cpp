/*
 * Appends to the fixed buffer only whole parts that fit, keeping the text zero-terminated.
 */
#include "remover/path_text.h"

namespace remover {

bool PathText::Append(std::wstring_view part) {
  // Subtracting from the bound cannot overflow, and one slot stays free for the zero: at length
  // 32760 a 7-char part fails.
  if (part.size() > kMaxCommandLineChars - 1 - length_) {
    return false;
  }
  for (const wchar_t c : part) {
    chars_[length_++] = c;
  }
  chars_[length_] = L'\0';
  return true;
}

}  // namespace remover
