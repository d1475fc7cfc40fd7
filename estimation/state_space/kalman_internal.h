#pragma once
// What the engine's passes share: the presample, the forward pass and the
// layout of the per-entry records the smoother keeps.
#include <cmath>
#include <cstdint>

#include "estimation/state_space/kalman_dense.h"
#include "estimation/state_space/kalman_work.h"

namespace kalman {

// Offsets (in doubles) of one entry's record of the forward pass. What
// only diffuse entries need is kept apart, so that a long run touches it
// for its first entries only.
struct RecordLayout {
  std::int32_t count = 0;      // [0] used observables (0: no update)
  std::int32_t rank = 1;       // [1] diffuse rank at the start of the entry
  std::int32_t state = 2;      // predicted state, n
  std::int32_t variance = 0;   // predicted variance, packed n
  std::int32_t used = 0;       // indexes of the used observables, p
  std::int32_t scaled = 0;     // u = L^-1 v, or the decorrelated observations of a diffuse entry, p
  std::int32_t loading = 0;    // W = C L'^-1, or the decorrelated loadings, n x p
  std::int32_t inverse = 0;    // L^-1 packed p
  std::int32_t size = 0;
  // In the diffuse record of an entry:
  std::int32_t diffuse = 0;    // predicted diffuse variance, packed n
  std::int32_t noise = 0;      // decorrelated measurement variances, p
  std::int32_t diffuseSize = 0;
};
RecordLayout MakeLayout(std::int32_t n, std::int32_t p, bool diffuse);

// Sets the state, its variance and diffuse part and diffuseRank for the
// first entry t0.
void Presample(KalmanWork& w, std::int32_t t0);

// Resets the sums, runs the filter over the range (keeping records when
// w.records is set) and fills the results.
void ForwardPass(KalmanWork& w, const SampleRange& range);

// One observable of a diffuse entry processed on its own: c loading, y the
// observation less its intercept, h its measurement variance. Updates the
// state, both variance parts and diffuseRank. seq (or null) receives
// v, F*, F-inf, a diffuse flag, K* (n) and K-inf (n). Adds to q, logdet and
// counted; returns false when the prediction-error variance is not
// positive (nothing updated).
bool SequentialStep(KalmanWork& w, const double* c, double y, double h, double* seq, double& q, double& logdet,
                    std::int32_t& counted);

// Decorrelates m used observables for the sequential steps: with SV
// (m x m dense) = L D L', the observations L^-1 y and loadings C L'^-1
// are written over yUsed and the used columns; d goes to h. False when
// every off-diagonal element is zero (nothing changed except h).
void Decorrelate(KalmanWork& w, std::int32_t m, double* h);

inline bool Included(const SampleRange& range, std::int32_t t) { return !range.mask || range.Flag(t) != 0; }

// x <- A x (the caller's step when set).
void TransitionState(KalmanWork& w, const double* A);

// The sums a pass adds its counted entries to, where the likelihood needs
// no value of its own at each entry: the log determinant takes one log for
// a few entries (a handful of variances multiplied lose nothing that
// matters) and both are compensated (plain addition over long runs of
// nearly equal terms would round the same way every time).
struct PassSums {
  CompensatedSum logDet, quad;
  double detProduct = 1.0;
  int detFactors = 0;
  // The log of the product just taken, for a settled variance, whose
  // products repeat.
  double lastProduct = 0.0, lastLog = 0.0;
  void AddDeterminant(double det) {
    detProduct *= det;
    if (++detFactors == 4 || !(detProduct < 1e200 && detProduct > 1e-200)) {
      if (detProduct != lastProduct) {
        lastProduct = detProduct;
        lastLog = std::log(detProduct);
      }
      logDet.Add(lastLog);
      detProduct = 1.0;
      detFactors = 0;
    }
  }
};

// Once the variance of a filter of one observable has settled (P, P C and
// the error variance f fixed, `settledRoot` = sqrt f), the run of entries
// from t on that need nothing but the state's recursion: the prediction by
// the transition, the error, the state's update by the settled gain and
// the sums. Stops at the first entry that needs more (a missing or
// excluded observation, the end of the data) and returns it; that entry is
// left to the ordinary path. Only for passes SteadyRunFits admits.
std::int32_t SteadyRun(KalmanWork& w, const SampleRange& range, std::int32_t t, double settledRoot, PassSums& sums);
// Whether a pass can take SteadyRun: observations from a plain array, no
// intercepts that change, no per-entry likelihood or running results, and
// no outputs but the prediction errors and their standardised values in
// entry storage of one value.
bool SteadyRunFits(const KalmanWork& w);

}  // namespace kalman
