/*
 * Describes the smooth trend as a two-element state-space model, runs the Kalman smoother over the
 * range and copies out the first state element. The system matrices are supplied through callback
 * slots, which must all be filled before the smoother runs.
 */
#include "estimation/filters/state_space_trend.h"

#include <cstddef>

#include "core/text/na_value.h"
#include "estimation/filters/work_array.h"
#include "estimation/state_space/kalman_work.h"

void SmoothTrend(const double* data, double* out, double lambda, const SampleRange& range) {
  if (range.last < range.first) return;
  // By columns: A = [[2, -1], [1, 0]]; loadings [1, 0].
  static double transition[4] = {2.0, 1.0, -1.0, 0.0};
  // Serves twice: the observation reads only the current trend, and the shock enters only that
  // element, the other being the previous trend.
  static double loading[2] = {1.0, 0.0};
  // With a unit shock variance, the noise variance itself is the ratio lambda.
  double noise = lambda;
  KalmanWork w;
  AllocKalmanWork(&w, 2, 0, 1, 1);
  w.inputs[kInA] = KalmanSlot{ConstantDataCallback, transition};
  w.inputs[kInC] = KalmanSlot{ConstantDataCallback, loading};
  w.inputs[kInF] = KalmanSlot{ConstantDataCallback, loading};
  w.inputs[kInSW] = KalmanSlot{UnitScalarCallback, nullptr};
  w.inputs[kInSV] = KalmanSlot{ConstantDataCallback, &noise};
  w.inputs[kInY] = KalmanSlot{ArrayEntryCallback, const_cast<double*>(data)};
  w.presampleMode = kPresampleDiffuse;
  const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(range.last) - range.first + 1;
  EntryStorage states;
  WorkArray<double> trend(static_cast<std::size_t>(2 * count));
  states.data = trend.get();
  states.first = range.first;
  states.last = range.last;
  states.size = 2;
  w.outputs[kOutState] = KalmanSlot{EntryStorageCallback, &states};
  KalmanSmooth(&w, range);
  // A diffuse rank left above zero means the data did not pin down the starting state, so no entry
  // has a determined trend.
  const bool fixed = w.diffuseRank == 0;
  for (std::ptrdiff_t i = 0; i < count; ++i) out[range.first + i] = fixed ? states.data[2 * i] : NAValue;
}
