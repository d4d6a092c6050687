// What each attribute of the vocabulary does and its default, and the reference written from it.
#include "attribute_reference.h"

#include <set>

#include "kit/core/ui/attribute_syntax.h"
#include "kit/core/ui/control_classes.h"
#include "kit/core/utf8.h"

namespace skin_tools {
namespace {

struct AttributeDoc {
  const wchar_t* owner;  // the class (or "Window") whose description lists the attribute
  const wchar_t* name;
  const char* defaultValue;
  const char* does;
};

// In the order the descriptions list them.
const AttributeDoc kDocs[] = {
    {L"Window", L"size", "the root's own size", "client size of the window, design units (width,height)"},
    {L"Window", L"sizebox", "0,0,0,0", "widths of the borders that resize the window (left,top,right,bottom)"},
    {L"Window", L"caption", "0,0,0,0", "the band that drags the window: distances from the left, top and right edges and its height"},
    {L"Window", L"mininfo", "0,0", "smallest size the window may be resized to"},
    {L"Window", L"maxinfo", "0,0 (no limit)", "largest size the window may be resized to"},
    {L"Control", L"name", "(none)", "the name the dialogs find the control by"},
    {L"Control", L"text", "(none)", "the text shown; %{N} takes text N of the skin's texts"},
    {L"Control", L"width", "0: shares what is left", "fixed width, design units"},
    {L"Control", L"height", "0: shares what is left (labels: a line of their font)", "fixed height, design units"},
    {L"Control", L"minwidth", "0", "the width never goes below"},
    {L"Control", L"minheight", "0", "the height never goes below"},
    {L"Control", L"maxwidth", "9999", "the width never goes above"},
    {L"Control", L"maxheight", "9999", "the height never goes above"},
    {L"Control", L"pos", "0,0,0,0", "position of a floating control in its parent (left,top,right,bottom)"},
    {L"Control", L"float", "false", "placed at pos rather than by the layout; four decimals also move its edges by fractions of the parent's size"},
    {L"Control", L"padding", "0,0,0,0", "space the layout leaves around the control"},
    {L"Control", L"visible", "true", "shown; the dialogs show some hidden parts themselves"},
    {L"Control", L"enabled", "true", "takes input; disabled text is drawn in disabledtextcolor"},
    {L"Control", L"mouse", "true", "takes the mouse; false lets clicks through"},
    {L"Control", L"bkcolor", "(none: transparent)", "background colour"},
    {L"Control", L"bkimage", "(none)", "background image, drawn over bkcolor"},
    {L"Control", L"bordersize", "0", "border width, one number or one per side"},
    {L"Control", L"bordercolor", "(none)", "border colour"},
    {L"Control", L"borderround", "0,0", "corner rounding of the background and border (ellipse width,height); focusround makes the focus cue follow it"},
    {L"Control", L"accessiblename", "(none)", "what a screen reader calls a control that shows no text (the words its image shows); a control with text is read by its text"},
    {L"Container", L"inset", "0,0,0,0", "space inside the container's edges"},
    {L"Container", L"childpadding", "0", "space between children"},
    {L"Container", L"childalign", "left", "children across a column: left, center or right"},
    {L"Container", L"childvalign", "top", "children across a row: top, vcenter or bottom"},
    {L"Label", L"font", "-1: the skin's default font", "font id of a Font element"},
    {L"Label", L"textcolor", "#FF000000", "text colour"},
    {L"Label", L"disabledtextcolor", "#FFA7A6AA", "text colour while disabled"},
    {L"Label", L"align", "left (buttons: center)", "left, center or right"},
    {L"Label", L"valign", "vcenter (Text: top)", "top, vcenter or bottom"},
    {L"Label", L"textpadding", "0,0,0,0 (Text: 2,0,2,0)", "space between the edges and the text"},
    {L"Label", L"showhtml", "false", "read and kept; the text is drawn plain"},
    {L"Label", L"endellipsis", "false", "a line that does not fit ends in \"…\""},
    {L"Label", L"wordwrap", "false", "the text breaks onto as many lines as it needs (Chinese between any two characters)"},
    {L"Button", L"normalimage", "(none)", "the face"},
    {L"Button", L"hotimage", "normalimage", "the face under the pointer"},
    {L"Button", L"pushedimage", "normalimage", "the face while pressed"},
    {L"Button", L"focusedimage", "normalimage", "the face while focused; it hides the focus cue unless focuscue=\"true\""},
    {L"Button", L"disabledimage", "normalimage", "the face while disabled"},
    {L"Button", L"foreimage", "(none)", "drawn over the face"},
    {L"Button", L"focuscue", "true (false with a focusedimage)", "draw the keyboard focus cue"},
    {L"Button", L"focuscolor", "black rings, white inside", "the focus cue's outer ring; the inner one black or white, whichever stands out"},
    {L"Button", L"focusinset", "3 (1 on rows under 30 high)", "the focus cue's distance inside the edges, design units"},
    {L"Button", L"focusround", "false", "the focus cue's corners follow borderround"},
    {L"Option", L"selected", "false", "ticked"},
    {L"Option", L"selectedimage", "the button's faces", "the face while ticked"},
    {L"Option", L"selectedhotimage", "selectedimage", "the face while ticked and under the pointer"},
    {L"Option", L"selectedtextcolor", "textcolor", "text colour while ticked"},
    {L"Progress", L"foreimage", "(none)", "stretched over the part done"},
    {L"Progress", L"hor", "true", "fills from the left; false: from the bottom"},
    {L"Progress", L"min", "0", "value of an empty bar"},
    {L"Progress", L"max", "100", "value of a full bar"},
    {L"Progress", L"value", "0", "the value shown"},
    {L"Slider", L"thumbsize", "10,10", "size of the thumb"},
    {L"RichEdit", L"multiline", "true", "holds several lines"},
    {L"RichEdit", L"wantreturn", "true", "Enter breaks the line (multiline boxes)"},
    {L"RichEdit", L"wantctrlreturn", "true", "Ctrl+Enter breaks the line (multiline boxes)"},
    {L"RichEdit", L"autohscroll", "false", "scrolls sideways as the text grows; a box given paths needs it"},
    {L"RichEdit", L"maxchar", "32767", "longest text accepted"},
    {L"RichEdit", L"textcolor", "#FF000000", "text colour"},
    {L"RichEdit", L"font", "-1: the skin's default font", "font id of a Font element"},
    {L"RichEdit", L"textpadding", "0,0,0,0", "space between the edges and the text"},
};

const char* SyntaxName(kit::ValueSyntax syntax) {
  switch (syntax) {
    case kit::ValueSyntax::kText: return "text";
    case kit::ValueSyntax::kInt: return "integer";
    case kit::ValueSyntax::kBool: return "`true` or `false`";
    case kit::ValueSyntax::kColor: return "`#RRGGBB` or `#AARRGGBB`";
    case kit::ValueSyntax::kRect: return "`l,t,r,b`";
    case kit::ValueSyntax::kSize: return "`cx,cy`";
    case kit::ValueSyntax::kImage: return "image string";
    case kit::ValueSyntax::kFontId: return "font id";
    case kit::ValueSyntax::kBorderSize: return "integer or `l,t,r,b`";
    case kit::ValueSyntax::kFloat: return "`true`, `false` or four decimals";
  }
  return "text";
}

const AttributeDoc* DocOf(const wchar_t* owner, const wchar_t* name) {
  for (const AttributeDoc& doc : kDocs) {
    if (std::wstring(doc.owner) == owner && std::wstring(doc.name) == name) return &doc;
  }
  return nullptr;
}

std::string Rows(const wchar_t* owner, const std::vector<kit::AttributeSyntax>& attributes) {
  std::string rows;
  for (const kit::AttributeSyntax& a : attributes) {
    const AttributeDoc* doc = DocOf(owner, a.name);
    rows += "| `" + kit::WideToUtf8(a.name) + "` | " + SyntaxName(a.syntax) + " | " +
            (doc ? doc->defaultValue : "?") + " | " + (doc ? doc->does : "(not described)") + " |\n";
  }
  return rows;
}

}  // namespace

std::string AttributeReference() {
  std::string out =
      "# Skin reference\n\n"
      "Written by `skin_check --reference` from the kit's class descriptions; do not edit by hand (a test\n"
      "compares this file with what the code writes). Attribute names are case-sensitive, element names are not;\n"
      "each element also takes the attributes of the classes it extends.\n\n"
      "## Window\n\nThe root element of a window's layout.\n\n"
      "| attribute | value | default | what it does |\n|---|---|---|---|\n" +
      Rows(L"Window", kit::WindowAttributeSyntax());
  for (const kit::ControlClass* cls : kit::ControlClasses()) {
    out += "\n## " + kit::WideToUtf8(cls->name) + "\n\n";
    out += cls->base ? "Extends " + kit::WideToUtf8(cls->base->name) + "." : std::string("Every element extends it.");
    out += "\n";
    if (cls->attributes.empty()) {
      out += "No attributes of its own.\n";
      continue;
    }
    out += "\n| attribute | value | default | what it does |\n|---|---|---|---|\n" + Rows(cls->name, cls->attributes);
  }
  return out;
}

std::vector<std::string> UndescribedAttributes() {
  std::vector<std::string> missing;
  std::set<std::pair<std::wstring, std::wstring>> listed;
  auto check = [&](const wchar_t* owner, const std::vector<kit::AttributeSyntax>& attributes) {
    for (const kit::AttributeSyntax& a : attributes) {
      listed.insert({owner, a.name});
      if (DocOf(owner, a.name) == nullptr) missing.push_back(kit::WideToUtf8(owner) + "." + kit::WideToUtf8(a.name));
    }
  };
  check(L"Window", kit::WindowAttributeSyntax());
  for (const kit::ControlClass* cls : kit::ControlClasses()) check(cls->name, cls->attributes);
  for (const AttributeDoc& doc : kDocs) {
    if (listed.count({doc.owner, doc.name}) == 0) missing.push_back(kit::WideToUtf8(doc.owner) + "." + kit::WideToUtf8(doc.name));
  }
  return missing;
}

}  // namespace skin_tools
