// Opening a matrix window over a 1000 x 1000 RECTANGULAR array on the Qt
// back end, offscreen, as MED opens it: the array's storage copied into
// the request, the cell format chosen for its 10^6 values, the window made
// with its selection and editor, activated, and the loop run until its
// first paint is done, after a small window took the first window's
// one-time costs. The report gives the median and the largest of 9
// openings in milliseconds:
//   build/bench/bench_gui --benchmark_filter=MatrixOpen
// Target: under 200 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/offscreen_window_bench.h"
#include "core/app/matrix_window.h"
#include "core/memory/eobject.h"
#include "gui/matrix/matrix_windows.h"
#include "gui/framework/windowed_application.h"
#include "language/values/array_watch.h"
#include "language/values/matrix_value.h"
#include "language/values/matrix_window_request.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"

namespace {

constexpr int kMatrixBenchSize = 1000;
constexpr int kMatrixBenchOpenings = 9;

class MatrixBenchApplication : public EWindowedApplication {
 public:
  MatrixBenchApplication() : EWindowedApplication("Matrix windows") {}
};

// Element sizes come from the type table, in force while the benchmark
// runs.
struct MatrixBenchTypes {
  TypeTable* table = new TypeTable;
  MatrixBenchTypes() { SetCurrentTypeTable(table); }
  ~MatrixBenchTypes() {
    SetCurrentTypeTable(nullptr);
    delete table;
  }
};

void BM_MatrixOpen1000x1000(benchmark::State& state) {
  std::string failure;
  platform::WindowSystem* system = benchsupport::LoadOffscreen("/tmp/zolt_matrix_bench_screen.json", failure);
  if (!system) {
    state.SkipWithError(failure.c_str());
    return;
  }
  MatrixBenchApplication app;
  if (!app.SetUpMainWindow(system, {})) {
    state.SkipWithError("no frame");
    return;
  }
  MatrixBenchTypes types;
  MATRIX* array = MATRIX::Create(kPoolPermanent);
  array->Init(typeid_::kReal, storagemode::kRectangular);
  array->SetName("BIG");
  auto* data = static_cast<double*>(array->Dimension(kMatrixBenchSize, kMatrixBenchSize));
  std::mt19937_64 random(20261214);
  std::normal_distribution<double> normal(0.0, 100.0);
  for (int i = 0; i < kMatrixBenchSize * kMatrixBenchSize; ++i) data[i] = normal(random);

  // The running workbench has shown windows before: the first window's
  // one-time costs (fonts, the toolbar's pictures) come from a small one.
  MatrixWindowRequest warmUp;
  warmUp.kind = matrixwindow::kRectangular;
  warmUp.rows = warmUp.columns = 2;
  warmUp.values.assign(4, 1.0);
  if (MatrixSpread* small = OpenMatrixWindow(app, warmUp)) {
    benchsupport::SettleUntil(system, [&] { return small->IsReady(); });
    small->Close();
    benchsupport::SettleUntil(system, [] { return true; });
  }
  for (auto _ : state) {
    std::vector<double> times;
    for (int k = 0; k < kMatrixBenchOpenings; ++k) {
      const auto start = std::chrono::steady_clock::now();
      MatrixWindowRequest request =
          MatrixWindowRequestFor(*array, matrixwindow::kRectangular, matrixwindow::kDefaultCellFormat);
      request.arrays = std::make_shared<WatchedMatrixArrays>(array, nullptr, false);
      MatrixSpread* window = OpenMatrixWindow(app, request);
      if (!window || !benchsupport::SettleUntil(system, [&] { return window->IsReady(); })) {
        state.SkipWithError("the window never showed");
        return;
      }
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      window->Close();
      benchsupport::SettleUntil(system, [] { return true; });
    }
    state.counters["median_ms"] = benchsupport::Percentile(times, 0.5);
    state.counters["max_ms"] = benchsupport::Percentile(times, 1.0);
  }
  app.Documents().CloseDocuments(nullptr, 0);
  app.ReleaseWindowSystem();
  array->ReleaseData();
}

BENCHMARK(BM_MatrixOpen1000x1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
