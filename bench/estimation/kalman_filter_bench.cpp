// The state-space filter alone on the two-state form of an ARMA(1,1), the
// exact likelihood an ARMA estimator asks for at every function value:
// one work record, filtered again and again as an optimiser would.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/memory/ememory.h"
#include "estimation/state_space/kalman_work.h"

namespace {

void BM_KalmanFilterArma11(benchmark::State& state) {
  const std::int32_t count = static_cast<std::int32_t>(state.range(0));
  // y(t) = 0.6 y(t-1) + e(t) + 0.3 e(t-1), from a fixed recursion.
  std::vector<double> y(static_cast<std::size_t>(count) + 1, 0.0);
  double previous = 0.0, shock = 0.0;
  for (std::int32_t t = 1; t <= count; ++t) {
    const double e = std::sin(1.7 * t) + 0.5 * std::cos(0.37 * t);
    y[static_cast<std::size_t>(t)] = previous = 0.6 * previous + e + 0.3 * shock;
    shock = e;
  }
  // State (y(t), 0.3 e(t)): A = [[0.6, 1], [0, 0]], F = (1, 0.3)', C = (1, 0)'.
  static double A[4] = {0.6, 0.0, 1.0, 0.0};
  static double F[2] = {1.0, 0.3};
  static double C[2] = {1.0, 0.0};
  static double SW[1] = {1.0};
  MemPushTemp();
  KalmanWork w;
  AllocKalmanWork(&w, 2, 0, 1, 1);
  w.inputs[kInA] = KalmanSlot{ConstantDataCallback, A};
  w.inputs[kInF] = KalmanSlot{ConstantDataCallback, F};
  w.inputs[kInC] = KalmanSlot{ConstantDataCallback, C};
  w.inputs[kInSW] = KalmanSlot{ConstantDataCallback, SW};
  w.inputs[kInY] = KalmanSlot{ArrayEntryCallback, y.data()};
  w.presampleMode = kPresampleErgodic;
  SampleRange range;
  range.first = 1;
  range.last = count;
  for (auto _ : state) {
    KalmanFilterForward(&w, range);
    benchmark::DoNotOptimize(w.logLResult);
  }
  MemPopTemp();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_KalmanFilterArma11)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
