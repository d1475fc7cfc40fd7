/*
 * Measures the rounding limit of double and scales it by a reference to judge smallness.
 */
#include "core/precision/relative_precision.h"
#include "core/app/start_up_code.h"

#include <cmath>

double RelativePrecision = 1e-12;

ZOLT_START_UP_CODE void MeasureRelativePrecision() {
  // volatile keeps the comparison in double precision.
  volatile double x = 1.0;
  volatile double sum = 2.0;
  while (sum != 1.0) {
    x = x / 2.0;
    sum = 1.0 + x;
  }
  // The loop stops at x = 2^-53, where 1 + x rounds to 1, so doubling gives 2^-52.
  RelativePrecision = 2.0 * x;
}

int IsNegligible(double x, double reference) {
  return std::fabs(reference) * RelativePrecision >= std::fabs(x) ? 1 : 0;
}
