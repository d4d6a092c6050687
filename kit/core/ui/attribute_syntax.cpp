#include "kit/core/ui/attribute_syntax.h"

#include "kit/core/image_string.h"
#include "kit/core/ui/container.h"
#include "kit/core/ui/label.h"
#include "kit/core/ui/rich_edit.h"
#include "kit/core/values.h"

namespace kit {

const std::vector<ClassAttributes>& ControlClassAttributes() {
  using S = ValueSyntax;
  static const std::vector<ClassAttributes> kClasses = {
      {L"Control",
       {{L"name", S::kText},       {L"text", S::kText},        {L"width", S::kInt},        {L"height", S::kInt},
        {L"minwidth", S::kInt},    {L"minheight", S::kInt},    {L"maxwidth", S::kInt},     {L"maxheight", S::kInt},
        {L"pos", S::kRect},        {L"float", S::kFloat},      {L"padding", S::kRect},     {L"visible", S::kBool},
        {L"enabled", S::kBool},    {L"mouse", S::kBool},       {L"bkcolor", S::kColor},    {L"bkimage", S::kImage},
        {L"bordersize", S::kBorderSize}, {L"bordercolor", S::kColor}, {L"borderround", S::kSize}}},
      {L"Container",
       {{L"inset", S::kRect}, {L"childpadding", S::kInt}, {L"childalign", S::kText}, {L"childvalign", S::kText}}},
      {L"VerticalLayout", {}},
      {L"HorizontalLayout", {}},
      {L"TabLayout", {}},
      {L"Label",
       {{L"font", S::kFontId}, {L"textcolor", S::kColor}, {L"disabledtextcolor", S::kColor}, {L"align", S::kText},
        {L"valign", S::kText}, {L"textpadding", S::kRect}, {L"showhtml", S::kBool}}},
      {L"Text", {}},
      {L"Button",
       {{L"normalimage", S::kImage}, {L"hotimage", S::kImage}, {L"pushedimage", S::kImage},
        {L"focusedimage", S::kImage}, {L"disabledimage", S::kImage}, {L"foreimage", S::kImage}}},
      {L"Option",
       {{L"selected", S::kBool}, {L"selectedimage", S::kImage}, {L"selectedhotimage", S::kImage},
        {L"selectedtextcolor", S::kColor}}},
      {L"CheckBox", {}},
      {L"Progress",
       {{L"foreimage", S::kImage}, {L"hor", S::kBool}, {L"min", S::kInt}, {L"max", S::kInt}, {L"value", S::kInt}}},
      {L"Slider", {{L"thumbsize", S::kSize}}},
      {L"RichEdit",
       {{L"multiline", S::kBool}, {L"wantreturn", S::kBool}, {L"wantctrlreturn", S::kBool},
        {L"autohscroll", S::kBool}, {L"maxchar", S::kInt}, {L"textcolor", S::kColor}, {L"font", S::kFontId},
        {L"textpadding", S::kRect}}},
  };
  return kClasses;
}

const std::vector<AttributeSyntax>& WindowAttributeSyntax() {
  using S = ValueSyntax;
  static const std::vector<AttributeSyntax> kWindow = {
      {L"size", S::kSize}, {L"sizebox", S::kRect}, {L"caption", S::kRect}, {L"mininfo", S::kSize}, {L"maxinfo", S::kSize}};
  return kWindow;
}

bool IsKindOf(const Control& control, std::wstring_view className) {
  const Control* c = &control;
  if (className == L"Control") return true;
  if (className == L"Container") return dynamic_cast<const Container*>(c) != nullptr;
  if (className == L"VerticalLayout") return dynamic_cast<const VerticalLayout*>(c) != nullptr;
  if (className == L"HorizontalLayout") return dynamic_cast<const HorizontalLayout*>(c) != nullptr;
  if (className == L"TabLayout") return dynamic_cast<const TabLayout*>(c) != nullptr;
  if (className == L"Label") return dynamic_cast<const Label*>(c) != nullptr;
  if (className == L"Text") return dynamic_cast<const Text*>(c) != nullptr;
  if (className == L"Button") return dynamic_cast<const Button*>(c) != nullptr;
  if (className == L"Option") return dynamic_cast<const Option*>(c) != nullptr;
  if (className == L"CheckBox") return dynamic_cast<const CheckBox*>(c) != nullptr;
  if (className == L"Progress") return dynamic_cast<const Progress*>(c) != nullptr;
  if (className == L"Slider") return dynamic_cast<const Slider*>(c) != nullptr;
  if (className == L"RichEdit") return dynamic_cast<const RichEdit*>(c) != nullptr;
  return false;
}

std::vector<AttributeSyntax> AttributesTakenBy(const Control& control) {
  std::vector<AttributeSyntax> taken;
  for (const ClassAttributes& cls : ControlClassAttributes()) {
    if (IsKindOf(control, cls.className)) taken.insert(taken.end(), cls.attributes.begin(), cls.attributes.end());
  }
  return taken;
}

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
      return value.find(L',') == std::wstring_view::npos ? CheckNumbers(value, 1) : CheckNumbers(value, 4);
    case ValueSyntax::kFloat:
      return value.find(L',') == std::wstring_view::npos ? CheckControlBool(value) : CheckDecimals(value, 4);
  }
  return std::string();
}

}  // namespace kit
