// Tiles with captions composed into one picture, the captions drawn by GDI.
#include "contact_sheet.h"

#include <algorithm>
#include <cstring>

namespace skin_preview {

void ContactSheet::Add(int row, const std::wstring& caption, wizard_driver::Picture picture) {
  tiles_.push_back(Tile{row, caption, std::move(picture)});
}

std::vector<ContactSheet::Placed> ContactSheet::Layout() const {
  std::vector<Placed> placed;
  // Rows keep the order they were first used, not numeric order: tiles added to rows 2, 0, 2 put
  // row 2 above row 0.
  std::vector<int> rows;
  for (const Tile& tile : tiles_) {
    if (std::find(rows.begin(), rows.end(), tile.row) == rows.end()) rows.push_back(tile.row);
  }
  int top = kGap;
  for (int row : rows) {
    int left = kGap, height = 0;
    for (const Tile& tile : tiles_) {
      if (tile.row != row) continue;
      // Each picture sits below a caption band kCaptionHeight high, and the rectangle covers only
      // the picture.
      const int y = top + kCaptionHeight;
      placed.push_back(Placed{tile.caption, RECT{left, y, left + tile.picture.width, y + tile.picture.height}});
      left += tile.picture.width + kGap;
      // A row is as tall as its tallest picture plus its caption.
      height = std::max(height, kCaptionHeight + tile.picture.height);
    }
    top += height + kGap;
  }
  return placed;
}

bool ContactSheet::Render(wizard_driver::Picture* sheet) const {
  const std::vector<Placed> placed = Layout();
  // With no tiles there is nothing to draw, and Render, and so Save, returns false.
  if (placed.empty()) return false;
  int width = 0, height = 0;
  for (const Placed& p : placed) {
    // The sheet ends one gap past the furthest right and bottom edges.
    width = std::max<int>(width, p.rect.right + kGap);
    height = std::max<int>(height, p.rect.bottom + kGap);
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows, as a Picture holds them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC dc = ::CreateCompatibleDC(nullptr);
  HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) {
    ::DeleteDC(dc);
    return false;
  }
  HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
  auto* pixels = static_cast<uint32_t*>(bits);
  std::fill(pixels, pixels + static_cast<size_t>(width) * height, 0xFFE8E8E8u);
  for (size_t i = 0; i < placed.size(); ++i) {
    const wizard_driver::Picture& picture = tiles_[i].picture;
    for (int y = 0; y < picture.height; ++y) {
      // Each picture is copied one row at a time, since the sheet's rows are width pixels apart
      // and the picture's are only its own width.
      std::memcpy(pixels + static_cast<size_t>(placed[i].rect.top + y) * width + placed[i].rect.left,
                  picture.pixels.data() + static_cast<size_t>(y) * picture.width, picture.width * sizeof(uint32_t));
    }
  }
  ::GdiFlush();
  // Captions use the stock GUI font on a transparent background, so the grey fill shows around
  // them.
  HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, RGB(0x20, 0x20, 0x20));
  for (const Placed& p : placed) {
    // The caption band ends 4 pixels above the picture. Its text is bottom-aligned on one line,
    // and cut with an ellipsis when wider than the tile.
    RECT caption{p.rect.left, p.rect.top - kCaptionHeight, p.rect.right, p.rect.top - 4};
    ::DrawTextW(dc, p.caption.c_str(), static_cast<int>(p.caption.size()), &caption,
                DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  ::GdiFlush();
  sheet->width = width;
  sheet->height = height;
  // The bits are copied out before the bitmap is deleted. The flush above makes sure GDI's text
  // has reached them.
  sheet->pixels.assign(pixels, pixels + static_cast<size_t>(width) * height);
  ::SelectObject(dc, oldFont);
  ::SelectObject(dc, oldBitmap);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
  return true;
}

bool ContactSheet::Save(const std::wstring& path) const {
  wizard_driver::Picture sheet;
  // Save fails if rendering fails, and if writing the PNG fails.
  return Render(&sheet) && wizard_driver::SavePng(sheet, path);
}

}  // namespace skin_preview
