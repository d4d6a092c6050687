// Measuring a label's text against its box.
#include "text_fit.h"

#include "kit/core/ui/control_site.h"

namespace skin_tools {

TextFit MeasureTextFit(const kit::Label& label, const std::wstring& text) {
  TextFit fit;
  const kit::ControlSite* site = label.Site();
  // A label with no site, or whose site does not measure text, returns the default TextFit, which
  // says it fits, so such labels are never reported.
  if (site == nullptr || !site->MeasuresText()) return fit;
  const std::wstring shown = site->ExpandTexts(text.empty() ? label.GetText() : text);
  // A text that expands to nothing also keeps the default and counts as fitting.
  if (shown.empty()) return fit;
  const kit::Rect box = label.TextRectPixels();
  fit.haveWidth = box.Width();
  fit.haveHeight = box.Height();
  fit.needWidth = site->PixelTextWidth(label.FontId(), shown);
  fit.wraps = label.Wraps();
  if (fit.wraps) {
    fit.lines = static_cast<int>(label.WrapLines(shown).size());
    fit.needHeight = fit.lines * site->PixelLineHeight(label.FontId());
    // The width is not compared, since the lines are broken to the box's width; only the height
    // decides. For example, 3 lines at 16 pixels need 48, which fails in a 40-pixel box.
    fit.fits = fit.haveWidth > 0 && fit.needHeight <= fit.haveHeight;
  } else {
    fit.needHeight = site->PixelLineHeight(label.FontId());
    // An ending ellipsis fits at any width.
    fit.fits = label.EndsInEllipsis() || fit.needWidth <= fit.haveWidth;
  }
  return fit;
}

// The design length from start whose scaled span holds need pixels. Edges, not lengths, are
// scaled: the first length whose scaled span is long enough.
static int DesignLengthThatHolds(const kit::Scale& scale, int start, int need) {
  // CeilToDesign gives the first guess. Each step adds one design unit until the scaled edges span
  // need pixels, because rounded edges can hold fewer pixels than the length alone suggests.
  int length = scale.CeilToDesign(need);
  while (scale.Edge(start + length) - scale.Edge(start) < need) ++length;
  return length;
}

int WidthThatHolds(const kit::Label& label, int needWidth) {
  const kit::Rect& padding = label.TextPadding();
  // Scaling depends on position, so the span starts at the text's own left edge: the box's design
  // left plus its left padding.
  const int left = label.DesignPos().left + padding.left;
  return DesignLengthThatHolds(label.Site()->GetScale(), left, needWidth) + padding.left + padding.right;
}

int HeightThatHolds(const kit::Label& label, int needHeight) {
  const kit::Rect& padding = label.TextPadding();
  const int top = label.DesignPos().top + padding.top;
  return DesignLengthThatHolds(label.Site()->GetScale(), top, needHeight) + padding.top + padding.bottom;
}

// A wrapping box is told only a height; widenTo is not used for it.
std::string TextFitFix(const TextFit& fit, int widenTo, int heightTo) {
  if (fit.wraps) {
    return "make it " + std::to_string(heightTo) + " high, or shorten the text";
  }
  return "widen it to " + std::to_string(widenTo) +
         ", shorten the text, or add endellipsis=\"true\" (ends it in \"…\") or wordwrap=\"true\" (breaks it "
         "onto more lines, given the height)";
}

}  // namespace skin_tools
