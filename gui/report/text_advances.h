#pragma once
// Widths of texts in one font summed from the advance of each character,
// measured once per character: the cells of a long column are measured
// without laying out every text. Kerning narrows a text far more often
// than it widens it, so the sum is a width the text fits in. A text with
// bytes beyond ASCII is measured whole.
#include <array>
#include <string_view>

#include "platform/painter/painter.h"

class TextAdvances {
 public:
  TextAdvances(TextMeasurer& measurer, const PainterFont& font) : measurer_(measurer), font_(font) {}
  double Width(std::string_view text);

 private:
  static constexpr int kAscii = 128;
  TextMeasurer& measurer_;
  PainterFont font_;
  std::array<double, kAscii> advances_{};
  std::array<bool, kAscii> known_{};
};
