#pragma once
// Breaking a text into lines of a given width, as a label asked to wrap draws it: Chinese,
// Japanese and Korean text between any two characters (never before a closing mark such as "，"
// or "》", never after an opening one such as "《"), other text after blanks, and a word wider
// than a line between characters.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// Width of a piece of text, in the unit of width.
using TextMeasure = std::function<int(std::wstring_view)>;

// The lines text is drawn on at most width wide: each line as wide as fits, at least one
// character; blanks where a line breaks are dropped, and "\n" always breaks. An empty text gives
// no lines.
std::vector<std::wstring> BreakIntoLines(const std::wstring& text, int width, const TextMeasure& measure);

// Whether a line may break between text[at - 1] and text[at] (0 < at < text.size()).
bool MayBreakBefore(std::wstring_view text, size_t at);

}  // namespace kit
