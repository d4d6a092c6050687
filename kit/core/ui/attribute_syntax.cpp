// The value syntax of attributes, the window attributes, and the check of a value against its syntax.
#include "kit/core/ui/attribute_syntax.h"

#include "kit/core/image_string.h"
#include "kit/core/values.h"

namespace kit {

// Built once, on the first call, and returned by reference, so every caller shares the one list.
const std::vector<AttributeSyntax>& WindowAttributeSyntax() {
  using S = ValueSyntax;
  static const std::vector<AttributeSyntax> kWindow = {
      {L"size", S::kSize}, {L"sizebox", S::kRect}, {L"caption", S::kRect}, {L"mininfo", S::kSize}, {L"maxinfo", S::kSize}};
  return kWindow;
}

// Text is never checked. An image is checked only when it is non-empty, so an empty image gives
// the same empty result as text.
std::string CheckValue(ValueSyntax syntax, std::wstring_view value) {
  switch (syntax) {
    case ValueSyntax::kText:
      return std::string();
    case ValueSyntax::kInt:
    case ValueSyntax::kFontId:
      return CheckNumbers(value, 1);
    case ValueSyntax::kBool:
      return CheckControlBool(value);
    case ValueSyntax::kColor:
      return CheckColor(value);
    case ValueSyntax::kRect:
      return CheckNumbers(value, 4);
    case ValueSyntax::kSize:
      return CheckNumbers(value, 2);
    case ValueSyntax::kImage:
      return value.empty() ? std::string() : CheckImageString(value);
    case ValueSyntax::kBorderSize:
      // A border size without a comma is checked with a count of 1; with a comma, a count of 4.
      return value.find(L',') == std::wstring_view::npos ? CheckNumbers(value, 1) : CheckNumbers(value, 4);
    case ValueSyntax::kFloat:
      return value.find(L',') == std::wstring_view::npos ? CheckControlBool(value) : CheckDecimals(value, 4);
  }
  return std::string();
}

}  // namespace kit
