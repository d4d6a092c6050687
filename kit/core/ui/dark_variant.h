#pragma once
// A skin's dark variant: the colours it draws in dark mode and the names of its dark images.
//
// A skin gives its dark variant in two ways, and needs no copy of any layout file:
// - colours: "dark.xml" beside the layouts maps the light colours the layouts write to dark ones,
//   per role (backgrounds, text, borders) or for every role at once;
// - images: a dark image is a partner file of the light one, "dark/<name>" ("images/dark/" in a
//   skin folder), its 2x file "dark/<name>@2x.png" beside it.
// Whatever the variant does not give (a colour it does not map, an image without partner) is
// drawn as in light mode.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "kit/core/xml_document.h"

namespace kit {

// The layout file that holds the dark colours.
inline constexpr wchar_t kDarkColorsFile[] = L"dark.xml";
// The folder, inside a package, of the dark images.
inline constexpr wchar_t kDarkImageFolder[] = L"dark/";

// What a colour is drawn as, which is how dark.xml tells apart one light colour used twice
// (white text on a blue button, and a white page behind it).
enum class ColorRole { kBackground, kText, kBorder };

// dark.xml's colours: light to dark, matched on red, green and blue (the alpha written in either
// file is not compared, and the drawn colour keeps its own).
class DarkColors {
 public:
  // A role-specific entry wins over one for every role.
  void Add(ColorRole role, uint32_t light, uint32_t dark) { byRole_[{static_cast<int>(role), light & kRgb}] = dark; }
  void AddForEveryRole(uint32_t light, uint32_t dark) { everyRole_[light & kRgb] = dark; }
  // The colour drawn in dark mode: the mapped colour's red, green and blue with color's alpha;
  // color itself when the variant does not map it.
  uint32_t Resolve(ColorRole role, uint32_t color) const;
  bool Empty() const { return byRole_.empty() && everyRole_.empty(); }
  void Clear() {
    byRole_.clear();
    everyRole_.clear();
  }

 private:
  static constexpr uint32_t kRgb = 0x00FFFFFF;
  std::map<std::pair<int, uint32_t>, uint32_t> byRole_;
  std::map<uint32_t, uint32_t> everyRole_;
};

// A mistake in dark.xml, where it stands.
struct DarkColorsProblem {
  XmlPosition at;
  std::string message;
};

// Reads dark.xml:
//   <Dark>
//     <Background light="#FFFFFF" dark="#1E1F22" />   backgrounds (bkcolor)
//     <Text light="#333333" dark="#E3E3E3" />         text (textcolor and its states)
//     <Border light="#E0E0E0" dark="#3A3D42" />       borders (bordercolor)
//     <Color light="#999999" dark="#A6A6A6" />        every role
//   </Dark>
// Entries that cannot be read are left out and told in problems; false when the document does
// not parse at all (then colors is empty).
bool ParseDarkColors(std::string_view utf8, DarkColors& colors, std::vector<DarkColorsProblem>& problems);

// The dark partner's name of an image file: "dark/<file>".
std::wstring DarkPartnerName(const std::wstring& file);
// Whether an entry is a dark image (under "dark/"); light receives the light image's name.
bool IsDarkPartnerName(const std::wstring& entry, std::wstring& light);

}  // namespace kit
