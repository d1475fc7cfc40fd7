// Window-weighted lag sums of score columns: the direct sums against the
// FFT, to place the switch between them, and the quadratic-spectral middle
// matrix of 10^5 rows x 11 scores (its window spans the range).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/memory/ememory.h"
#include "estimation/covariance/cov_work.h"
#include "estimation/covariance/lag_window.h"
#include "estimation/covariance/window_convolution.h"
#include "numerics/matrix/sym_packed.h"

namespace {

// Times weighted lag sums over a block of score rows by two methods on identical input, and then a
// complete middle matrix built from separate score columns and a residual-like series. The block
// is stored row by row, while the columns of the matrix benchmark are separate arrays with entry 0
// unused. Inputs are made before the timed loops.
constexpr std::int32_t kColumns = 11;

std::vector<double> Rows(std::int64_t count, std::int32_t n) {
  std::vector<double> g(static_cast<std::size_t>(count * n));
  for (std::size_t i = 0; i < g.size(); ++i) g[i] = std::sin(0.7 * static_cast<double>(i)) + 0.5 * std::cos(0.013 * i);
  return g;
}

// The engine's direct sums: one scaled pass over the block per lag.
void DirectSums(double* h, const double* g, std::int64_t count, std::int32_t n, std::int32_t L, const double* c) {
  const std::size_t length = static_cast<std::size_t>(count) * n;
  // The output is reused by every repetition, so without clearing it the sums would pile up.
  std::fill(h, h + length, 0.0);
  // Lags of count or more have no earlier row to pair with; c[0] is not used.
  for (std::int32_t k = 1; k <= L && k < count; ++k) {
    // Going back k rows in the same column is k * n places. With n = 11 and k = 2, h[25] (row 2,
    // column 3) takes g[3] (row 0, column 3).
    const std::size_t shift = static_cast<std::size_t>(k) * n;
    for (std::size_t i = shift; i < length; ++i) h[i] += c[k] * g[i - shift];
  }
}

// Args: rows, lags.
void BM_WindowSumsDirect(benchmark::State& state) {
  const std::vector<double> g = Rows(state.range(0), kColumns);
  const auto L = static_cast<std::int32_t>(state.range(1));
  std::vector<double> c(static_cast<std::size_t>(L) + 1, 0.5), h(g.size());
  for (auto _ : state) {
    DirectSums(h.data(), g.data(), state.range(0), kColumns, L, c.data());
    benchmark::DoNotOptimize(h.data());
  }
}

void BM_WindowSumsTransform(benchmark::State& state) {
  const std::vector<double> g = Rows(state.range(0), kColumns);
  const auto L = static_cast<std::int32_t>(state.range(1));
  std::vector<double> c(static_cast<std::size_t>(L) + 1, 0.5), h(g.size());
  for (auto _ : state) {
    WindowedLagSumsByTransform(h.data(), g.data(), state.range(0), kColumns, L, c.data());
    benchmark::DoNotOptimize(h.data());
  }
  // Records which method the library's own switch picks for these sizes, to hold against the two
  // measured times.
  state.counters["chosen"] = WindowedLagSumsPreferTransform(state.range(0), L) ? 1 : 0;
}

// The whole quadratic-spectral middle matrix (Args: rows).
void BM_QuadraticSpectralMiddle(benchmark::State& state) {
  const auto rows = static_cast<std::int32_t>(state.range(0));
  std::vector<std::vector<double>> columns(kColumns, std::vector<double>(static_cast<std::size_t>(rows) + 1));
  std::vector<double> u(static_cast<std::size_t>(rows) + 1);
  for (std::int32_t t = 1; t <= rows; ++t) {
    for (std::int32_t j = 0; j < kColumns; ++j)
      columns[static_cast<std::size_t>(j)][static_cast<std::size_t>(t)] = std::sin(0.3 * t * (j + 1));
    u[static_cast<std::size_t>(t)] = std::cos(0.011 * t) + std::sin(1.7 * t);
  }
  EntryRange range{};
  range.Init();
  range.first = 1;
  range.last = rows;
  std::vector<double> S(PackedSize(kColumns));
  const double bandwidth = 8.0;
  for (auto _ : state) {
    // Setting up the window and the work record is timed with the accumulation, and each pass
    // gives its temporary memory back.
    MemPushTemp();
    LagWindowSpec spec;
    SetupLagWindowSpec(spec, &bandwidth, lagwindow::kQuadraticSpectral, nullptr, nullptr, nullptr, range);
    CovWork w;
    AllocCovWork(w, kColumns, kColumns);
    // The work record only points at the columns and the spec, so both must outlive the
    // accumulation below.
    for (std::int32_t j = 0; j < kColumns; ++j) w.columnData[j] = columns[static_cast<std::size_t>(j)].data();
    w.spec = &spec;
    CovAccumulateScores(S.data(), u.data(), w, 0, range);
    MemPopTemp();
    benchmark::DoNotOptimize(S.data());
  }
}

void CrossoverArgs(benchmark::internal::Benchmark* b) {
  for (std::int64_t rows : {1000, 100000})
    for (std::int64_t lags : {8, 16, 32, 64, 128, 256}) b->Args({rows, lags});
  // The longest possible lag for 1000 rows: at k = 999 only the last row still has a partner, row
  // 0.
  b->Args({1000, 999});
}

}  // namespace

BENCHMARK(BM_WindowSumsDirect)->Apply(CrossoverArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowSumsTransform)->Apply(CrossoverArgs)->Unit(benchmark::kMicrosecond);
// The second size has ten times the rows, which shows how the cost grows with the range.
BENCHMARK(BM_QuadraticSpectralMiddle)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
