#pragma once
// UTF-8 to wide text and back. Wide text is UTF-16 where wchar_t has 16 bits (Windows) and
// UTF-32 where it has 32 bits (Linux), so portable code never depends on the width.
#include <string>
#include <string_view>

namespace kit {

// Invalid sequences (stray bytes, overlong forms, surrogates, values past U+10FFFF, truncated
// sequences) become U+FFFD, one per maximal invalid subpart.
std::wstring Utf8ToWide(std::string_view utf8);
// Unpaired surrogates (16-bit wchar_t) and invalid code points become U+FFFD.
std::string WideToUtf8(std::wstring_view wide);

}  // namespace kit
