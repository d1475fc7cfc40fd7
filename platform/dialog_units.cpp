/*
 * Computes a dialog font's pixel size and base units, then scales rectangles in dialog units by
 * them. Base units must be measured with the font the dialog is shown in, or controls will not fit
 * their texts.
 */
#include "platform/dialog_units.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace platform {

PainterFont DialogFont(const DialogTemplate& dialog, int pixelsPerInch) {
  PainterFont font;
  font.face = dialog.fontFace;
  font.pixelSize = MulDivRounded(dialog.pointSize, pixelsPerInch, 72);
  return font;
}

DialogBaseUnits MeasureBaseUnits(TextMeasurer& measurer, const PainterFont& font) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const TextMetrics metrics = measurer.Measure(font, kLetters);
  const int extent = static_cast<int>(std::lround(metrics.width));
  // extent / 26 is twice the average width, so adding 1 before halving rounds it: 338 gives 13,
  // then 7.
  return {(extent / 26 + 1) / 2, static_cast<int>(std::lround(metrics.height))};
}

int MulDivRounded(int a, int b, int c) {
  if (c == 0) return -1;
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  // Rounding works on magnitudes and the sign returns last: -5 * 6 / 4 is (30 + 2) / 4 = 8, hence
  // -8.
  const std::int64_t half = std::llabs(c) / 2;
  const bool negative = (product < 0) != (c < 0);
  const std::int64_t magnitude = (std::llabs(product) + half) / std::llabs(c);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

Rect DialogUnitsToPixels(const Rect& units, DialogBaseUnits base) {
  return {MulDivRounded(units.x, base.x, 4), MulDivRounded(units.y, base.y, 8), MulDivRounded(units.width, base.x, 4),
          MulDivRounded(units.height, base.y, 8)};
}

}  // namespace platform
