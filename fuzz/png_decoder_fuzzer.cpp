// Decodes the input as a PNG, through the decoder for common kinds and through the general one
// alone: where both decode, the pixels must be the same. Inputs of odd length apply a mask colour.
#include <cstdlib>

#include "kit/core/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bool hasMask = (size & 1) != 0;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  kit::DecodedImage image;
  std::string error;
  if (kit::DecodeImage(bytes, image, error, hasMask, 0xFF00FF)) {
    if (image.width <= 0 || image.height <= 0 || image.width > kit::kMaxImageSide || image.height > kit::kMaxImageSide ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height)
      abort();
    for (uint32_t pixel : image.pixels) {
      uint32_t a = pixel >> 24;
      // Premultiplied: no colour channel exceeds alpha.
      if (((pixel >> 16) & 0xFF) > a || ((pixel >> 8) & 0xFF) > a || (pixel & 0xFF) > a) abort();
    }
  } else if (error.empty()) {
    abort();
  }
  kit::DecodedImage general;
  std::string generalError;
  if (kit::DecodeImageGenerally(bytes, general, generalError, hasMask, 0xFF00FF) && !error.empty()) {
    abort();  // the general decoder's success is never lost
  }
  if (error.empty() && generalError.empty() &&
      (general.pixels != image.pixels || general.hasAlpha != image.hasAlpha || general.width != image.width)) {
    abort();
  }
  return 0;
}
