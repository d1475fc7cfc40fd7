#pragma once
// One-dimensional minimisation on a bracket (Brent's method without
// derivatives, absolute tolerance), used by the optimisers' exact line
// searches.
#include <cstdint>

using LineFunction = double (*)(double step, void* context);

// Minimises fn over the bracket given by lower and upper (either order);
// the best point goes to *bestPoint and its value is returned.
double LineMinimize(void* context, double lower, double tolerance, double* bestPoint, LineFunction fn,
                    double upper);

// Context of LineStepValue: the function along x0 - a * direction.
struct LineStepContext {
  double (*objective)(const double* x, void* data) = nullptr;
  const double* x0 = nullptr;
  double* trial = nullptr;
  const double* direction = nullptr;
  void* data = nullptr;
  std::int32_t n = 0;
  std::int32_t* counter = nullptr;  // incremented per evaluation
};

// The standard function for LineMinimize: objective(x0 - a * direction).
double LineStepValue(double a, void* context);
