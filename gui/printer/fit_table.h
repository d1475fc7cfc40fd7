#pragma once
// The largest font in which a printer's column table fits the page width.
#include <string>

class BasePrinter;

enum PrintOrientation : int { kPrintPortrait = 1, kPrintLandscape = 2, kPrintAutomatic = 3 };

// Tries sizes from largest down to 1 in the face; answers the first whose
// columns fit (0 when none does). Automatic orientation tries portrait,
// then landscape when portrait needs more than a point less than the
// largest size, and takes landscape's size then; orientation becomes the
// one chosen.
int FitTableToPage(BasePrinter& printer, const std::string& face, int& orientation, int largest);
