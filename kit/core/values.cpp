// Parsing and checking the value syntaxes layout attributes share.
#include "kit/core/values.h"

#include <algorithm>
#include <climits>

#include "kit/core/utf8.h"

namespace kit {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

// Only A-Z are folded, so non-ASCII letters must match exactly in EqualsIgnoreCase.
wchar_t AsciiLower(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

// The index after the blanks and the optional sign that may lead a number at pos.
size_t SkipBlanksAndSign(std::wstring_view text, size_t pos, bool& negative) {
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  negative = false;
  if (pos < text.size() && (text[pos] == L'+' || text[pos] == L'-')) {
    negative = text[pos] == L'-';
    ++pos;
  }
  return pos;
}

// Reads an integer at pos like strtol: optional blanks and sign, then decimal digits. Without
// digits nothing is consumed and the result is 0. Values beyond int saturate.
int ReadInt(std::wstring_view text, size_t& pos) {
  bool negative = false;
  size_t i = SkipBlanksAndSign(text, pos, negative);
  // Without digits, pos is left where it was, even past blanks or a sign, so "  -x" consumes
  // nothing. CheckList relies on this to detect a missing number.
  if (i >= text.size() || text[i] < L'0' || text[i] > L'9') return 0;
  long long value = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    // Growth stops once value passes INT_MAX+1, so long digit runs cannot overflow long long.
    // INT_MAX+1 stays reachable so that "-2147483648" yields INT_MIN. "99999999999" saturates to
    // INT_MAX.
    if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (text[i] - L'0');
  }
  pos = i;
  if (negative) return value > static_cast<long long>(INT_MAX) + 1 ? INT_MIN : static_cast<int>(-value);
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

// Reads count numbers, each after exactly one separator character; missing ones stay 0.
void ReadNumbers(std::wstring_view text, int* numbers, int count) {
  size_t pos = 0;
  for (int n = 0; n < count; ++n) {
    if (n > 0) {
      if (pos >= text.size()) return;
      // Example: "1,,2" read into four numbers. The second separator is skipped, then ",2" has no
      // digit, so the second number is 0 and pos stays put. The third reads 2, and the fourth
      // finds the text ended and keeps its caller-set 0, giving {1,0,2,0}.
      ++pos;  // the separator, whatever character it is
    }
    numbers[n] = ClampToRange(ReadInt(text, pos), kMaxCoordinate);
  }
}

// Reads a decimal number at pos: optional blanks and sign, digits, optionally "." and digits.
double ReadDecimal(std::wstring_view text, size_t& pos) {
  bool negative = false;
  size_t i = SkipBlanksAndSign(text, pos, negative);
  double value = 0;
  bool digits = false;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    value = value * 10 + (text[i] - L'0');
    digits = true;
  }
  // ".25" reads 0.25. "5." reads 5 and consumes the dot. A lone "." has no digits, so it reads 0
  // and consumes nothing.
  if (i < text.size() && text[i] == L'.') {
    double scale = 0.1;
    for (++i; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
      value += (text[i] - L'0') * scale;
      scale /= 10;
      digits = true;
    }
  }
  if (!digits) return 0;
  pos = i;
  return negative ? -value : value;
}

// Reads comma-separated numbers with read (which leaves pos alone when it finds no number) and
// says what is wrong with the list, if anything.
template <class Reader>
std::string CheckList(std::wstring_view text, int count, Reader read) {
  size_t pos = 0;
  int found = 0;
  for (;;) {
    const size_t before = pos;
    read(text, pos);
    // The reader moved nothing. Empty text (found 0) is reported as no number at all. Text ending
    // after a comma, as in "1,2,", or text of only blanks is reported as no number at an empty or
    // blank snippet.
    if (pos == before) {
      return pos >= text.size() && found == 0 ? "no number where " + std::to_string(count) + " expected"
                                              : "no number at \"" + WideToUtf8(text.substr(pos, 16)) + "\"";
    }
    ++found;
    if (pos >= text.size()) break;
    // Only a comma separates here, stricter than ReadNumbers. For example, "1 2" stops after 1
    // with unexpected " 2".
    if (text[pos] != L',') return "unexpected \"" + WideToUtf8(text.substr(pos, 16)) + "\" after a number";
    ++pos;
  }
  // Example: "1,2,3" with count 4 gives "3 numbers where 4 expected".
  if (found != count) {
    return std::to_string(found) + (found == 1 ? " number" : " numbers") + " where " + std::to_string(count) +
           " expected";
  }
  return std::string();
}

}  // namespace

std::string CheckNumbers(std::wstring_view text, int count) {
  // The number read is discarded; only how far pos moved matters to CheckList.
  return CheckList(text, count, [](std::wstring_view t, size_t& pos) { ReadInt(t, pos); });
}

std::string CheckDecimals(std::wstring_view text, int count) {
  return CheckList(text, count, [](std::wstring_view t, size_t& pos) { ReadDecimal(t, pos); });
}

std::string CheckColor(std::wstring_view text) {
  size_t pos = 0;
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  if (pos < text.size() && text[pos] == L'#') ++pos;
  // Unlike ParseColor, "0x" is skipped here even with no hex digit after it. In that case digits
  // is 0 and the text is reported as not a colour.
  if (pos + 1 < text.size() && text[pos] == L'0' && AsciiLower(text[pos + 1]) == L'x') pos += 2;
  size_t digits = 0;
  while (pos + digits < text.size() && HexDigit(text[pos + digits]) >= 0) ++digits;
  // Any text after the digits fails, trailing blanks included. "#FFF" passes this test and is then
  // reported as 3 hex digits.
  if (digits == 0 || pos + digits < text.size()) return "not a colour (#AARRGGBB or 0xAARRGGBB)";
  if (digits != 6 && digits != 8) {
    return std::to_string(digits) + " hex digits: a colour has 6 (#RRGGBB) or 8 (#AARRGGBB)";
  }
  return std::string();
}

std::string CheckControlBool(std::wstring_view text) {
  // Case matters: "True" is reported and would read as false.
  if (text == L"true" || text == L"false") return std::string();
  return "neither \"true\" nor \"false\" (read as false)";
}

int ParseInt(std::wstring_view text) {
  size_t pos = 0;
  return ReadInt(text, pos);
}

int ParseCoordinate(std::wstring_view text) { return ClampToRange(ParseInt(text), kMaxCoordinate); }

void ParseDecimals(std::wstring_view text, double* numbers, int count) {
  // Every slot is zeroed first, so an early return on short text leaves the remaining numbers at
  // 0. ParseRect and ParseSize zero their arrays before calling ReadNumbers for the same reason.
  for (int n = 0; n < count; ++n) numbers[n] = 0;
  size_t pos = 0;
  for (int n = 0; n < count; ++n) {
    if (n > 0) {
      if (pos >= text.size()) return;
      ++pos;
    }
    numbers[n] = ReadDecimal(text, pos);
  }
}

bool ParseControlBool(std::wstring_view text) { return text == L"true"; }

bool ParseBoolIgnoreCase(std::wstring_view text) { return EqualsIgnoreCase(text, L"true"); }

uint32_t ParseColor(std::wstring_view text, bool allowLeadingBlanks) {
  size_t pos = 0;
  if (allowLeadingBlanks) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
  }
  if (pos < text.size() && text[pos] == L'#') ++pos;
  // "0x" is skipped only when a hex digit follows. Otherwise "0x" reads the 0 and stops at 'x',
  // giving 0.
  if (pos + 2 < text.size() && text[pos] == L'0' && AsciiLower(text[pos + 1]) == L'x' && HexDigit(text[pos + 2]) >= 0) {
    pos += 2;
  }
  uint64_t value = 0;
  for (; pos < text.size() && HexDigit(text[pos]) >= 0; ++pos) {
    value = (value << 4) | static_cast<uint64_t>(HexDigit(text[pos]));
    // Once past 32 bits, value is pinned above the limit, and each further digit shifts it past
    // again. So "#123456789" yields 0xFFFFFFFF, while six digits such as "FF0000" leave alpha 0
    // (0x00FF0000).
    if (value > 0xFFFFFFFFull) value = 0x1FFFFFFFFull;  // saturate like strtoul with a 32-bit long
  }
  return value > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
}

Rect ParseRect(std::wstring_view text) {
  int n[4] = {0, 0, 0, 0};
  ReadNumbers(text, n, 4);
  return Rect{n[0], n[1], n[2], n[3]};
}

Size ParseSize(std::wstring_view text) {
  int n[2] = {0, 0};
  ReadNumbers(text, n, 2);
  return Size{n[0], n[1]};
}

std::vector<std::pair<std::wstring, std::wstring>> ParseAttributeList(std::wstring_view text, size_t& stoppedAt) {
  std::vector<std::pair<std::wstring, std::wstring>> pairs;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t equals = text.find(L'=', pos);
    // The name is everything from pos up to '=', blanks included. Reading stops when there is no
    // '=' or no quote right after it. For example, a="1" b stops at b, and stoppedAt is 6.
    if (equals == std::wstring_view::npos || equals + 1 >= text.size() || text[equals + 1] != L'"') break;
    size_t valueStart = equals + 2;
    size_t closing = text.find(L'"', valueStart);
    if (closing == std::wstring_view::npos) break;
    pairs.emplace_back(std::wstring(text.substr(pos, equals - pos)),
                       std::wstring(text.substr(valueStart, closing - valueStart)));
    pos = closing + 1;
    if (pos >= text.size()) break;
    if (!IsBlank(text[pos])) break;
    ++pos;  // exactly one blank; a second one would start the next name
  }
  // pos can equal text.size() when the last value closes the text, which is the read-to-the-end
  // case.
  stoppedAt = std::min(pos, text.size());
  return pairs;
}

std::vector<std::pair<std::wstring, std::wstring>> ParseAttributeList(std::wstring_view text) {
  size_t stoppedAt = 0;
  return ParseAttributeList(text, stoppedAt);
}

bool EqualsIgnoreCase(std::wstring_view a, std::wstring_view b) {
  // Different lengths never match, so no prefix comparison happens.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

}  // namespace kit
