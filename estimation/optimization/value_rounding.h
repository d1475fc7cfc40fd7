#pragma once
// How far rounding may have moved one value of an objective: a sum over
// entries carries the rounding of its terms, so some units of the last
// place of its magnitude.
#include <cfloat>
#include <cmath>

inline double ValueRounding(double magnitude) {
  constexpr double kUnits = 16.0;
  return kUnits * DBL_EPSILON * std::fabs(magnitude);
}
