#pragma once
// Weighted least squares of y on the columns of a row source over an
// entry range, every row scaled by sqrt(weight/spread). Collinearity is
// decided in column order: a column whose part orthogonal to the columns
// kept before it has squared norm at most 1e-20 of its own squared norm is
// dropped (coefficient 0, variance 0).
//
// Well-conditioned problems are solved from the cross products (blocked
// DSYRK, a Choleski factor in double); when the condition estimate of that
// factor is poor or a column looks deficient, the rows are read again into
// an orthogonal factorisation carried in long double.
#include <cstdint>

#include "estimation/regressors/obs_row.h"
#include "language/interpreter/entry_range.h"

struct WeightedFitResult {
  std::int32_t rank = 0;
  std::int32_t firstDropped = 0;  // 1-based column, 0 when none
  std::int64_t rows = 0;          // usable rows
  bool extended = false;          // solved by the long double factorisation
};

// coefficients: k values; inverse: packed k x k (X'X)^-1 over the kept
// columns, zero in the rows and columns of dropped ones; extended (or
// null) receives the coefficients before their rounding to double. The
// cross-product solution is refined once with residuals in long double.
WeightedFitResult FitWeightedLeastSquares(const ObsRowSource& source, const EntryRange& range, const double* y,
                                          double* coefficients, double* inverse, long double* extended);
// residual[t] (by entry) = y[d] - b . x in long double, NA where the
// source gives no row: the fitted values of ill-conditioned data cancel
// heavily, and coefficients rounded to double would lose the residuals.
void ComputeResidualsExtended(double* residuals, const double* y, const ObsRowSource& source,
                              const long double* coefficients, const EntryRange& range);

// The reciprocal condition estimate (1-norm, columns scaled to unit norm)
// below which the cross-product solution is not trusted: independent
// random regressors give about 0.8, the NIST Norris set 0.25, Pontius 0.04.
inline constexpr double kCrossProductMinRcond = 0.1;

// The column-order least-squares factorisation on n rows of a dense
// column-major matrix a (lda rows, k columns, y as column k), in long
// double, with the squared column norms given. Exposed for the tests.
WeightedFitResult SolveByOrthogonalFactor(long double* a, std::int32_t lda, std::int32_t n, std::int32_t k,
                                          const long double* normsSquared, double* coefficients,
                                          double* inverse, long double* extended);
