#pragma once
// The observation-loop kernels of linear estimators: packed cross products
// X'X and X'y over the usable rows of a range (mask, index map, spread and
// weight series, the row source's skip test), the solve through the packed
// Choleski inverse, residuals and weighted sums of squares. Every kernel
// works on caller buffers and allocates nothing.
#include <cstdint>

#include "estimation/regressors/obs_row.h"
#include "language/interpreter/entry_range.h"

// Flags of AccumulateXX.
namespace xxflags {
inline constexpr std::int32_t kCentre = 1;        // about the weighted means
inline constexpr std::int32_t kDivideWeight = 2;  // by the total weight
}  // namespace xxflags

// X'X = sum w/v x x' (packed n x n). With means, a first pass leaves there
// the weighted sums of the rows (with kCentre the means, which are then
// subtracted). Returns the rows used. kCentre without a means buffer is
// error 1414.
std::int64_t AccumulateXX(double* xx, double* means, const ObsRowSource& source, std::int32_t n, double* row,
                          const EntryRange& range, std::int32_t flags);
// X'y = sum w/v y x. Returns the rows used.
std::int64_t AccumulateXy(double* xy, const ObsRowSource& source, std::int32_t n, double* row,
                          const EntryRange& range, const double* y);
// out (n x m, block j = X'y_j) over the entries where both sources give a row.
std::int64_t AccumulateSystemXy(double* out, const ObsRowSource& x, std::int32_t n, double* xRow,
                                const ObsRowSource& ys, std::int32_t m, double* yRow, const EntryRange& range);
// X'X replaced by its generalised inverse (the packed Choleski inverse with
// its collinearity rule), coefficients = inverse X'y; diagonal (or null)
// receives the diagonal of X'X first. Returns the rank.
std::int32_t SolveLeastSquares(double* xx, double* xy, double* coefficients, double* diagonal,
                               const ObsRowSource& source, const double* y, std::int32_t n, double* row,
                               const EntryRange& range);
// One step of iterative refinement of coefficients solved through the
// generalised inverse of X'X (packed n x n): b += inverse X'(y - X b), the
// residuals and their products summed in long double. The cross-product
// solution loses about as many digits as the condition of X'X has; this
// step gives them back. Returns the rows used.
std::int64_t RefineLeastSquaresSolution(const double* inverse, const ObsRowSource& source, const double* y,
                                        std::int32_t n, double* row, const EntryRange& range,
                                        double* coefficients);
// residual[t] (by entry) = y[d] - b . x, NA where the source gives no row.
void ComputeResidualsOverRange(double* residuals, const double* y, const ObsRowSource& source,
                               const double* coefficients, std::int32_t n, double* row, const EntryRange& range);
// Sum of (w/v) value^2 over the admitted entries (value at the data index).
double WeightedSumOfSquares(const double* values, const EntryRange& range);
