#pragma once
// Dialog units to pixels as the templates' designer expects: the base
// units are the average width of the 52 letters of the dialog's font,
// rounded as (extent / 26 + 1) / 2, and the font's height; a horizontal
// unit is a quarter of the first, a vertical one an eighth of the second.
#include "platform/dialogs.h"
#include "platform/painter/painter.h"

namespace platform {

// The dialog font of a template: its face at its point size on a screen of
// pixelsPerInch.
PainterFont DialogFont(const DialogTemplate& dialog, int pixelsPerInch);
DialogBaseUnits MeasureBaseUnits(TextMeasurer& measurer, const PainterFont& font);
// a * b / c rounded half away from zero.
int MulDivRounded(int a, int b, int c);
// Each of place and size converted on its own, as controls are made.
Rect DialogUnitsToPixels(const Rect& units, DialogBaseUnits base);

}  // namespace platform
