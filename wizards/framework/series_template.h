#pragma once
// The template pieces of the time-series wizards (correlations, VAR and
// forecasts, cointegration) in dialog units, numbered as EDialog numbers
// them (control n has the id 1000 + n): OK and Cancel at the bottom right,
// labels 8 high at their place, lists that drop 80.
#include "platform/dialogs.h"

namespace seriestemplate {

platform::DialogControl Label(int n, const char* text, int x, int y, int w);
// A drop-down list or a combo box (the kind), its dropped list included.
platform::DialogControl List(platform::ControlKind kind, int n, int x, int y, int w);
// The template of w by h with OK and Cancel.
platform::DialogTemplate Frame(const char* title, int w, int h);
// The title and note labels from control n, then the start and end
// fields with their spins (n + 2 to n + 5) below them.
void DateFields(platform::DialogTemplate& t, int n, const char* title, const char* note, int x, int y);

}  // namespace seriestemplate
