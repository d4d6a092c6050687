// Saving a captured picture as PNG through the system's GDI+.
#include <windows.h>
#include <objidl.h>  // PROPID and IStream, which GDI+ needs and the lean Windows headers leave out
#include <gdiplus.h>

#include "wizard_driver.h"

namespace wizard_driver {

namespace {

// The PNG encoder's class id, fixed by GDI+.
const CLSID kPngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

}  // namespace

bool SavePng(const Picture& picture, const std::wstring& path) {
  if (picture.width <= 0 || picture.height <= 0) return false;
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return false;
  bool saved = false;
  {
    std::vector<uint32_t> opaque(picture.pixels);
    for (uint32_t& p : opaque) p |= 0xFF000000;
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (Gdiplus::DllExports::GdipCreateBitmapFromScan0(picture.width, picture.height, picture.width * 4,
                                                       PixelFormat32bppARGB, reinterpret_cast<BYTE*>(opaque.data()),
                                                       &bitmap) == Gdiplus::Ok) {
      saved = Gdiplus::DllExports::GdipSaveImageToFile(bitmap, path.c_str(), &kPngEncoder, nullptr) == Gdiplus::Ok;
      Gdiplus::DllExports::GdipDisposeImage(bitmap);
    }
  }
  Gdiplus::GdiplusShutdown(token);
  return saved;
}

}  // namespace wizard_driver
