#pragma once
// A wide text of bounded length in a buffer of its own: the launcher builds every path and its
// command line in one of these, so it needs no allocating string type and stays small.
#include <cstddef>
#include <string_view>

namespace remover {

// CreateProcessW refuses longer command lines, and no Windows path is longer either; the figure
// includes the terminating zero.
constexpr size_t kMaxCommandLineChars = 32767;

class PathText {
 public:
  // Appends the whole part, or nothing when the text would then not fit: answers whether it did.
  bool Append(std::wstring_view part);

  std::wstring_view View() const { return std::wstring_view(chars_, length_); }
  const wchar_t* CStr() const { return chars_; }
  // Writable, for CreateProcessW, which may change the command line it is given.
  wchar_t* Data() { return chars_; }

 private:
  wchar_t chars_[kMaxCommandLineChars] = {};
  size_t length_ = 0;
};

}  // namespace remover
