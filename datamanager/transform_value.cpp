/*
 * Maps one value at a time, testing for missing first; for example, 4 gives 4, ln 4, -1 and -0.25
 * under types 1 to 4.
 */
#include "datamanager/transform_value.h"

#include <cmath>

#include "core/text/na_value.h"

double TransformValue(int type, double x) {
  if (IsNA(x)) return NAValue;
  switch (type) {
    case 1: return x < 0 ? NAValue : 2 * std::sqrt(x);
    case 2: return x <= 0 ? NAValue : std::log(x);
    case 3: return x <= 0 ? NAValue : -2 / std::sqrt(x);
    case 4: return x == 0 ? NAValue : -1 / x;
    default: return x;
  }
}
