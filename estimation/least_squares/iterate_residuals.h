#pragma once
// Residuals of a linear equation with moving-average terms, which read
// earlier residuals, and their derivatives in the coefficients: the model
// the Gauss-Newton iterations fit when an equation is re-estimated.
#include <cstdint>

#include "estimation/regressors/obs_row.h"
#include "language/interpreter/entry_range.h"

struct IterateModel {
  ObsRowSource rows{};            // the equation's terms; the MA columns read `residuals`
  const double* dependent = nullptr;  // by entry
  double* row = nullptr;          // n
  std::int32_t n = 0;
  // The moving-average terms: their positions among the terms and lags.
  const std::int32_t* maIndex = nullptr;
  const std::int32_t* maLags = nullptr;
  std::int32_t maCount = 0;
};

// out(t) = y(t) - b . x(t) over the range in order (each residual feeds
// the MA columns of later entries); 0 when one exceeds 1e100 in size.
int IterateResiduals(const double* b, double* out, const EntryRange* range, void* model);
// d(t) = -x_k(t) - sum over the MA terms j of theta_j d(t - lag_j).
void IterateDerivative(const double* b, double* out, std::int32_t k, const double* residuals,
                       const EntryRange* range, void* model);
// The Gauss-Newton members for the least-squares fit of an IterateModel.
int IterateCrossProducts(double* invHessian, double* gradient, double* direction, double* work2,
                         const ObsRowSource* rows, double* residuals, std::int32_t n, double* work1,
                         const EntryRange* range, void* context);
double IterateSquares(const double* residuals, const EntryRange* range, void* context);
