#pragma once
// Text of a double that reads back as the same double, for writers that
// have no picture to follow.
#include <string>

// Six decimals ("%lf") when they read back exactly and add no more than
// the decimals to the shortest form, as for most data; else the shortest
// text that reads back exactly (an exponent form where that is shorter).
std::string LosslessRealText(double value);

// The value in "%.15g" when that reads back as the same double, as most
// data do; else with the 16 or 17 significant digits it needs.
std::string LosslessGeneralText(double value);
