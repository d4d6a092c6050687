#pragma once
// Whether a text fits the box that shows it, measured with the window's own text measures at its
// current scale, and the plain-words fix when it does not.
#include <string>

#include "kit/core/ui/label.h"

namespace skin_tools {

struct TextFit {
  bool fits = true;
  bool wraps = false;   // measured as lines broken to the box's width
  int needWidth = 0;    // pixels: the text on one line
  int haveWidth = 0;    // pixels: the box's text rectangle
  int needHeight = 0;   // pixels: the lines it takes (wrapping boxes)
  int haveHeight = 0;
  int lines = 1;
};

// label's text (or text, when not empty: what the dialog writes there) in its text rectangle.
// A single line fits when it is no wider than the rectangle, or ends in "…" (endellipsis); a
// wrapping one when its lines are no taller. The label's window must measure text.
TextFit MeasureTextFit(const kit::Label& label, const std::wstring& text);

// The design width that holds a single line of needWidth pixels at the window's scale with the
// label's text padding: what "widen" asks for.
int WidthThatHolds(const kit::Label& label, int needWidth);
// The design height that holds needHeight pixels of lines, with the text padding.
int HeightThatHolds(const kit::Label& label, int needHeight);
// How to make it fit, in plain words: widen the box, shorten the text, or ask for "…" or for
// wrapping (a wrapping box: make it taller or shorten the text).
std::string TextFitFix(const TextFit& fit, int widenTo, int heightTo);

}  // namespace skin_tools
