// One X11 run (no printing) on 50 years of monthly data with trading-day
// and Easter regressors, the engine called directly: the goal is under
// 5 ms. The series is trend x seasonal x noise from a fixed seed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/memory/ememory.h"
#include "estimation/seasonal/x11_engine.h"
#include "estimation/seasonal/x11_state.h"

namespace {

void BM_X11FiftyYearsTradingDayEaster(benchmark::State& state) {
  constexpr int kCount = 600;
  std::vector<double> series(kCount);
  std::mt19937_64 generator(50);
  std::normal_distribution<double> noise(0.0, 0.005);
  for (int t = 0; t < kCount; ++t)
    series[t] = (100 + 0.1 * t) * (1 + 0.1 * std::sin(2 * 3.141592653589793 * t / 12)) * (1 + noise(generator));
  for (auto _ : state) {
    MemPushTemp();
    X11State& g = X11Global();
    g = X11State{};
    g.calendar.scheme = kSchemePeriodsPerYear;
    g.calendar.periods = 12;
    g.calendar.startYear = 1970;
    g.calendar.startPeriod = 1;
    g.periods = 12;
    g.tradingDay = 1;
    g.easterWindow = 8;
    g.first = 1;
    g.last = kCount;
    g.workLast = kCount;
    g.count = kCount;
    X11AllocateWork(false);
    for (int t = 0; t < kCount; ++t) g.O[t] = series[t];
    X11Run();
    benchmark::DoNotOptimize(g.SA[kCount - 1]);
    MemPopTemp();
  }
}
BENCHMARK(BM_X11FiftyYearsTradingDayEaster)->Unit(benchmark::kMillisecond);

}  // namespace
