/*
 * Prepares prior information for a system of n equations with p lags of each variable and d
 * further regressors. BuildPriorMatrix fills one column of n p + d + 1 rows per equation with
 * reciprocal prior standard deviations, and ScalePriorMatrix then multiplies them in place by
 * residual scales such as OwnLagScales computes, so it must run once per build.
 */
#include "estimation/var/mixed_prior.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "estimation/var/system_definition.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"

void BuildPriorMatrix(const SystemDefinition& s, std::int32_t p, std::int32_t d, double* P) {
  const std::int32_t n = s.VariableCount();
  const std::int32_t k = n * p + d;
  const std::size_t rows = static_cast<std::size_t>(k) + 1;
  for (std::size_t i = 0; i < rows * static_cast<std::size_t>(n); ++i) P[i] = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    double* column = P + rows * static_cast<std::size_t>(i);
    for (std::int32_t j = 0; j < n; ++j)
      for (std::int32_t q = 0; q < p; ++q) {
        const double lag = s.lags[static_cast<std::size_t>(q)];
        const double w = s.lagType == 2 ? std::pow(s.decay, lag - 1.0) : 1.0 / std::pow(lag, s.decay);
        // With lag 2, decay 1, lagType other than 2, weight 1 and tightness 0.2, w is 0.5, sd is
        // 0.1 and the element is 10. A zero sd stores 0 instead of dividing.
        const double sd = w * s.PriorWeight(i, j) * s.tightness;
        column[j * p + q] = sd != 0.0 ? 1.0 / sd : 0.0;
      }
    const double own = s.PriorWeight(i, i) * s.tightness;
    // The last row is divided by the own-variable deviation without lag decay, which is the
    // deviation at lag 1. The d rows above it stay zero.
    column[k] = own != 0.0 ? s.PriorWeight(i, n) / own : 0.0;
  }
}

// Regresses each variable on its own lags and the d further regressors, using cross products only.
void OwnLagScales(const double* xx, const double* xy, const double* yy, std::int32_t n, std::int32_t p,
                  std::int32_t d, double nobs, double* sigma) {
  const std::int32_t k = n * p + d;
  const std::int32_t m = p + d + 1;
  std::vector<std::int32_t> index(static_cast<std::size_t>(p + d));
  std::vector<double> bordered(static_cast<std::size_t>(PackedSize(m)));
  for (std::int32_t i = 0; i < n; ++i) {
    for (std::int32_t q = 0; q < p; ++q) index[static_cast<std::size_t>(q)] = i * p + q;
    for (std::int32_t q = 0; q < d; ++q) index[static_cast<std::size_t>(p + q)] = n * p + q;
    for (std::int32_t a = 0; a < m - 1; ++a) {
      for (std::int32_t b = 0; b <= a; ++b)
        bordered[static_cast<std::size_t>(PackedIndex(a, b))] =
            xx[PackedIndex(index[static_cast<std::size_t>(a)], index[static_cast<std::size_t>(b)])];
      bordered[static_cast<std::size_t>(PackedIndex(m - 1, a))] =
          xy[static_cast<std::size_t>(i) * static_cast<std::size_t>(k) + static_cast<std::size_t>(index[static_cast<std::size_t>(a)])];
    }
    // The dependent variable must come last: the squared last diagonal of the factor is then the
    // residual sum of squares. With xx = 4, xy = 2, yy = 5 it is 5 - 1 = 4, so nobs = 4 gives
    // sigma 1.
    bordered[static_cast<std::size_t>(PackedIndex(m - 1, m - 1))] = yy[PackedIndex(i, i)];
    SymPackedFactor(bordered.data(), m, kPackedFactor, nullptr, nullptr);
    const double last = bordered[static_cast<std::size_t>(PackedIndex(m - 1, m - 1))];
    sigma[i] = nobs > 0.0 ? std::sqrt(last * last / nobs) : 0.0;
  }
}

void ScalePriorMatrix(double* P, const double* sigma, std::int32_t n, std::int32_t p, std::int32_t d) {
  const std::int32_t k = n * p + d;
  const std::size_t rows = static_cast<std::size_t>(k) + 1;
  for (std::int32_t i = 0; i < n; ++i) {
    double* column = P + rows * static_cast<std::size_t>(i);
    for (std::int32_t j = 0; j < n; ++j)
      for (std::int32_t q = 0; q < p; ++q) column[j * p + q] *= sigma[j];
    // Own-lag rows and the last row both scale by sigma[i], so their ratio is unchanged.
    for (std::int32_t r = n * p; r <= k; ++r) column[r] *= sigma[i];
  }
}
