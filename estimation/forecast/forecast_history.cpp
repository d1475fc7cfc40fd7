// The forecasting engine's historical decomposition: the equations'
// residuals over the range turned into orthogonal shocks by the inverse of
// the factor, and one shock's path put back into the equations.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/forecast/forecast_engine.h"
#include "language/values/equation_value.h"
#include "numerics/matrix/gauss_jordan.h"

// Residuals are read per equation, multiplied by the inverse of the shock factor to give
// orthogonal shocks, and one shock's path can then be multiplied back into the equations' shock
// arrays. The output of ReadResiduals and FactorInverse has the shape OrthogonalShocks takes.
// `factor` must be filled and the range set beforehand. The vectors are indexed by offset from
// range.first, while the shock arrays are indexed by entry. An equation without stored residuals
// gets a warning and a row of zeros.
std::vector<std::vector<double>> ForecastEngine::ReadResiduals() const {
  const auto length = static_cast<std::size_t>(std::max(periodCount, 0));
  std::vector<std::vector<double>> u(static_cast<std::size_t>(shockCount), std::vector<double>(length, 0.0));
  for (std::int32_t i = 0; i < shockCount; ++i) {
    const ForecastEquationWork& w = equations[i];
    const SERIES* r = w.residualSeries;
    if (!r || !r->HasStorage()) {
      ReportWarning(810, w.equation ? w.equation->Name() : w.name);
      continue;
    }
    std::vector<double>& out = u[static_cast<std::size_t>(i)];
    for (std::size_t k = 0; k < length; ++k) {
      const std::int32_t t = range.first + static_cast<std::int32_t>(k);
      out[k] = r->StoredValue(t);
    }
  }
  return u;
}

std::vector<double> ForecastEngine::FactorInverse(const char* instruction) const {
  const auto n = static_cast<std::size_t>(shockCount);
  // Row k of `factor` is column k of F, so the array is F by columns, as
  // the inversion wants.
  std::vector<double> inverse(factor, factor + n * n);
  std::vector<std::int32_t> perm(n);
  std::vector<double> work(2 * n);
  // The size test skips the inversion when there are no shocks and an empty inverse is returned; a
  // nonzero status raises the error.
  if (n > 0 && InvertGaussJordan(inverse.data(), shockCount, perm.data(), work.data(), nullptr) != 0)
    RaiseError(1320, instruction);
  return inverse;
}

std::vector<std::vector<double>> ForecastEngine::OrthogonalShocks(
    const std::vector<double>& inverse, const std::vector<std::vector<double>>& residuals) const {
  const auto n = static_cast<std::size_t>(shockCount);
  const auto length = static_cast<std::size_t>(std::max(periodCount, 0));
  std::vector<std::vector<double>> v(n, std::vector<double>(length, 0.0));
  for (std::size_t t = 0; t < length; ++t) {
    bool missing = false;
    // A shock is a sum over the residuals of the whole set, so one missing residual makes every
    // shock of that period NA.
    for (std::size_t k = 0; k < n; ++k) missing = missing || IsNA(residuals[k][t]);
    for (std::size_t j = 0; j < n; ++j) {
      if (missing) {
        v[j][t] = NAValue;
        continue;
      }
      double sum = 0;
      // The inverse is stored by columns: with n = 2, row 0, column 1 is inverse[2].
      for (std::size_t k = 0; k < n; ++k) sum += inverse[k * n + j] * residuals[k][t];
      v[j][t] = sum;
    }
  }
  return v;
}

void ForecastEngine::SetShockPath(std::int32_t j, const std::vector<double>* v) {
  const auto n = static_cast<std::size_t>(shockCount);
  for (std::int32_t i = 0; i < shockCount; ++i) {
    double* shocks = equations[i].shocks;
    if (!shocks) continue;
    std::fill(shocks + range.first, shocks + range.last + 1, 0.0);
    // A null path just leaves the range cleared, which switches off the previous shock.
    if (!v) continue;
    const double impact = factor[static_cast<std::size_t>(j) * n + static_cast<std::size_t>(i)];
    for (std::int32_t k = 0; k < periodCount; ++k) {
      const double x = (*v)[static_cast<std::size_t>(k)];
      shocks[range.first + k] = IsNA(x) ? NAValue : impact * x;
    }
  }
}
