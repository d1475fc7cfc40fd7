// The settled stretch of a filter of one observable: a fixed linear
// recursion on the state, run without the per-entry work of the general
// path (callbacks, selection of the observables, outputs by slot). Its
// operations are those of the general path's settled update, in the same
// order, so that both give the same numbers.
#include <cstddef>
#include <vector>

#include "core/text/na_value.h"
#include "estimation/state_space/kalman_internal.h"

namespace kalman {

namespace {

// Entry storage of one value an entry, or none.
bool SingleValueStorage(const KalmanSlot& slot) {
  return slot.call == EntryStorageCallback && static_cast<const EntryStorage*>(slot.context)->size == 1;
}

// Where entry t's value goes in such storage (null outside it).
double* StorageAt(const EntryStorage* s, std::int32_t t) {
  return s && t >= s->first && t <= s->last ? s->data + (t - s->first) : nullptr;
}

// What every entry of the run shares, and what each one leaves behind:
// the sums and outputs of its error v and gain v / f.
struct SettledEntries {
  KalmanWork& w;
  const SampleRange& range;
  PassSums sums;  // a copy, kept in registers where it can be
  const double* Y;
  double f, inverse, root;
  const EntryStorage* standardised;
  const EntryStorage* errors;

  // The observation at t, or NA where the run must stop there.
  double Observation(std::int32_t t) const { return Included(range, t) ? Y[t] : NAValue; }

  // Inlined: it is most of the work of an entry.
  [[gnu::always_inline]] void Count(std::int32_t t, double y, double v, double gain) {
    sums.AddDeterminant(f);
    sums.quad.Add(v * gain);
    if (double* z = StorageAt(standardised, t)) *z = IsNA(v) ? NAValue : v / root;
    if (double* e = StorageAt(errors, t)) *e = v;
    lastError = v;
    lastObservation = y;
  }
  double lastError = NAValue, lastObservation = NAValue;
};

// The run with the shift transition of n states, p weights and a loading
// of 1 on the first state (an ARMA model's), its state held in registers.
template <int n, int p>
std::int32_t ShiftRun(SettledEntries& run, std::int32_t t, std::int32_t end) {
  KalmanWork& w = run.w;
  double x[n], pc[n], phi[p + 1];
  for (int i = 0; i < n; ++i) {
    x[i] = w.x[i];
    pc[i] = w.PC[i];
  }
  for (int k = 1; k <= p; ++k) phi[k] = w.shiftWeights[k];
  for (; t <= end; ++t) {
    const double y = run.Observation(t);
    if (IsNA(y)) break;
    // Unrolled, so that the state stays in registers.
    double last = 0.0;
#pragma GCC unroll 4
    for (int k = 1; k <= p; ++k) last += phi[k] * x[n - k];
#pragma GCC unroll 4
    for (int i = 0; i + 1 < n; ++i) x[i] = x[i + 1];
    x[n - 1] = last;
    const double v = y - x[0];
    const double gain = v * run.inverse;
#pragma GCC unroll 4
    for (int i = 0; i < n; ++i) x[i] += pc[i] * gain;
    run.Count(t, y, v, gain);
  }
  for (int i = 0; i < n; ++i) w.x[i] = x[i];
  return t;
}

constexpr int kMostShiftStates = 4;

using ShiftRunFn = std::int32_t (*)(SettledEntries&, std::int32_t, std::int32_t);

// ShiftRun for n states and p weights (p <= n <= kMostShiftStates), or
// null.
template <int n>
ShiftRunFn ShiftRunFor(int p) {
  if constexpr (n > kMostShiftStates) {
    return nullptr;
  } else {
    if (p > n) return nullptr;
    switch (p) {
      case 0: return ShiftRun<n, 0>;
      case 1: if constexpr (n >= 1) return ShiftRun<n, 1>; break;
      case 2: if constexpr (n >= 2) return ShiftRun<n, 2>; break;
      case 3: if constexpr (n >= 3) return ShiftRun<n, 3>; break;
      case 4: if constexpr (n >= 4) return ShiftRun<n, 4>; break;
      default: break;
    }
    return nullptr;
  }
}

ShiftRunFn ShiftRunFor(int n, int p) {
  switch (n) {
    case 1: return ShiftRunFor<1>(p);
    case 2: return ShiftRunFor<2>(p);
    case 3: return ShiftRunFor<3>(p);
    case 4: return ShiftRunFor<4>(p);
    default: return nullptr;
  }
}

}  // namespace

bool SteadyRunFits(const KalmanWork& w) {
  if (w.varianceMode == kVarianceChiSquared || w.cumulativeLogL || w.runningVariance || w.runningDf) return false;
  if (w.inputs[kInY].call != ArrayEntryCallback || w.inputs[kInMU].Installed()) return false;
  const KalmanSlot& Z = w.inputs[kInZ];
  if (Z.Installed() && Z.call != ConstantDataCallback) return false;
  for (int k = 0; k < kOutputCount; ++k) {
    if (!w.outputs[k].Installed()) continue;
    if ((k != kOutStandardised && k != kOutMeasure) || !SingleValueStorage(w.outputs[k])) return false;
  }
  return true;
}

std::int32_t SteadyRun(KalmanWork& w, const SampleRange& range, std::int32_t t, double settledRoot, PassSums& sums) {
  const std::int32_t n = w.stateCount;
  const double* A = w.inputs[kInA].At(t);
  const double* Z = w.inputs[kInZ].At(t);
  const double* c = w.loadings;
  const double* pc = w.PC;
  const auto storage = [&](int k) {
    return w.outputs[k].Installed() ? static_cast<const EntryStorage*>(w.outputs[k].context) : nullptr;
  };
  SettledEntries run{w, range, sums, static_cast<const double*>(w.inputs[kInY].context), w.V[0], 1.0 / w.V[0],
                     settledRoot, storage(kOutStandardised), storage(kOutMeasure)};
  double* x = w.x;
  // The loading's terms that are not 0: those add exactly nothing to the
  // prediction while the state is finite, which the settled run needs; a
  // single loading of 1 is the element itself. The prediction's chain
  // from one entry to the next is then as short as the update allows.
  std::vector<std::int32_t> loaded;
  for (std::int32_t i = 0; i < n; ++i)
    if (c[i] != 0.0) loaded.push_back(i);
  const std::int32_t unit = loaded.size() == 1 && c[loaded[0]] == 1.0 ? loaded[0] : -1;
  const std::int32_t end = range.last < w.dataEnd ? range.last : w.dataEnd;
  const std::int32_t start = t;
  const ShiftRunFn shift =
      w.stateStep == ShiftStateStep && unit == 0 && !Z ? ShiftRunFor(n, w.shiftOrder) : nullptr;
  if (shift) {
    t = shift(run, t, end);
  } else {
    for (; t <= end; ++t) {
      const double y = run.Observation(t);
      if (IsNA(y)) break;
      TransitionState(w, A);
      if (Z)
        for (std::int32_t i = 0; i < n; ++i) x[i] += Z[i];
      double cx;
      if (unit >= 0) {
        cx = x[unit];
      } else {
        cx = 0.0;
        for (std::size_t k = 0; k < loaded.size(); ++k) cx += c[loaded[k]] * x[loaded[k]];
      }
      const double v = y - cx;
      const double gain = v * run.inverse;
      for (std::int32_t i = 0; i < n; ++i) x[i] += pc[i] * gain;
      run.Count(t, y, v, gain);
    }
  }
  const std::int32_t done = t - start;
  sums = run.sums;
  if (done > 0) {
    w.v[0] = run.lastError;
    w.yUsed[0] = run.lastObservation;
  }
  w.observationsCounted += done;
  w.periodsCounted += done;
  if (done > 0) w.observedNow = 1;
  return t;
}

}  // namespace kalman
