/*
 * Turns autocovariances into starting values for ARMA coefficients without touching the series
 * itself. Each round solves the AR part from autocovariances around and beyond the highest MA lag
 * Q, derives the autocovariances of the AR-filtered series, and fits the MA part to those by
 * repeated sweeps. A fit that blows up or is not invertible loses its last MA term, and the round
 * starts again because the AR equations depend on Q.
 */
#include "estimation/correlation/arma_initial.h"

#include <cstdlib>

#include "core/memory/ememory.h"
#include "core/text/na_value.h"
#include "numerics/matrix/lu_decomposition.h"
#include "numerics/polynomial/polynomial.h"

namespace {

double* TempDoubles(std::int64_t n) {
  return static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(n > 0 ? n : 1), sizeof(double)));
}

// phi from sum_i phi_i gamma(|Q + a_i - a_f|) = gamma(Q + a_f), f = 1..p.
void SolveArPart(const std::int32_t* a, double* phi, std::int32_t p, std::int32_t Q, const double* gamma) {
  if (p <= 0) return;
  double* A = TempDoubles(static_cast<std::int64_t>(p) * p);
  double* b = TempDoubles(p);
  for (std::int32_t f = 0; f < p; ++f) {
    for (std::int32_t i = 0; i < p; ++i) A[i * p + f] = gamma[std::abs(Q + a[i] - a[f])];
    // With one AR term at lag 1, Q = 1 gives phi gamma(1) = gamma(2), while Q = 0 gives the
    // ordinary Yule-Walker equation phi gamma(0) = gamma(1).
    b[f] = gamma[Q + a[f]];
  }
  SolveLinearNoPivot(A, b, phi, p);
}

// Autocovariances 0..Q of w_t = y_t - sum phi_i y_(t - a_i).
void FilteredAutocovariances(const std::int32_t* a, const double* phi, std::int32_t p, std::int32_t Q,
                             const double* gamma, double* v) {
  for (std::int32_t k = 0; k <= Q; ++k) {
    double s = gamma[k];
    for (std::int32_t i = 0; i < p; ++i) s -= phi[i] * (gamma[std::abs(a[i] - k)] + gamma[k + a[i]]);
    for (std::int32_t i = 0; i < p; ++i)
      for (std::int32_t l = 0; l < p; ++l) s += phi[i] * phi[l] * gamma[std::abs(k + a[i] - a[l])];
    v[k] = s;
  }
}

}  // namespace

int ArmaInitialEstimatesOnTerms(const std::int32_t* arLags, double* arCoeffs, std::int32_t p,
                                const std::int32_t* maLags, double* maCoeffs, std::int32_t q, std::int32_t maQ,
                                const double* gamma, std::int32_t iterations) {
  MemPushTemp();
  for (std::int32_t j = 0; j < q; ++j) maCoeffs[j] = 0.0;
  std::int32_t active = q;  // MA terms still in use: the first `active`
  std::int32_t Q = maQ;
  // Sized once for the largest Q; later rounds only shorten the part in use.
  double* v = TempDoubles(Q + 1);
  for (;;) {
    SolveArPart(arLags, arCoeffs, p, Q, gamma);
    if (active == 0) break;
    FilteredAutocovariances(arLags, arCoeffs, p, Q, gamma, v);
    for (std::int32_t j = 0; j < active; ++j) maCoeffs[j] = 0.0;
    double B = 1.0 / v[0];
    bool diverged = false;
    for (std::int32_t pass = 0; pass < iterations; ++pass) {
      for (std::int32_t m = 0; m < active; ++m) {
        // B is the reciprocal of the current shock variance. Coefficients are replaced in place,
        // so later terms in a sweep already use the new values. With v = (1.25, 0.5) and one term
        // at lag 1, the sweeps give 0.4, then 0.464, and approach 0.5.
        double t = v[maLags[m]] * B;
        for (std::int32_t k = 0; k < active; ++k)
          for (std::int32_t g = 0; g < active; ++g)
            if (maLags[g] == maLags[m] + maLags[k]) t -= maCoeffs[g] * maCoeffs[k];
        maCoeffs[m] = t;
      }
      double R = 1.0;
      for (std::int32_t m = 0; m < active; ++m) R += maCoeffs[m] * maCoeffs[m];
      if (R > 1000.0) {
        diverged = true;
        break;
      }
      B = R / v[0];
    }
    if (!diverged) {
      Polynomial poly;
      poly.degree = Q;
      poly.FromLagList(maLags, maCoeffs, active, Q, nullptr);
      const double smallest = poly.SmallestRootModulus();
      // No root at all (every coefficient 0) is invertible too.
      if (IsNA(smallest) || smallest >= 0.99) break;
    }
    // Drop the last term in use; the AR part is solved again for the
    // new highest MA lag.
    maCoeffs[--active] = 0.0;
    // Taking the last remaining lag as the highest needs maLags in ascending order. When no term
    // is left, Q = 0 and one last pure AR solve ends the loop.
    Q = active > 0 ? maLags[active - 1] : 0;
  }
  MemPopTemp();
  return 1;
}

int ArmaInitialEstimates(LagList& ar, LagList& ma, const double* gamma, std::int32_t iterations) {
  ar.weights.resize(ar.lags.size());
  ma.weights.resize(ma.lags.size());
  return ArmaInitialEstimatesOnTerms(ar.lags.data(), ar.weights.data(), static_cast<std::int32_t>(ar.lags.size()),
                                     ma.lags.data(), ma.weights.data(), static_cast<std::int32_t>(ma.lags.size()),
                                     ma.highestLag, gamma, iterations);
}
