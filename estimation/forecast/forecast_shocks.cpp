// The forecasting engine's shocks: first-period shocks, shock paths and
// matrices of paths, the factor that turns orthogonal shocks into equation
// shocks, and the shocks' labels.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/forecast/forecast_engine.h"
#include "language/values/matrix_value.h"
#include "language/values/model_value.h"
#include "language/values/series_table.h"
#include "numerics/matrix/sym_packed_factor.h"

namespace {

// Shocks are put into the equations' arrays from user input or as impulses from the factor, which
// is built from a given factor matrix, a covariance matrix or the equations' own variances. Row k
// of `factor` holds the effect of orthogonal shock k on the equations. SolveResponses runs the set
// once per shock, so it needs the factor, the shock arrays and the prepared lag data beforehand.
// Shocks belong to the first shockCount equations.
std::size_t At(std::int32_t row, std::int32_t column, std::int32_t n) {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(n) + static_cast<std::size_t>(column);
}

}  // namespace

void ForecastEngine::AllocShockArrays() {
  if (count < identityCount + shockCount) RaiseError(1304);
  // Arrays that already exist are kept with their contents; new ones start at zero.
  for (std::int32_t i = 0; i < shockCount; ++i)
    if (!equations[i].shocks) equations[i].shocks = NewArray(range.first, range.last, 0);
}

int ForecastEngine::SetShocks(const ShockInput& input, std::int32_t pathStart, bool extra) {
  // Without input the result is 0, and `extra` decides whether zero arrays are still made.
  // Otherwise the first form found is used, in the order card, vector, paths, matrix.
  if (!input.card && !input.vector && !input.paths && !input.matrix) {
    if (extra) AllocShockArrays();
    return 0;
  }
  AllocShockArrays();
  if (input.card || input.vector) {
    const auto* values =
        input.card ? input.card : static_cast<const double*>(input.vector->GetDataChecked(shockCount, 1));
    // Card and vector values hit the first period alone, and an empty range has no such entry to
    // write.
    if (periodCount > 0)
      for (std::int32_t i = 0; i < shockCount; ++i) equations[i].shocks[range.first] = values[i];
    factorColumns = 1;
    return 1;
  }
  if (input.paths) {
    // A path start of 0 means the working range. Otherwise the entries are shifted: with
    // range.first = 1 and a start of 101, shocks[1] comes from entry 101.
    const std::int32_t from = pathStart != 0 ? pathStart : range.first;
    for (std::int32_t i = 0; i < shockCount; ++i) {
      ForecastEquationWork& w = equations[i];
      SERIES* s = i < input.pathCount ? SeriesByNumber(input.pathSeries[i]) : nullptr;
      if (!s || IsPseudoSeries(s)) {
        // A null array means no shocks for this equation; the solution routines test for it before
        // adding.
        w.shocks = nullptr;
        continue;
      }
      if (periodCount == 0) continue;
      s->MakeRangeAvailable({from, from + periodCount - 1}, "Using");
      const double* d = s->RealData();
      for (std::int32_t k = 0; k < periodCount; ++k) w.shocks[range.first + k] = d[from + k];
    }
    factorColumns = 1;
    return 1;
  }
  std::int32_t rows = 0, cols = 0;
  const auto* data = static_cast<const double*>(input.matrix->GetData(&rows, &cols));
  if (cols < shockCount) RaiseError(1305, "MATRIX", static_cast<long>(cols), "cols", static_cast<long>(shockCount));
  // Extra rows are ignored, and with too few rows the later periods keep what the array already
  // held.
  const std::int32_t periods = std::min(periodCount, rows);
  for (std::int32_t i = 0; i < shockCount; ++i)
    for (std::int32_t k = 0; k < periods; ++k)
      equations[i].shocks[range.first + k] = data[static_cast<std::size_t>(i) * rows + k];
  factorColumns = cols;
  return 1;
}

void ForecastEngine::BuildShockFactor(MATRIX* covariance, MATRIX* factorMatrix) {
  const std::int32_t n = shockCount;
  factor = static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(std::max(n * n, 1)), sizeof(double)));
  std::fill(factor, factor + std::max(n * n, 1), 0.0);
  if (factorMatrix) {
    std::int32_t rows = 0, cols = 0;
    const auto* f = static_cast<const double*>(factorMatrix->GetData(&rows, &cols));
    if (rows != n) RaiseError(1305, "FACTOR", static_cast<long>(rows), "rows", static_cast<long>(n));
    // Fewer columns than equations are allowed: the remaining rows of `factor` stay zero, and
    // factorColumns tells how many to use.
    const std::int32_t k = std::min(std::max(cols, 1), n);
    factorColumns = k;
    for (std::int32_t r = 0; r < k; ++r) {
      const std::int32_t g = equations[r].shockColumn;
      if (g < 0 || g >= k) RaiseError(1501, "column for VCV", static_cast<long>(g + 1), 1L, static_cast<long>(k));
      for (std::int32_t j = 0; j < n; ++j) {
        const std::int32_t row = equations[j].shockColumn;
        if (row < 0 || row >= n) RaiseError(1501, "column for VCV", static_cast<long>(row + 1), 1L, static_cast<long>(n));
        // Both indices go through shockColumn, because the matrix follows the user's ordering and
        // `factor` the engine's. The input is stored by columns, so column g starts at g * rows.
        factor[At(r, j, n)] = f[static_cast<std::size_t>(g) * rows + row];
      }
    }
    return;
  }
  // An explicit covariance wins over the model's own; with neither, the shocks are taken as
  // uncorrelated.
  if (!covariance && model) covariance = model->GetCovariance();
  factorColumns = n;
  if (covariance) {
    FactorCovariance(covariance);
    return;
  }
  for (std::int32_t i = 0; i < n; ++i) {
    const double v = equations[i].variance;
    // A variance of 4 gives an impact of 2; a missing or non-positive one gives no shock.
    factor[At(i, i, n)] = IsNA(v) || v <= 0 ? 0.0 : std::sqrt(v);
  }
}

void ForecastEngine::FactorCovariance(MATRIX* covariance) {
  const std::int32_t n = shockCount;
  const auto* v = static_cast<const double*>(covariance->GetDataChecked(n, n));
  // The lower triangle is packed by rows, so row 2, column 0 is element 3. The extra element keeps
  // the array non-empty when n is zero.
  std::vector<double> packed(static_cast<std::size_t>(n) * (n + 1) / 2 + 1);
  auto packedAt = [](std::int32_t r, std::int32_t c) {
    return static_cast<std::size_t>(r) * (r + 1) / 2 + static_cast<std::size_t>(c);
  };
  for (std::int32_t r = 0; r < n; ++r) {
    const std::int32_t a = equations[r].shockColumn;
    if (a < 0 || a >= n) RaiseError(1501, "column for VCV", static_cast<long>(a + 1), 1L, static_cast<long>(n));
    for (std::int32_t c = 0; c <= r; ++c) {
      const std::int32_t b = equations[c].shockColumn;
      // Reordering can put the column above the row, so the larger index is taken as the row to
      // stay in the stored triangle.
      packed[packedAt(r, c)] = v[packedAt(std::max(a, b), std::min(a, b))];
    }
  }
  SymPackedFactor(packed.data(), n, kPackedFactor, nullptr, nullptr);
  // The triangle is written transposed: shock r affects equation r and those after it, and the
  // other elements stay zero from BuildShockFactor.
  for (std::int32_t r = 0; r < n; ++r)
    for (std::int32_t j = r; j < n; ++j) factor[At(r, j, n)] = packed[packedAt(j, r)];
}

void ForecastEngine::SetShockLabels(MATRIX* labels, std::int32_t shocks) {
  if (!labels) return;
  std::int32_t rows = 0, cols = 0;
  labels->GetData(&rows, &cols);
  if (rows != shocks || cols > 1)
    RaiseError(605, static_cast<long>(shocks), 1L, static_cast<long>(rows), static_cast<long>(cols));
  for (std::int32_t r = 0; r < shocks && r < count; ++r) {
    const auto* text = static_cast<const char*>(labels->VectorElement(r + 1));
    std::strncpy(equations[r].name, text ? text : "", 16);
    // strncpy adds no terminator when the text fills all 16 characters.
    equations[r].name[16] = '\0';
  }
}

void ForecastEngine::SetImpulse(std::int32_t k) {
  for (std::int32_t i = 0; i < shockCount; ++i) {
    ForecastEquationWork& w = equations[i];
    if (!w.shocks) continue;
    // Clearing starts maxMALag entries before the range, so no earlier shock is left there for
    // lagged terms; the array must reach back that far.
    std::fill(w.shocks + range.first - w.maxMALag, w.shocks + range.last + 1, 0.0);
    if (periodCount > 0) w.shocks[range.first] = factor[At(k, i, shockCount)];
  }
}

// The result is ordered by shock, then equation: with three equations, shock 1 and equation 2 are
// at index 5. The pointers are indexed by entry and refer to the solution arrays themselves, not
// to copies.
std::vector<const double*> ForecastEngine::SolveResponses(void (*solved)(ForecastEngine&, std::int32_t)) {
  std::vector<const double*> paths;
  paths.reserve(static_cast<std::size_t>(shockCount) * static_cast<std::size_t>(count));
  for (std::int32_t k = 0; k < shockCount; ++k) {
    SetImpulse(k);
    BindTermData(termmode::kResponse);
    Solve();
    // The callback runs while this shock's solution is still in the equations, before fresh arrays
    // replace it.
    if (solved) solved(*this, k);
    for (std::int32_t i = 0; i < count; ++i) paths.push_back(equations[i].solution);
    // Fresh solution arrays for the next shock keep these paths.
    PrepareLagData(termmode::kResponse);
  }
  return paths;
}
