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
  const double* Y = static_cast<const double*>(w.inputs[kInY].context);
  const double* c = w.loadings;
  const double* pc = w.PC;
  const double f = w.V[0];
  const double inverse = 1.0 / f;
  const auto* standardised = w.outputs[kOutStandardised].Installed()
                                 ? static_cast<const EntryStorage*>(w.outputs[kOutStandardised].context)
                                 : nullptr;
  const auto* errors =
      w.outputs[kOutMeasure].Installed() ? static_cast<const EntryStorage*>(w.outputs[kOutMeasure].context) : nullptr;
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
  for (; t <= end; ++t) {
    if (!Included(range, t)) break;
    const double y = Y[t];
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
    const double gain = v * inverse;
    for (std::int32_t i = 0; i < n; ++i) x[i] += pc[i] * gain;
    sums.AddDeterminant(f);
    sums.quad.Add(v * gain);
    if (double* z = StorageAt(standardised, t)) *z = IsNA(v) ? NAValue : v / settledRoot;
    if (double* e = StorageAt(errors, t)) *e = v;
    w.v[0] = v;
    w.yUsed[0] = y;
  }
  const std::int32_t done = t - start;
  w.observationsCounted += done;
  w.periodsCounted += done;
  if (done > 0) w.observedNow = 1;
  return t;
}

}  // namespace kalman
