// Line breaking for wrapped labels.
#include "kit/core/text_wrap.h"

#include <algorithm>

namespace kit {
namespace {

// Characters written without blanks between words: a line may break beside any of them.
bool IsCjk(wchar_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) ||  // radicals, punctuation, kana, ideographs
         (c >= 0xAC00 && c <= 0xD7AF) ||  // hangul
         (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
         (c >= 0xFF00 && c <= 0xFFEF);    // full-width forms
}

// Marks that stay with the character before them.
bool IsClosing(wchar_t c) {
  static constexpr std::wstring_view kClosing =
      L"，。、；：？！）》」』】〉〕”’…·%,.;:?!)]}\u30FC\u3005";
  return kClosing.find(c) != std::wstring_view::npos;
}

// Marks that stay with the character after them.
bool IsOpening(wchar_t c) {
  static constexpr std::wstring_view kOpening = L"（《「『【〈〔“‘([{";
  return kOpening.find(c) != std::wstring_view::npos;
}

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

}  // namespace

bool MayBreakBefore(std::wstring_view text, size_t at) {
  if (at == 0 || at >= text.size()) return false;
  const wchar_t before = text[at - 1], after = text[at];
  if (IsBlank(after)) return false;  // breaks come after the blanks
  if (IsBlank(before)) return true;
  if (!IsCjk(before) && !IsCjk(after)) return false;
  return !IsClosing(after) && !IsOpening(before);
}

std::vector<std::wstring> BreakIntoLines(const std::wstring& text, int width, const TextMeasure& measure) {
  std::vector<std::wstring> lines;
  auto push = [&](size_t from, size_t to) {
    while (to > from && IsBlank(text[to - 1])) --to;
    lines.push_back(text.substr(from, to - from));
  };
  size_t start = 0;
  while (start < text.size()) {
    const std::wstring_view rest = std::wstring_view(text).substr(start);
    size_t newline = rest.find(L'\n');
    if (newline == std::wstring_view::npos) newline = rest.size();
    // The longest start of this paragraph that fits, found character by character.
    size_t fits = 0;
    while (fits < newline && measure(rest.substr(0, fits + 1)) <= width) ++fits;
    if (fits == newline) {
      push(start, start + newline);
      start += newline + 1;
      if (start == text.size() && newline < rest.size()) lines.emplace_back();  // a closing "\n"
      continue;
    }
    size_t cut = 0;
    for (size_t at = fits; at > 0; --at) {
      if (MayBreakBefore(rest, at)) {
        cut = at;
        break;
      }
    }
    // A blank right after what fits is a break too.
    if (fits > 0 && IsBlank(rest[fits])) cut = fits;
    if (cut == 0) cut = std::max<size_t>(fits, 1);
    push(start, start + cut);
    start += cut;
    while (start < text.size() && IsBlank(text[start])) ++start;
  }
  return lines;
}

}  // namespace kit
