#pragma once
// The syntax of attribute values, for tools that check a skin, and the window attributes. Each
// control class lists the names it handles itself in its description (control_class.h); the
// controls' SetAttribute stays the authority on whether a name is taken (unknown names are
// recorded, see Control::RecordedAttribute), and builder_test keeps the two in step.
#include <string>
#include <string_view>
#include <vector>

namespace kit {

enum class ValueSyntax {
  kText,        // anything
  kInt,         // one integer
  kBool,        // "true" or "false"
  kColor,       // #AARRGGBB
  kRect,        // l,t,r,b
  kSize,        // cx,cy
  kImage,       // an image string
  kFontId,      // one integer naming a font of the skin
  kBorderSize,  // one integer, or l,t,r,b
  kFloat,       // "true"/"false", or four decimals
};

struct AttributeSyntax {
  const wchar_t* name;
  ValueSyntax syntax;
};

// The window attributes the kit reads (names compared ignoring case).
const std::vector<AttributeSyntax>& WindowAttributeSyntax();

// Why value does not fit syntax ("" when it does). Font ids are checked as integers here;
// whether the skin has the font is the caller's question.
std::string CheckValue(ValueSyntax syntax, std::wstring_view value);

}  // namespace kit
