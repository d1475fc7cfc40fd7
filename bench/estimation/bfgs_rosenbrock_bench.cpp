// BFGS on the 100-dimensional extended Rosenbrock function with an
// analytic gradient, from (-1.2, 1, -1.2, 1, ...): time per iteration, and
// a count of heap allocations made while the iterations run (there must be
// none: every vector lives in the optimiser's one block).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <new>

#include "core/memory/ememory.h"
#include "estimation/optimization/optimizer.h"
#include "numerics/matrix/sym_packed.h"

namespace {
// Replaces the process's malloc and operator new with versions that count each request, then times
// whole optimiser runs and reads the counter on either side of them. Each run sets up a state of
// its own, gives it the objective, gradient, starting matrix and update function, and releases it
// through the temporary memory level. Time and iterations are summed over the runs, so the
// reported cost is per optimiser iteration. One allocation between the two readings fails the
// benchmark.
std::atomic<long> heapCalls{0};
}  // namespace

// Counting allocator: every heap request of the process passes here.
extern "C" void* __libc_malloc(std::size_t);
extern "C" void __libc_free(void*);
extern "C" void* malloc(std::size_t size) {
  heapCalls.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
void* operator new(std::size_t size) {
  // Counted here and passed straight to __libc_malloc: going through malloc above would count one
  // request twice.
  heapCalls.fetch_add(1, std::memory_order_relaxed);
  // A request for 0 bytes asks for 1, since malloc(0) may return null, which would be taken for
  // exhausted memory and throw.
  if (void* p = __libc_malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// Released as they were taken: free() on what operator new returned would
// be a mismatched pair.
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t) noexcept { __libc_free(p); }

namespace {

constexpr int kDimension = 100;

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double ExtendedRosenbrock(const double* x, void*) {
  double f = 0.0;
  // Variables go in pairs, so the dimension must be even. At the start each pair has a = 2.2 and b
  // = 1 - 1.44 = -0.44, giving 4.84 + 19.36 = 24.2, and the 50 pairs sum to 1210.
  for (int i = 0; i < kDimension; i += 2) {
    const double a = 1.0 - x[i];
    const double b = x[i + 1] - x[i] * x[i];
    f += a * a + 100.0 * b * b;
  }
  return f;
}

void ExtendedRosenbrockGradient(OptimizerState* s, void*) {
  const double* x = s->x;
  for (int i = 0; i < kDimension; i += 2) {
    const double b = x[i + 1] - x[i] * x[i];
    // For the starting pair this is -4.4 - 211.2 = -215.6, and the second component is -88.
    s->gradient[i] = -2.0 * (1.0 - x[i]) - 400.0 * x[i] * b;
    s->gradient[i + 1] = 200.0 * b;
  }
}

void IdentityStart(OptimizerState* s, void*) {
  for (std::ptrdiff_t k = 0; k < PackedSize(s->nParams); ++k) s->invHessian[k] = 0.0;
  for (std::int32_t i = 0; i < s->nParams; ++i) s->invHessian[PackedRow(i) + i] = 1.0;
}

void BM_BFGSExtendedRosenbrock(benchmark::State& state) {
  long iterations = 0, allocations = 0;
  double seconds = 0.0, cpuSeconds = 0.0, finalValue = 0.0;
  for (auto _ : state) {
    const int level = MemPushTemp();
    OptimizerState s;
    InitOptimizerState(&s, kDimension);
    AllocOptimizerState(&s, kDimension, 0);
    for (int i = 0; i < kDimension; ++i) s.x[i] = i % 2 == 0 ? -1.2 : 1.0;
    s.objective = ExtendedRosenbrock;
    s.gradientFn = ExtendedRosenbrockGradient;
    s.hessianInitFn = IdentityStart;
    s.hessianUpdateFn = UpdateBFGSMember;
    s.iterations = 10000;
    s.cvCrit = 1e-6;
    // Read after the setup above, so that what it allocates is not charged to the iterations.
    const long before = heapCalls.load();
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = ThreadSeconds();
    RunVariableMetric(&s, nullptr);
    cpuSeconds += ThreadSeconds() - c0;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    allocations += heapCalls.load() - before;
    iterations += s.iterationsDone;
    // Evaluated before the pop, while the state's vectors are still held.
    finalValue = ExtendedRosenbrock(s.x, nullptr);
    MemPopTempTo(level);
  }
  state.counters["iterations_per_run"] = static_cast<double>(iterations) / state.iterations();
  state.counters["us_per_iteration"] = 1e6 * seconds / static_cast<double>(iterations);
  state.counters["cpu_us_per_iteration"] = 1e6 * cpuSeconds / static_cast<double>(iterations);
  state.counters["heap_calls_in_loop"] = static_cast<double>(allocations);
  state.counters["final_value"] = finalValue;
  if (allocations != 0) state.SkipWithError("the iteration loop allocated");
  // Without this check, a build where the replacements were not linked in would also report zero
  // allocations and pass.
  if (heapCalls.load() == 0) state.SkipWithError("the counting allocator is not in use");
}

}  // namespace

BENCHMARK(BM_BFGSExtendedRosenbrock)->Unit(benchmark::kMillisecond);
