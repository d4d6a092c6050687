#pragma once
// The layout vocabulary as data, for tools that check a skin: the attribute names each control
// class handles itself, with the syntax of their values, and the window attributes. The
// controls' SetAttribute stays the authority on whether a name is taken (unknown names are
// recorded, see Control::RecordedAttribute); this table adds what a checker needs beyond that:
// near names to suggest and the syntax to check a value against. builder_test keeps the two in
// step.
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class Control;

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

struct ClassAttributes {
  const wchar_t* className;  // as Control::ClassName() gives it
  std::vector<AttributeSyntax> attributes;  // the names the class handles itself
};

// Every control class the builder makes, each with its own names.
const std::vector<ClassAttributes>& ControlClassAttributes();
// The window attributes the kit reads (names compared ignoring case).
const std::vector<AttributeSyntax>& WindowAttributeSyntax();

// Whether control is of the class named className or of a class derived from it.
bool IsKindOf(const Control& control, std::wstring_view className);
// The names control takes through its class chain, with their syntax.
std::vector<AttributeSyntax> AttributesTakenBy(const Control& control);

// Why value does not fit syntax ("" when it does). Font ids are checked as integers here;
// whether the skin has the font is the caller's question.
std::string CheckValue(ValueSyntax syntax, std::wstring_view value);

}  // namespace kit
