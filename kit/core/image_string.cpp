// Parsing and checking image strings.
#include "kit/core/image_string.h"

#include "kit/core/utf8.h"
#include "kit/core/values.h"

namespace kit {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

// True when text holds a key='value' pair anywhere: a key, optional blanks, "=", optional blanks
// and a value in single quotes.
bool HasPair(std::wstring_view text) {
  // Each '=' is tried in turn, so a stray '=' early in the text does not hide a later pair: in
  // "a=b x = 'y'" the first '=' has no quote after it, and the second one does.
  for (size_t equals = text.find(L'='); equals != std::wstring_view::npos; equals = text.find(L'=', equals + 1)) {
    size_t before = equals;
    while (before > 0 && IsBlank(text[before - 1])) --before;
    // An '=' with only blanks before it has no key, so the search moves on to the next '='.
    if (before == 0) continue;
    size_t after = equals + 1;
    while (after < text.size() && IsBlank(text[after])) ++after;
    // The closing quote only has to exist somewhere later; the strict reading in ReadImageString
    // decides whether the pairs really line up.
    if (after < text.size() && text[after] == L'\'' && text.find(L'\'', after + 1) != std::wstring_view::npos)
      return true;
  }
  return false;
}

// Why value does not fit key's syntax ("" when it does, or when the key is unknown).
std::string CheckPair(std::wstring_view key, const std::wstring& value) {
  std::string why;
  // The file, res and restype keys have no syntax to check, so they fall through with why still
  // empty, like unknown keys.
  if (key == L"source" || key == L"dest" || key == L"corner" || key == L"scale9") {
    why = CheckNumbers(value, 4);
  } else if (key == L"mask" || key == L"color") {
    why = CheckColor(value);
  } else if (key == L"fade") {
    why = CheckNumbers(value, 1);
  } else if (key == L"hole" || key == L"xtiled" || key == L"ytiled" || key == L"hsl") {
    why = CheckControlBool(value);
  }
  // A non-empty reason is prefixed with its key, e.g. "fade: ...", so the message names the pair
  // it came from.
  return why.empty() ? why : WideToUtf8(key) + ": " + why;
}

bool IsKnownKey(std::wstring_view key) {
  static const wchar_t* const kKeys[] = {L"file",   L"res",  L"restype", L"source", L"dest",   L"corner", L"scale9",
                                         L"mask",   L"fade", L"hole",    L"xtiled", L"ytiled", L"hsl",    L"color"};
  for (const wchar_t* known : kKeys) {
    if (key == known) return true;
  }
  return false;
}

void ApplyPair(ImageString& image, std::wstring_view key, const std::wstring& value) {
  // An empty value leaves the field at its default, so source='' keeps the all-zero rectangle that
  // means the whole image.
  if (value.empty()) return;
  if (key == L"file") {
    image.file = value;
  } else if (key == L"res") {
    image.res = value;
  } else if (key == L"restype") {
    image.resType = value;
  } else if (key == L"source") {
    image.source = ParseRect(value);
  } else if (key == L"dest") {
    image.dest = ParseRect(value);
  } else if (key == L"corner" || key == L"scale9") {
    image.corner = ParseRect(value);
  } else if (key == L"mask") {
    image.hasMask = true;
    image.mask = ParseColor(value);
  } else if (key == L"fade") {
    int fade = ParseInt(value);
    // The value is clamped to a byte: fade='300' gives 255 and fade='-5' gives 0.
    image.fade = static_cast<uint8_t>(fade < 0 ? 0 : (fade > 255 ? 255 : fade));
  } else if (key == L"hole") {
    image.hole = ParseControlBool(value);
  } else if (key == L"xtiled") {
    image.xTiled = ParseControlBool(value);
  } else if (key == L"ytiled") {
    image.yTiled = ParseControlBool(value);
  } else if (key == L"hsl") {
    image.hsl = ParseControlBool(value);
  } else if (key == L"color") {
    image.color = ParseColor(value);
  }
}

// Reads text; when problem is given, the first thing the reading skips or misreads goes there.
ImageString ReadImageString(std::wstring_view text, std::string* problem) {
  ImageString image;
  // Only the first problem is kept; later reports are dropped, and with a null problem nothing is
  // recorded.
  auto report = [problem](std::string why) {
    if (problem != nullptr && problem->empty()) *problem = std::move(why);
  };
  // Text with no pair is taken whole as the file name. Text like "a=b.png" is still used, but is
  // reported because it holds '=' or a quote.
  if (!HasPair(text)) {
    image.file.assign(text);
    if (text.find_first_of(L"='") != std::wstring_view::npos) report("not a file name nor key='value' pairs");
    return image;
  }
  size_t pos = 0;
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  while (pos < text.size()) {
    size_t keyStart = pos;
    while (pos < text.size() && text[pos] != L'=' && !IsBlank(text[pos])) ++pos;
    std::wstring_view key = text.substr(keyStart, pos - keyStart);
    // The message quotes at most 24 characters from where the key started; substr shortens this at
    // the text's end.
    const std::string stops = "reading stops at \"" + WideToUtf8(text.substr(keyStart, 24)) + "\"";
    if (key.empty()) {
      report(stops);
      break;
    }
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    if (pos >= text.size() || text[pos] != L'=') {
      report(stops);
      break;
    }
    ++pos;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    if (pos >= text.size() || text[pos] != L'\'') {
      report(stops);
      break;
    }
    size_t closing = text.find(L'\'', pos + 1);
    if (closing == std::wstring_view::npos) {
      report(stops);
      break;
    }
    // The value is the raw text between the quotes, so it can never contain a quote itself.
    std::wstring value(text.substr(pos + 1, closing - pos - 1));
    // The key and syntax checks and their string building run only when a caller asked for
    // problems.
    if (problem != nullptr) {
      if (!IsKnownKey(key)) report("unknown key \"" + WideToUtf8(key) + "\"");
      if (!value.empty()) report(CheckPair(key, value));
    }
    ApplyPair(image, key, value);
    pos = closing + 1;
    // A plain space must follow the closing quote for the sequence to go on.
    if (pos >= text.size()) break;
    // Only a space continues the pairs: in "a='1'\tb='2'" only a is read. Once a space is found,
    // the loop below also skips tabs and newlines.
    if (text[pos] != L' ') {
      report("reading stops at \"" + WideToUtf8(text.substr(pos, 24)) + "\" (pairs are separated by a space)");
      break;
    }
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
  }
  // This is reported last, so any earlier reading problem takes precedence over it.
  if (problem != nullptr && image.file.empty() && image.res.empty()) report("names no file");
  return image;
}

}  // namespace

// With a null problem, parsing runs without any checks or messages.
ImageString ParseImageString(std::wstring_view text) { return ReadImageString(text, nullptr); }

std::string CheckImageString(std::wstring_view text) {
  std::string problem;
  // The parsed image is discarded; only the first problem found matters here.
  ReadImageString(text, &problem);
  return problem;
}

}  // namespace kit
