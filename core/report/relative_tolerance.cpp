#include "core/report/relative_tolerance.h"

double RelativeTolerance = 1e-12;

void ComputeRelativeTolerance() {
  // volatile keeps the sum in a double, never in a wider register.
  volatile double sum = 0.0;
  double x = 1.0;
  for (;;) {
    sum = 1.0 + x;
    if (sum == 1.0) break;
    x *= 0.5;
  }
  RelativeTolerance = 2.0 * x;
}
