// UTF-8 to wide text and back.
#include "kit/core/utf8.h"

#include <cstdint>
#include <type_traits>

namespace kit {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
// With a 16-bit wchar_t, code points above U+FFFF need a surrogate pair. With a 32-bit wchar_t,
// each code point fits in one unit.
constexpr bool kWide16 = sizeof(wchar_t) == 2;

void AppendCodePoint(std::wstring& out, char32_t cp) {
  // Example: U+1F600 minus 0x10000 is 0xF600. 0xD800 + (0xF600 >> 10) gives 0xD83D, and 0xDC00 +
  // (0xF600 & 0x3FF) gives 0xDE00.
  if (kWide16 && cp > 0xFFFF) {
    cp -= 0x10000;
    out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    out.push_back(static_cast<wchar_t>(cp));
  }
}

void AppendUtf8(std::string& out, char32_t cp) {
  // cp must be at most U+10FFFF and not a surrogate; WideToUtf8 replaces those first. Example:
  // U+00E9 becomes 0xC0|3 = C3, then 0x80|0x29 = A9.
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

std::wstring Utf8ToWide(std::string_view utf8) {
  std::wstring out;
  out.reserve(utf8.size());
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t n = utf8.size();
  size_t i = 0;
  while (i < n) {
    unsigned char lead = p[i];
    if (lead < 0x80) {
      out.push_back(static_cast<wchar_t>(lead));
      ++i;
      continue;
    }
    int length = 0;
    char32_t cp = 0;
    // The allowed range of the second byte rules out overlong forms, surrogates and values past
    // U+10FFFF in one check (the well-formed table of Unicode, chapter 3).
    unsigned char low = 0x80, high = 0xBF;
    // C0 and C1 could only start overlong two-byte forms, and leads from F5 up would exceed
    // U+10FFFF, so those leads fall to the replacement branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      cp = lead & 0x0F;
      // After E0, the second byte must be at least A0 (otherwise overlong). After ED, it must be
      // at most 9F, which excludes U+D800..DFFF. F0 and F4 are bounded the same way at 90 and 8F.
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      cp = lead & 0x07;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      // A stray continuation byte (80..BF) or a forbidden lead yields one U+FFFD and advances one
      // byte.
      out.push_back(static_cast<wchar_t>(kReplacement));
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool valid = true;
    for (int k = 1; k < length; ++k, ++j) {
      unsigned char lo = k == 1 ? low : 0x80;
      unsigned char hi = k == 1 ? high : 0xBF;
      if (j >= n || p[j] < lo || p[j] > hi) {
        valid = false;
        break;
      }
      cp = (cp << 6) | (p[j] & 0x3F);
    }
    if (!valid) {
      out.push_back(static_cast<wchar_t>(kReplacement));
      // Example: E2 82 41. The first two bytes fit, but 41 fails at k=2, so one U+FFFD is emitted
      // and reading resumes at 41 as 'A'. A sequence cut off by the end sets j to n and ends the
      // loop.
      i = j;  // resume at the byte that broke the sequence
      continue;
    }
    AppendCodePoint(out, cp);
    i = j;
  }
  return out;
}

std::string WideToUtf8(std::wstring_view wide) {
  std::string out;
  out.reserve(wide.size());
  for (size_t i = 0; i < wide.size(); ++i) {
    char32_t cp = static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(wide[i]));
    // Pairs are joined only with a 16-bit wchar_t. With a 32-bit wchar_t, a surrogate value stays
    // lone and is replaced below.
    if (cp >= 0xD800 && cp <= 0xDBFF && kWide16 && i + 1 < wide.size()) {
      char32_t low = static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(wide[i + 1]));
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A high surrogate not
        // followed by a low one is left alone and becomes U+FFFD.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
    AppendUtf8(out, cp);
  }
  return out;
}

}  // namespace kit
