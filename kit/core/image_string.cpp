#include "kit/core/image_string.h"

#include "kit/core/values.h"

namespace kit {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

// True when text holds a key='value' pair anywhere: a key, optional blanks, "=", optional blanks
// and a value in single quotes.
bool HasPair(std::wstring_view text) {
  for (size_t equals = text.find(L'='); equals != std::wstring_view::npos; equals = text.find(L'=', equals + 1)) {
    size_t before = equals;
    while (before > 0 && IsBlank(text[before - 1])) --before;
    if (before == 0) continue;
    size_t after = equals + 1;
    while (after < text.size() && IsBlank(text[after])) ++after;
    if (after < text.size() && text[after] == L'\'' && text.find(L'\'', after + 1) != std::wstring_view::npos)
      return true;
  }
  return false;
}

void ApplyPair(ImageString& image, std::wstring_view key, const std::wstring& value) {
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

}  // namespace

ImageString ParseImageString(std::wstring_view text) {
  ImageString image;
  if (!HasPair(text)) {
    image.file.assign(text);
    return image;
  }
  size_t pos = 0;
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  while (pos < text.size()) {
    size_t keyStart = pos;
    while (pos < text.size() && text[pos] != L'=' && !IsBlank(text[pos])) ++pos;
    std::wstring_view key = text.substr(keyStart, pos - keyStart);
    if (key.empty()) break;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    if (pos >= text.size() || text[pos] != L'=') break;
    ++pos;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    if (pos >= text.size() || text[pos] != L'\'') break;
    size_t closing = text.find(L'\'', pos + 1);
    if (closing == std::wstring_view::npos) break;
    ApplyPair(image, key, std::wstring(text.substr(pos + 1, closing - pos - 1)));
    pos = closing + 1;
    // A plain space must follow the closing quote for the sequence to go on.
    if (pos >= text.size() || text[pos] != L' ') break;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
  }
  return image;
}

}  // namespace kit
