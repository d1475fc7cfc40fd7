/*
 * Accumulates cross products, solves least squares and computes residuals in passes over a range
 * of entries. ForEachEntry drives most of the loops: it applies the mask and turns an entry number
 * into a data index, and the row source may then reject the observation. SolveLeastSquares chains
 * the accumulation, the packed inverse and the product that gives the coefficients, which
 * RefineLeastSquaresSolution can improve afterwards. Residuals take a threaded path when the
 * columns can be read directly and a serial one otherwise.
 */
#include "estimation/least_squares/cross_products.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "core/app/eapplication.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "numerics/kernels/piece_runner.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/matrix/sym_packed_products.h"

namespace {

void YieldOnce() {
  if (EApplication* app = EApplication::Instance()) app->Yield(0);
}

// Calls f(e, d) for each entry the mask admits, d its data index.
template <class F>
void ForEachEntry(const EntryRange& range, F f) {
  // The mask is tested by entry, before the index map applies. If indexMap[3] is 17, the callback
  // gets (3, 17): data, weights and spreads are read at 17, while residuals are stored at 3.
  for (std::int32_t e = range.first; e <= range.last; ++e) {
    if (range.mask && range.Flag(e) == 0) continue;
    f(e, range.indexMap ? range.indexMap[e] : e);
  }
}

// The spread acts as a variance: cross products are divided by it, rows by its square root.
double SpreadAt(const EntryRange& r, std::int32_t d) { return r.spread ? r.spread[d] : 1.0; }
double WeightAt(const EntryRange& r, std::int32_t d) { return r.weights ? r.weights[d] : 1.0; }

void Zero(double* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) p[i] = 0.0;
}

// Residuals by blocks of entries, on up to this many threads: the pass is
// bound by memory, which a few threads saturate.
constexpr std::int32_t kResidualBlock = 512;
constexpr std::int32_t kResidualThreads = 4;

// residual = y - b . x at the entries start .. start + count - 1, each fit
// summed in column order. A full block passes its length as a constant,
// so the compiler can work on several entries at once.
template <class Count>
void ResidualBlock(double* residuals, const double* y, const double* const* columns, const double* coefficients,
                   std::int32_t n, std::int32_t start, Count count) {
  // The buffer is fixed, so count must not exceed kResidualBlock.
  double fit[kResidualBlock];
  for (std::int32_t i = 0; i < count; ++i) fit[i] = 0.0;
  for (std::int32_t j = 0; j < n; ++j) {
    const double b = coefficients[j];
    if (const double* x = columns[j]) {
      x += start;
      for (std::int32_t i = 0; i < count; ++i) fit[i] += b * x[i];
    } else {
      // A null column is the constant term and adds its coefficient alone.
      for (std::int32_t i = 0; i < count; ++i) fit[i] += b;
    }
  }
  const double* yy = y + start;
  double* out = residuals + start;
  for (std::int32_t i = 0; i < count; ++i) out[i] = yy[i] - fit[i];
}

// Length of a packed lower triangle: n = 4 gives 10. The cast comes first so that the product is
// formed in size_t.
std::size_t Packed(std::int32_t n) { return static_cast<std::size_t>(n) * (n + 1) / 2; }

}  // namespace

std::int64_t AccumulateXX(double* xx, double* means, const ObsRowSource& source, std::int32_t n, double* row,
                          const EntryRange& range, std::int32_t flags) {
  if ((flags & xxflags::kCentre) && !means) RaiseError(1414);
  YieldOnce();
  Zero(xx, Packed(n));
  std::int64_t rows = 0;
  if (means) {
    Zero(means, static_cast<std::size_t>(n));
    double total = 0.0;
    ForEachEntry(range, [&](std::int32_t, std::int32_t d) {
      if (!FetchObsRow(source, d, row)) return;
      // The rows are later divided by the root of the spread, so the sums here must be of those
      // scaled rows, or centring would subtract the wrong means.
      const double c = WeightAt(range, d) / std::sqrt(SpreadAt(range, d));
      for (std::int32_t j = 0; j < n; ++j) means[j] += c * row[j];
      total += WeightAt(range, d);
      ++rows;
    });
    if (flags & xxflags::kCentre) {
      // No usable row means no total weight to divide by.
      if (rows == 0) RaiseError(1414);
      for (std::int32_t j = 0; j < n; ++j) means[j] /= total;
    }
  }
  double totalWeight = 0.0;
  // The second pass counts the same rows again.
  rows = 0;
  ForEachEntry(range, [&](std::int32_t, std::int32_t d) {
    if (!FetchObsRow(source, d, row)) return;
    const double s = 1.0 / std::sqrt(SpreadAt(range, d));
    for (std::int32_t j = 0; j < n; ++j) {
      // Scale first, then centre, since the means are those of scaled rows. With weight 2, spread
      // 4 and x = 6 uncentred, the row becomes 3 and adds 2 * 9 = 18, the same as (w/v) x^2.
      row[j] *= s;
      if (flags & xxflags::kCentre) row[j] -= means[j];
    }
    const double w = WeightAt(range, d);
    double* p = xx;
    // Fills the lower triangle row by row; p moves on by i + 1 because packed row i has that many
    // elements.
    for (std::int32_t i = 0; i < n; ++i) {
      const double wi = w * row[i];
      for (std::int32_t j = 0; j <= i; ++j) p[j] += wi * row[j];
      p += i + 1;
    }
    totalWeight += w;
    ++rows;
  });
  // The divisor is the total weight, which equals the row count only when the weights average 1.
  if ((flags & xxflags::kDivideWeight) && rows > 0)
    for (std::size_t i = 0; i < Packed(n); ++i) xx[i] /= totalWeight;
  return rows;
}

std::int64_t AccumulateXy(double* xy, const ObsRowSource& source, std::int32_t n, double* row,
                          const EntryRange& range, const double* y) {
  Zero(xy, static_cast<std::size_t>(n));
  std::int64_t rows = 0;
  ForEachEntry(range, [&](std::int32_t, std::int32_t d) {
    if (!FetchObsRow(source, d, row)) return;
    // Neither y nor the row is scaled here, so the whole spread is divided out at once, which
    // matches the scaling in AccumulateXX.
    const double f = y[d] * WeightAt(range, d) / SpreadAt(range, d);
    for (std::int32_t j = 0; j < n; ++j) xy[j] += f * row[j];
    ++rows;
  });
  return rows;
}

std::int64_t AccumulateSystemXy(double* out, const ObsRowSource& x, std::int32_t n, double* xRow,
                                const ObsRowSource& ys, std::int32_t m, double* yRow, const EntryRange& range) {
  Zero(out, static_cast<std::size_t>(n) * static_cast<std::size_t>(m));
  YieldOnce();
  std::int64_t rows = 0;
  ForEachEntry(range, [&](std::int32_t, std::int32_t d) {
    // An observation missing from either source is dropped for all m equations, so the blocks rest
    // on the same rows.
    if (!FetchObsRow(x, d, xRow) || !FetchObsRow(ys, d, yRow)) return;
    const double f = WeightAt(range, d) / SpreadAt(range, d);
    for (std::int32_t j = 0; j < m; ++j) {
      double* block = out + static_cast<std::size_t>(j) * n;
      const double c = yRow[j] * f;
      for (std::int32_t i = 0; i < n; ++i) block[i] += c * xRow[i];
    }
    ++rows;
  });
  return rows;
}

std::int32_t SolveLeastSquares(double* xx, double* xy, double* coefficients, double* diagonal,
                               const ObsRowSource& source, const double* y, std::int32_t n, double* row,
                               const EntryRange& range) {
  AccumulateXX(xx, nullptr, source, n, row, range, 0);
  AccumulateXy(xy, source, n, row, range, y);
  // Must precede the factorisation, which overwrites xx. Packed diagonals sit at 0, 2, 5 and so
  // on.
  if (diagonal)
    for (std::int32_t i = 0; i < n; ++i) diagonal[i] = xx[Packed(i + 1) - 1];
  // From here xx holds the inverse, which the caller can go on to use for refinement or a
  // covariance.
  const std::int32_t rank = SymPackedFactor(xx, n, kPackedInverse, nullptr, nullptr);
  SymPackedTimesVector(xx, xy, coefficients, n);
  return rank;
}

std::int64_t RefineLeastSquaresSolution(const double* inverse, const ObsRowSource& source, const double* y,
                                        std::int32_t n, double* row, const EntryRange& range,
                                        double* coefficients) {
  YieldOnce();
  // At the solution the gradient X'(y - Xb) is nearly zero, a small difference of large sums, so
  // it is gathered in long double.
  std::vector<long double> g(static_cast<std::size_t>(n), 0.0L);
  std::int64_t rows = 0;
  ForEachEntry(range, [&](std::int32_t, std::int32_t d) {
    if (!FetchObsRow(source, d, row)) return;
    long double fit = 0.0L;
    for (std::int32_t j = 0; j < n; ++j) fit += static_cast<long double>(coefficients[j]) * row[j];
    const long double r = (y[d] - fit) * WeightAt(range, d) / SpreadAt(range, d);
    for (std::int32_t j = 0; j < n; ++j) g[static_cast<std::size_t>(j)] += r * row[j];
    ++rows;
  });
  std::vector<double> gradient(g.begin(), g.end()), step(static_cast<std::size_t>(n));
  SymPackedTimesVector(inverse, gradient.data(), step.data(), n);
  // The coefficients change only after the pass, so all residuals come from the same b. The
  // inverse should belong to the same rows, weights and spreads.
  for (std::int32_t j = 0; j < n; ++j) coefficients[j] += step[static_cast<std::size_t>(j)];
  return rows;
}

void ComputeResidualsOverRange(double* residuals, const double* y, const ObsRowSource& source,
                               const double* coefficients, std::int32_t n, double* row, const EntryRange& range) {
  if (range.last < range.first) return;
  // The serial path fetches through the single row buffer, which threads could not share; the path
  // further down never touches row.
  if (!RowsReadableFromThreads(source)) {
    // Filled beforehand so that masked entries and rejected observations end as NA.
    for (std::int32_t e = range.first; e <= range.last; ++e) residuals[e] = NAValue;
    ForEachEntry(range, [&](std::int32_t e, std::int32_t d) {
      if (!FetchObsRow(source, d, row)) return;
      double fit = 0.0;
      for (std::int32_t j = 0; j < n; ++j) fit += coefficients[j] * row[j];
      residuals[e] = y[d] - fit;
    });
    return;
  }
  // The columns read directly, the entries in pieces (on several threads
  // when the range is long); each entry's fit is summed in column order.
  const auto* columns = static_cast<const double* const*>(source.columnData);
  // With no mask, index map or skip test, entry and data index coincide and every residual gets
  // written, so no NA fill is needed.
  const bool everyEntry = !range.mask && !range.indexMap && !source.skipTest;
  auto piece = [&](std::int32_t p) {
    // Each piece works on its own copy of the range with narrowed bounds and writes only residuals
    // inside them.
    EntryRange part = range;
    PieceBounds(range.first, range.last, p, part.first, part.last);
    if (everyEntry) {
      // By blocks of entries, column after column.
      for (std::int32_t start = part.first; start <= part.last; start += kResidualBlock) {
        // The last block takes what is left: a piece of 1200 entries goes as 512, 512 and 176.
        const std::int32_t count = std::min<std::int32_t>(kResidualBlock, part.last - start + 1);
        if (count == kResidualBlock)
          ResidualBlock(residuals, y, columns, coefficients, n, start, std::integral_constant<std::int32_t, kResidualBlock>{});
        else
          ResidualBlock(residuals, y, columns, coefficients, n, start, count);
      }
      return;
    }
    for (std::int32_t e = part.first; e <= part.last; ++e) residuals[e] = NAValue;
    ForEachEntry(part, [&](std::int32_t e, std::int32_t d) {
      if (source.skipTest && source.skipTest(d, source.skipData)) return;
      double fit = 0.0;
      for (std::int32_t j = 0; j < n; ++j) fit += coefficients[j] * (columns[j] ? columns[j][d] : 1.0);
      residuals[e] = y[d] - fit;
    });
  };
  RunPieces(PieceCount(range.first, range.last), kResidualThreads, piece);
}

double WeightedSumOfSquares(const double* values, const EntryRange& range) {
  double sum = 0.0;
  if (range.last < range.first) return 0.0;
  ForEachEntry(range, [&](std::int32_t, std::int32_t d) {
    // No test for NA is made here, so the mask has to exclude entries without a value.
    sum += WeightAt(range, d) / SpreadAt(range, d) * values[d] * values[d];
  });
  return sum;
}
