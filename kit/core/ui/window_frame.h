#pragma once
// The window attributes a skin's root element gives: the initial size, the caption band, the
// resizing border and the size limits, in design units; names the window does not know are kept.
#include <string>
#include <utility>
#include <vector>

#include "kit/core/geometry.h"
#include "kit/core/scale.h"

namespace kit {

struct WindowAttributes {
  Size initSize;
  Rect sizeBox;
  Rect caption;
  Size minInfo;
  Size maxInfo;
  std::vector<std::pair<std::wstring, std::wstring>> recorded;  // names the window does not know
};

class WindowFrame {
 public:
  // Names compare ignoring case; for an unknown name the first value stays. True when the
  // attribute was "size".
  bool Set(const std::wstring& name, const std::wstring& value);
  const WindowAttributes& Attributes() const { return attributes_; }
  // Whether p (client pixels) lies in the caption band at this scale and client size.
  bool InCaptionBand(Point p, const Scale& scale, Size client) const;
  // The resizing border under p: 0 none, else the side bits (1 left, 2 top, 4 right, 8 bottom).
  unsigned SizeBoxAt(Point p, const Scale& scale, Size client) const;

 private:
  WindowAttributes attributes_;
};

}  // namespace kit
