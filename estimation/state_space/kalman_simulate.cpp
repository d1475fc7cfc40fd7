// Unconditional simulation of the model, and draws of the states given the
// observations (smoothed data plus a simulated draw less its own smooth).
#include <algorithm>
#include <cstddef>

#include "core/memory/ememory.h"
#include "core/text/na_value.h"
#include "estimation/state_space/kalman_dense.h"
#include "estimation/state_space/kalman_internal.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/random/draws.h"
#include "numerics/special/log_two_pi.h"

namespace kalman {
namespace {

double* KalmanSimulateTempDoubles(std::ptrdiff_t count) {
  return static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(count > 0 ? count : 1), sizeof(double)));
}

// out = L z for a packed lower L of order n.
void LowerTimes(const double* L, const double* z, double* out, std::int32_t n) {
  // If z holds independent standard normals, the result has variance L L', which is how the draws
  // below get their covariance.
  for (std::int32_t i = 0; i < n; ++i) {
    double s = 0.0;
    for (std::int32_t j = 0; j <= i; ++j) s += L[PackedIndex(i, j)] * z[j];
    out[i] = s;
  }
}

}  // namespace

void SimulateRange(KalmanWork& w, const SampleRange& range) {
  const std::int32_t n = w.stateCount, p = w.obsCount;
  // The results say "not done" until the last line of the pass, so an empty range returns with
  // status 1 and a missing likelihood.
  w.logLResult = NAValue;
  w.status = 1;
  // With first = 10 and a limit of 5 the data end at entry 14. Without a limit the end lies past
  // the range, so each entry counts as inside the data.
  w.dataEnd = w.dataLimit > 0 ? range.first - 1 + w.dataLimit : range.last + 1;
  if (range.last < range.first) return;
  Presample(w, range.first);
  // One buffer serves the state, shock and measurement draws in turn, hence the largest of the
  // three orders.
  double* z = KalmanSimulateTempDoubles(std::max(n, std::max(w.shockCount, p)) + 1);
  double* swFactor = KalmanSimulateTempDoubles(PackedSize(std::max(n, w.shockCount)));
  double* svFactor = KalmanSimulateTempDoubles(PackedSize(p));
  double* shock = KalmanSimulateTempDoubles(std::max(n, w.shockCount));
  double* noise = KalmanSimulateTempDoubles(p);
  // The starting state is its mean plus a draw with variance P. The diffuse part is not drawn
  // from, and a diffuse start, whose P is zero, uses up no random numbers here.
  if (w.presampleMode != kPresampleDiffuse) {
    double* L = KalmanSimulateTempDoubles(PackedSize(n));
    Pack(w.P, L, n);
    SymPackedFactor(L, n, kPackedFactor, nullptr, nullptr);
    DrawNormals(z, n);
    LowerTimes(L, z, w.nvec1, n);
    for (std::int32_t i = 0; i < n; ++i) w.x[i] += w.nvec1[i];
  }
  double sumRank = 0.0, sumZZ = 0.0;
  std::int32_t swRank = 0, swOrder = 0;
  bool haveFactor = false;
  for (std::int32_t t = range.first; t <= range.last; ++t) {
    if (w.startHook) w.startHook(t, w.x, n, w.hookContext);
    // In this mode the presample state already belongs to the first entry, so that entry gets
    // neither a transition nor a shock.
    if (!(t == range.first && w.presampleMode == kPresampleAt)) {
      const double* A = w.inputs[kInA].At(t);
      if (w.stateStep) w.stateStep(w, A, w.x);
      else if (A) {
        // The product goes through nvec1 because each element needs the whole old state. Without A
        // and without a step of the caller's, the state carries over unchanged.
        MatVec(A, w.x, w.nvec1, n, n);
        Copy(w.nvec1, w.x, n);
      }
      if (const double* Z = w.inputs[kInZ].At(t))
        for (std::int32_t i = 0; i < n; ++i) w.x[i] += Z[i];
      const double* F = w.inputs[kInF].At(t);
      const std::int32_t r = F ? w.shockCount : n;
      // Inside the data the variance is read and factored at each entry; beyond them the last
      // factor is reused. With data ending at 14, entries from 15 on draw with the factor of 14,
      // and SW is read again only if no factor is held.
      if (t <= w.dataEnd || !haveFactor) {
        if (const double* SW = w.inputs[kInSW].At(t)) {
          Pack(SW, swFactor, r);
          swRank = SymPackedFactor(swFactor, r, kPackedFactor, nullptr, nullptr);
          swOrder = r;
          haveFactor = true;
        } else {
          haveFactor = false;
        }
      }
      // A kept factor may have another order than this entry needs, because F can come or go over
      // time; then no shock is drawn and the shock output is not written.
      if (haveFactor && swOrder == r) {
        DrawNormals(z, r);
        LowerTimes(swFactor, z, shock, r);
        for (std::int32_t i = 0; i < r; ++i) sumZZ += z[i] * z[i];
        sumRank += swRank;
        if (double* out = w.outputs[kOutShock].At(t)) Copy(shock, out, r);
        if (F) {
          MatVec(F, shock, w.nvec1, n, r);
          for (std::int32_t i = 0; i < n; ++i) w.x[i] += w.nvec1[i];
        } else {
          for (std::int32_t i = 0; i < n; ++i) w.x[i] += shock[i];
        }
      }
    }
    // An excluded entry, or one without loadings, still moves the state, but draws no observation
    // and leaves both measurement outputs untouched.
    const double* C = p > 0 && Included(range, t) ? w.inputs[kInC].At(t) : nullptr;
    if (C) {
      const bool muGiven = w.inputs[kInMU].Installed();
      const double* MU = muGiven ? w.inputs[kInMU].At(t) : nullptr;
      // A conditional draw keeps the data's pattern of missing values.
      const double* Y = w.mode == kKalmanConditional ? w.inputs[kInY].At(t) : nullptr;
      if (const double* SV = w.inputs[kInSV].At(t)) {
        Pack(SV, svFactor, p);
        SymPackedFactor(svFactor, p, kPackedFactor, nullptr, nullptr);
        // All p errors are drawn even if some observables turn out missing, so the pattern of
        // missing values does not shift the random sequence.
        DrawNormals(z, p);
        LowerTimes(svFactor, z, noise, p);
      } else {
        Zero(noise, p);
      }
      double* yOut = w.outputs[kOutSimulated].At(t);
      double* vOut = w.outputs[kOutMeasure].At(t);
      for (std::int32_t i = 0; i < p; ++i) {
        // An intercept series that is installed but absent at t, or missing for observable i,
        // makes the observable missing. One that is not installed counts as zero.
        bool used = !(muGiven && (!MU || IsNA(MU[i])));
        if (w.mode == kKalmanConditional && (!Y || IsNA(Y[i]))) used = false;
        double y = noise[i] + (MU && used ? MU[i] : 0.0);
        // The loadings of observable i lie together, n values from C[i * n].
        for (std::int32_t k = 0; k < n; ++k) y += C[i * n + k] * w.x[k];
        if (yOut) yOut[i] = used ? y : NAValue;
        if (vOut) vOut[i] = used ? noise[i] : NAValue;
      }
    }
    if (double* xo = w.outputs[kOutState].At(t)) Copy(w.x, xo, n);
    if (w.updateHook) w.updateHook(t, w.x, w.P, n, w.hookContext);
  }
  // The log density of the shock draws z themselves, with no determinant term; the starting state
  // and the measurement errors are left out. One entry with a single shock and z = 2 gives about
  // -0.919 - 2 = -2.919.
  w.logLResult = -kHalfLogTwoPi * sumRank - 0.5 * sumZZ;
  w.status = 0;
}

void SmoothRange(KalmanWork& w, const SampleRange& range);

}  // namespace kalman

void KalmanSimulate(KalmanWork* work, const SampleRange& range) {
  // SimulateRange reads the mode to decide whether the data's missing values matter, so it is set
  // for the call and then put back.
  const std::int32_t saved = work->mode;
  work->mode = kKalmanSimulate;
  kalman::SimulateRange(*work, range);
  work->mode = saved;
}

// The draw is the smoothed data plus the smoothing error of a simulated sample. That error has the
// variance of the states given the observations and does not depend on the data's values, so
// adding it to their smooth gives a conditional draw.
void KalmanConditionalSimulate(KalmanWork* work, const SampleRange& range) {
  using namespace kalman;
  KalmanWork& w = *work;
  if (range.last < range.first) return;
  const std::int32_t n = w.stateCount, p = w.obsCount, r = w.shockCount > 0 ? w.shockCount : n;
  const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(range.last) - range.first + 1;
  // The outputs combined: state, shocks, measurement errors.
  const int kinds[3] = {kOutState, kOutShock, kOutMeasure};
  const std::int32_t sizes[3] = {n, r, std::max(p, 1)};
  KalmanSlot user[kOutputCount];
  // The caller's slots are kept, since the output table is rewired for each of the passes below.
  for (int k = 0; k < kOutputCount; ++k) user[k] = w.outputs[k];
  // (1) smooth the data into the installed outputs (variances left out).
  w.outputs[kOutVariance] = KalmanSlot{};
  w.outputs[kOutShockVariance] = KalmanSlot{};
  w.outputs[kOutMeasureVariance] = KalmanSlot{};
  w.outputs[kOutPrediction] = KalmanSlot{};
  w.outputs[kOutGain] = KalmanSlot{};
  SmoothRange(w, range);
  // Saved because both later passes overwrite them; the caller gets the likelihood, variance and
  // status of the real data.
  const double logL = w.logLResult, variance = w.varianceResult;
  const std::int32_t status = w.status;
  // (2) a draw into internal arrays.
  EntryStorage simulated[3], smoothed[3], observations;
  for (int k = 0; k < 3; ++k) {
    for (EntryStorage* s : {&simulated[k], &smoothed[k]}) {
      s->data = KalmanSimulateTempDoubles(count * sizes[k]);
      s->first = range.first;
      s->last = range.last;
      s->size = sizes[k];
      // Entries a pass does not write stay missing, and step (4) carries that into the result.
      for (std::ptrdiff_t i = 0; i < count * sizes[k]; ++i) s->data[i] = NAValue;
    }
  }
  observations.data = KalmanSimulateTempDoubles(count * std::max(p, 1));
  observations.first = range.first;
  observations.last = range.last;
  observations.size = std::max(p, 1);
  for (std::ptrdiff_t i = 0; i < count * observations.size; ++i) observations.data[i] = NAValue;
  for (int k = 0; k < kOutputCount; ++k) w.outputs[k] = KalmanSlot{};
  for (int k = 0; k < 3; ++k) w.outputs[kinds[k]] = KalmanSlot{EntryStorageCallback, &simulated[k]};
  w.outputs[kOutSimulated] = KalmanSlot{EntryStorageCallback, &observations};
  const std::int32_t saved = w.mode;
  // This pass must run while the data are still installed as input, because it copies their
  // missing values into the simulated observations. Both smooths then work with the same pattern,
  // which the combination relies on.
  w.mode = kKalmanConditional;
  SimulateRange(w, range);
  w.mode = saved;
  // (3) smooth the simulated observations.
  const KalmanSlot dataY = w.inputs[kInY];
  w.inputs[kInY] = KalmanSlot{EntryStorageCallback, &observations};
  for (int k = 0; k < kOutputCount; ++k) w.outputs[k] = KalmanSlot{};
  for (int k = 0; k < 3; ++k) w.outputs[kinds[k]] = KalmanSlot{EntryStorageCallback, &smoothed[k]};
  SmoothRange(w, range);
  // The input and output slots point at local storage by now, so they must be put back before
  // returning.
  w.inputs[kInY] = dataY;
  for (int k = 0; k < kOutputCount; ++k) w.outputs[k] = user[k];
  // (4) smoothed(data) + simulated - smoothed(simulated).
  for (std::int32_t t = range.first; t <= range.last; ++t)
    for (int k = 0; k < 3; ++k) {
      // The caller's output still holds the smoothed data from step (1) and is updated in place:
      // 2.0 there, 1.3 simulated and 1.1 smoothed from the simulation give 2.2. Outputs that were
      // not requested are skipped.
      double* out = user[kinds[k]].At(t);
      if (!out) continue;
      const double* sim = EntryStorageCallback(t, &simulated[k]);
      const double* sm = EntryStorageCallback(t, &smoothed[k]);
      for (std::int32_t i = 0; i < sizes[k]; ++i)
        out[i] = IsNA(out[i]) || IsNA(sim[i]) || IsNA(sm[i]) ? NAValue : out[i] + sim[i] - sm[i];
    }
  w.logLResult = logL;
  w.varianceResult = variance;
  w.status = status;
}
