// Reading dark.xml, resolving colours in dark mode, and the names of dark images.
#include "kit/core/ui/dark_variant.h"

#include "kit/core/values.h"

namespace kit {

// The colour's red, green and blue are looked up under the role first, then among the entries for
// every role, and the drawn colour's alpha is kept either way. For example, 0x80FFFFFF drawn as
// text, with a Text entry mapping FFFFFF to E3E3E3, resolves to 0x80E3E3E3; with no match, the
// colour comes back unchanged.
uint32_t DarkColors::Resolve(ColorRole role, uint32_t color) const {
  const uint32_t rgb = color & kRgb;
  auto own = byRole_.find({static_cast<int>(role), rgb});
  if (own != byRole_.end()) return (color & ~kRgb) | (own->second & kRgb);
  auto every = everyRole_.find(rgb);
  if (every != everyRole_.end()) return (color & ~kRgb) | (every->second & kRgb);
  return color;
}

namespace {

struct RoleElement {
  const wchar_t* name;
  bool everyRole;
  ColorRole role;
};

// Each element name maps to a role. Color is the every-role entry, so its role field is never
// read, because every-role entries go through AddForEveryRole.
constexpr RoleElement kRoleElements[] = {{L"Background", false, ColorRole::kBackground},
                                         {L"Text", false, ColorRole::kText},
                                         {L"Border", false, ColorRole::kBorder},
                                         {L"Color", true, ColorRole::kBackground}};

}  // namespace

bool ParseDarkColors(std::string_view utf8, DarkColors& colors, std::vector<DarkColorsProblem>& problems) {
  // Clearing first means a document that does not parse, or has the wrong root, leaves colors
  // empty, and a second read keeps nothing from the first.
  colors.Clear();
  XmlElement root;
  std::string error;
  XmlPosition errorAt;
  if (!ParseXmlDocument(utf8, root, error, errorAt)) {
    problems.push_back({errorAt, error});
    return false;
  }
  // A wrong root is a problem, not a parse failure: the call still returns true, with no colour
  // read.
  if (!EqualsIgnoreCase(root.name, L"Dark")) {
    problems.push_back({root.at, "the root element is " + WideToUtf8(root.name) + ", not Dark: no colour is read"});
    return true;
  }
  for (const XmlElement& entry : root.children) {
    const RoleElement* kind = nullptr;
    for (const RoleElement& candidate : kRoleElements) {
      // The loop does not stop at a match, but the names in the table differ, so at most one entry
      // matches.
      if (EqualsIgnoreCase(entry.name, candidate.name)) kind = &candidate;
    }
    if (kind == nullptr) {
      problems.push_back({entry.at, WideToUtf8(entry.name) + " is none of Background, Text, Border and Color"});
      continue;
    }
    const std::wstring* light = entry.Attribute(L"light");
    const std::wstring* dark = entry.Attribute(L"dark");
    if (light == nullptr || dark == nullptr) {
      problems.push_back({entry.at, WideToUtf8(entry.name) + " needs both light and dark"});
      continue;
    }
    bool readable = true;
    // Unknown attributes are only reported. A light or dark value that fails CheckColor drops the
    // whole entry, and the remaining attributes are still checked so each bad one is reported.
    for (const XmlAttribute& attribute : entry.attributes) {
      if (attribute.name != L"light" && attribute.name != L"dark") {
        problems.push_back({attribute.at, WideToUtf8(attribute.name) + " is neither light nor dark: it has no effect"});
        continue;
      }
      const std::string why = CheckColor(attribute.value);
      if (!why.empty()) {
        problems.push_back({attribute.at, WideToUtf8(attribute.name) + "=\"" + WideToUtf8(attribute.value) + "\": " + why});
        readable = false;
      }
    }
    if (!readable) continue;
    if (kind->everyRole) {
      // Both maps assign, so a later entry for the same light colour (and role) replaces an
      // earlier one.
      colors.AddForEveryRole(ParseColor(*light), ParseColor(*dark));
    } else {
      colors.Add(kind->role, ParseColor(*light), ParseColor(*dark));
    }
  }
  return true;
}

std::wstring DarkPartnerName(const std::wstring& file) { return kDarkImageFolder + file; }

bool IsDarkPartnerName(const std::wstring& entry, std::wstring& light) {
  const std::wstring folder = kDarkImageFolder;
  // The entry must be longer than the folder name, so "dark/" alone is no partner. The prefix is
  // compared ignoring case, so "Dark/logo.png" gives the light name "logo.png".
  if (entry.size() <= folder.size() || !EqualsIgnoreCase(std::wstring_view(entry).substr(0, folder.size()), folder)) {
    return false;
  }
  light = entry.substr(folder.size());
  return true;
}

}  // namespace kit
