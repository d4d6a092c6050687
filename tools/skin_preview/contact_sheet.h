#pragma once
// One picture of many: labelled tiles in rows (the previewer's --sheet), saved as a PNG.
#include <windows.h>

#include <string>
#include <vector>

#include "wizard_driver.h"

namespace skin_preview {

class ContactSheet {
 public:
  // Adds a tile to the row (rows in the order first used), its caption above it.
  void Add(int row, const std::wstring& caption, wizard_driver::Picture picture);
  // The sheet: rows top to bottom, tiles left to right, each under its caption.
  bool Render(wizard_driver::Picture* sheet) const;
  bool Save(const std::wstring& path) const;

  // Where each tile landed, for tests reading the sheet: its caption and rectangle.
  struct Placed {
    std::wstring caption;
    RECT rect;
  };
  std::vector<Placed> Layout() const;

  static constexpr int kCaptionHeight = 22;
  static constexpr int kGap = 12;

 private:
  struct Tile {
    int row;
    std::wstring caption;
    wizard_driver::Picture picture;
  };
  std::vector<Tile> tiles_;
};

}  // namespace skin_preview
