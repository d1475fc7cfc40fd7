/*
 * Adds up cached one-character advances, and drops the partial sum for one measurement of the
 * whole text at the first byte of 128 or more.
 */
#include "gui/report/text_advances.h"

double TextAdvances::Width(std::string_view text) {
  double width = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= kAscii) return measurer_.Measure(font_, text).width;
    // The flag decides, not the advance, so a character of zero width is also measured only once.
    if (!known_[byte]) {
      advances_[byte] = measurer_.Measure(font_, std::string_view(&c, 1)).width;
      known_[byte] = true;
    }
    width += advances_[byte];
  }
  return width;
}
