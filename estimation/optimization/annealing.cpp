// Simulated annealing with per-coordinate step sizes that adapt to keep
// the acceptance rate between 0.4 and 0.6.
#include <algorithm>
#include <cmath>

#include "core/memory/ememory.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "estimation/optimization/derivative_free.h"
#include "estimation/optimization/diagnostic_trace.h"
#include "estimation/optimization/optimizer.h"
#include "numerics/random/rng.h"

// Simulated annealing over n coordinates, minimising the objective. The allocator cuts the working
// vectors from one temporary block and seeds the point, step sizes and temperature, so it must run
// before the search. The search then moves the current point in place, one coordinate at a time,
// and passes each trial to the acceptance test, which updates the current and best values but
// leaves undoing a refused move to the caller. Each stage ends by cooling and returning to the
// best point found.
void AllocAnnealingState(AnnealingState* as, std::int32_t n, const double* x, double t0) {
  as->n = n;
  const std::size_t count = 7 * static_cast<std::size_t>(n > 0 ? n : 1);
  double* b = static_cast<double*>(MemAllocTemp(count, sizeof(double)));
  std::fill(b, b + count, 0.0);
  double** vectors[] = {&as->step, &as->count, &as->current, &as->best, &as->savedStep, &as->favourable, &as->other};
  for (double** slot : vectors) {
    *slot = b;
    b += n;
  }
  for (std::int32_t i = 0; i < n; ++i) {
    as->current[i] = x[i];
    as->step[i] = x[i] == 0.0 ? 0.01 : std::fabs(0.1 * x[i]);
  }
  as->temperature = t0;
}

// Returns 0 for refused, 1 for accepted without improvement, 2 for a strict improvement on the
// current value. A rise of 1 at temperature 2 passes with probability exp(-0.5), about 0.61. An NA
// objective is refused before it can reach a comparison.
int AnnealingAccept(AnnealingState* as, OptimizerState* state, ObjectiveFn objective, const double* x, void* user) {
  const double f = objective(x, user);
  ++state->functionCalls;
  int result;
  if (IsNA(f)) result = 0;
  else if (f < as->currentValue) result = 2;
  else result = RngUniform() < std::exp((as->currentValue - f) / as->temperature) ? 1 : 0;
  if (DiagnosticTrace) PrintOutput("%ld at %lf gives us %lf so we %d\n", state->functionCalls, as->temperature, f, result);
  if (result == 0) return 0;
  if (f < as->bestValue) {
    const std::int32_t n = as->n;
    std::copy(x, x + n, as->best);
    // The steps in force at the best point are kept with it, because the end of a stage blends
    // them back in.
    std::copy(as->step, as->step + n, as->savedStep);
    if (state->trace) {
      std::copy(x, x + n, state->x);
      PrintOutput("\nAnnealing Optimization, Temperature %lf. Function Calls: %ld\n", as->temperature,
                  state->functionCalls);
      PrintFunctionChange(state, as->bestValue, f);
      PrintCoefficients(state);
    }
    // Overwritten only after the trace has printed the change from the old best.
    as->bestValue = f;
  }
  as->currentValue = f;
  return result;
}

void RunAnnealing(AnnealingState* as, OptimizerState* state, ObjectiveFn objective, int kind, void* user) {
  const std::int32_t n = as->n;
  double* x = as->current;
  std::copy(x, x + n, as->best);
  std::copy(as->step, as->step + n, as->savedStep);
  const double f = objective(x, user);
  as->currentValue = as->bestValue = f;
  const double t0 = as->temperature;
  // Without a positive starting temperature one is chosen by kind; the last case gives 5 up to n =
  // 25 and sqrt(n) beyond, so 6 for n = 36.
  if (!(t0 > 0.0) || IsNA(t0)) {
    if (kind == 1) as->temperature = 0.2 * f;
    else if (kind == 3) as->temperature = 0.05;
    else as->temperature = std::max(std::sqrt(static_cast<double>(n)), 5.0);
  }
  as->passes = std::max(25, static_cast<std::int32_t>(n * state->annealOuter));
  as->cycles = state->annealInner;
  as->factor = state->annealScale;
  as->adjust = state->annealAdjust;
  const std::int32_t inner = state->annealInner;
  state->functionCalls = 1;
  for (std::int32_t stage = 0; stage < state->iterations; ++stage) {
    // From the second stage on, whole-vector moves along the drift left by the previous stage's
    // last pass come first. One draw u scales all coordinates, so a refusal can subtract the same
    // move.
    if (stage > 0) {
      std::int32_t accepted = 0;
      for (std::int32_t k = 0; k < inner; ++k) {
        const double u = RngUniform();
        for (std::int32_t l = 0; l < n; ++l) x[l] += u * as->favourable[l];
        if (AnnealingAccept(as, state, objective, x, user)) {
          ++accepted;
        } else {
          for (std::int32_t l = 0; l < n; ++l) x[l] -= u * as->favourable[l];
        }
      }
      if (DiagnosticTrace) PrintOutput("Had %ld acceptances\n", accepted);
    }
    for (std::int32_t pass = 0; pass < as->passes; ++pass) {
      std::fill(as->count, as->count + n, 0.0);
      std::fill(as->favourable, as->favourable + n, 0.0);
      std::fill(as->other, as->other + n, 0.0);
      for (std::int32_t c = 0; c < inner; ++c) {
        for (std::int32_t l = 0; l < n; ++l) {
          const double e = as->step[l] * (2.0 * RngUniform() - 1.0);
          x[l] += e;
          const int r = AnnealingAccept(as, state, objective, x, user);
          if (r) {
            as->count[l] += 1.0;
            // Only strict improvements count as favourable; uphill acceptances are pooled with
            // refusals.
            if (r == 2) as->favourable[l] += e;
            else as->other[l] += e;
          } else {
            x[l] -= e;
            as->other[l] += e;
          }
        }
      }
      for (std::int32_t l = 0; l < n; ++l) {
        const double rate = as->count[l] / inner;
        // With adjust 1, a rate of 0.8 multiplies the step by 1.5 and a rate of 0.2 divides it by
        // 1.5; between 0.4 and 0.6 it stays.
        if (rate > 0.6) as->step[l] *= 1.0 + 2.5 * as->adjust * (rate - 0.6);
        else if (rate < 0.4) as->step[l] /= 1.0 + 2.5 * as->adjust * (0.4 - rate);
        as->step[l] = std::min(as->step[l], 10000.0);
        const double meanFavourable = as->favourable[l] / inner;
        const double meanOther = as->other[l] / inner;
        if (DiagnosticTrace)
          PrintOutput("%ld got %ld now %lf %lf %lf\n", l, static_cast<std::int32_t>(as->count[l]), as->step[l],
                      meanFavourable, meanOther);
        as->favourable[l] = meanFavourable - meanOther;  // the drift of the next stage
      }
    }
    state->iterationsDone = stage;
    as->temperature *= state->annealScale;
    std::copy(as->best, as->best + n, x);
    // Geometric mean of the adapted step and the one saved with the best point: 0.4 and 0.1 give
    // 0.2.
    for (std::int32_t l = 0; l < n; ++l) as->step[l] = std::sqrt(as->step[l] * as->savedStep[l]);
    // Must follow the return to the best point, or the next trial would be judged against another
    // point's value.
    as->currentValue = as->bestValue;
  }
}
