// The simplex method, worked in blocks: each block re-evaluates the
// vertices, and between blocks the simplex is turned over through its best
// vertex so that it cannot settle into a flat, degenerate shape.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/app/eapplication.h"
#include "core/memory/ememory.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "estimation/optimization/derivative_free.h"
#include "estimation/optimization/optimizer.h"

namespace {

// NA counts as the highest value.
bool Above(double a, double b) {
  if (IsNA(a)) return !IsNA(b);
  if (IsNA(b)) return false;
  return a > b;
}

void ComputeSums(SimplexWork* w) {
  double* sums = w->Sums();
  for (std::int32_t j = 0; j < w->n; ++j) {
    double s = 0.0;
    for (std::int32_t k = 0; k <= w->n; ++k) s += w->Vertex(k)[j];
    sums[j] = s;
  }
}

// Equal values at the vertices can mean the simplex straddles a valley
// (f(-a) = f(a) around a minimum at 0) rather than that it has shrunk onto
// a minimum. The centroid tells them apart: when it is clearly lower than
// the best vertex it takes the highest vertex's place and the search goes
// on.
bool StraddlesLowerCentroid(SimplexWork* w, OptimizerState* state, ObjectiveFn objective, void* user,
                            std::int32_t lo, std::int32_t hi, double& found) {
  const std::int32_t n = w->n;
  double* trial = w->Trial();
  double* sums = w->Sums();
  for (std::int32_t j = 0; j < n; ++j) trial[j] = sums[j] / (n + 1);
  const double value = objective(trial, user);
  ++state->functionCalls;
  found = value;
  double* values = w->Values();
  const double best = values[lo];
  if (IsNA(value) || !(value < best)) return false;
  const double gap = best == 0.0 ? std::fabs(value) : std::fabs((value - best) / best);
  if (gap <= state->cvCrit) return false;
  double* p = w->Vertex(hi);
  values[hi] = value;
  for (std::int32_t j = 0; j < n; ++j) {
    sums[j] += trial[j] - p[j];
    p[j] = trial[j];
  }
  return true;
}

std::int32_t Lowest(const SimplexWork* w) {
  const double* values = w->Values();
  std::int32_t lo = 0;
  for (std::int32_t k = 1; k <= w->n; ++k)
    if (Above(values[lo], values[k])) lo = k;
  return lo;
}

}  // namespace

void AllocSimplex(SimplexWork* w, std::int32_t n, const double* x, int permanent) {
  w->n = n;
  const std::size_t count = static_cast<std::size_t>(n + 1) * static_cast<std::size_t>(n + 3);
  w->block = static_cast<double*>(permanent ? MemAllocPerm(count, sizeof(double)) : MemAllocTemp(count, sizeof(double)));
  w->permanent = permanent ? 1 : 0;
  std::fill(w->block, w->block + count, 0.0);
  for (std::int32_t k = 0; k <= n; ++k) {
    double* v = w->Vertex(k);
    std::copy(x, x + n, v);
    if (k > 0) v[k - 1] = v[k - 1] == 0.0 ? 0.01 : 0.9 * v[k - 1];
  }
}

void FreeSimplex(SimplexWork* w) {
  if (w->block && w->permanent) MemFreePerm(w->block);
  if (w->permanent) w->block = nullptr;
  w->permanent = 0;
}

double SimplexTry(SimplexWork* w, OptimizerState* state, ObjectiveFn objective, void* user, double factor,
                  std::int32_t worst) {
  const std::int32_t n = w->n;
  const double a = (1.0 - factor) / n;
  const double b = factor - a;
  double* trial = w->Trial();
  double* sums = w->Sums();
  double* p = w->Vertex(worst);
  for (std::int32_t j = 0; j < n; ++j) trial[j] = a * sums[j] + b * p[j];
  const double value = objective(trial, user);
  ++state->functionCalls;
  double* values = w->Values();
  if (IsNA(values[worst]) || (!IsNA(value) && value < values[worst])) {
    values[worst] = value;
    for (std::int32_t j = 0; j < n; ++j) {
      sums[j] += trial[j] - p[j];
      p[j] = trial[j];
    }
  }
  return value;
}

double* RunSimplex(SimplexWork* w, OptimizerState* state, ObjectiveFn objective, void* user) {
  const std::int32_t n = w->n;
  if (n == 0) return nullptr;
  const std::int64_t budget = std::max<std::int64_t>(2LL * state->iterations * n, 30);
  state->functionCalls = 0;
  double* values = w->Values();
  double reported = NAValue;
  const std::vector<double> start(w->Vertex(0), w->Vertex(0) + n);
  std::int64_t done = 0;
  // Set once any trial finds the function beyond every bound: then the
  // simplex only closes in on where it overflowed, which is no optimum.
  bool unbounded = false;
  auto note = [&unbounded](double value) {
    unbounded = unbounded || IsBeyondEveryBound(value);
    return value;
  };
  for (int block = 0; done < budget; ++block) {
    if (EApplication* app = EApplication::Instance()) app->Yield(1);
    for (std::int32_t k = 0; k <= n; ++k) {
      values[k] = note(objective(w->Vertex(k), user));
      ++state->functionCalls;
    }
    ComputeSums(w);
    const std::int32_t length = block < 2 ? state->jiggle / 2 : state->jiggle;
    for (std::int32_t j = 0; j < length && done < budget; ++j) {
      std::int32_t lo = 0, hi = 0;
      for (std::int32_t k = 1; k <= n; ++k) {
        if (Above(values[lo], values[k])) lo = k;
        if (Above(values[k], values[hi])) hi = k;
      }
      std::int32_t nhi = lo;
      for (std::int32_t k = 0; k <= n; ++k)
        if (k != hi && Above(values[k], values[nhi])) nhi = k;
      const double* low = w->Vertex(lo);
      const double* high = w->Vertex(hi);
      for (std::int32_t i = 0; i < n; ++i) {
        state->x[i] = low[i];
        state->dx[i] = high[i] - low[i];
      }
      if (IsNA(reported) || values[lo] < reported) {
        if (state->trace) {
          PrintOutput("\nSimplex Optimization, Trial %ld. Function Calls: %ld\n", static_cast<std::int32_t>(done),
                      state->functionCalls);
          PrintFunctionChange(state, reported, values[lo]);
          PrintCoefficients(state);
        }
        reported = values[lo];
      }
      state->subiterationsDone = 0;
      state->iterationsDone = static_cast<std::int32_t>(done + 1);
      if (done > 0 && FunctionValueConverged(state, values[lo], values[hi]) && EstimateIsSound(values[lo], low, n) &&
          !unbounded) {
        double centroid = 0.0;
        if (!StraddlesLowerCentroid(w, state, objective, user, lo, hi, centroid)) {
          state->status = 1;
          return w->Vertex(lo);
        }
        note(centroid);
        ++done;
        continue;
      }
      const double reflected = note(SimplexTry(w, state, objective, user, -1.0, hi));
      if (IsNA(values[lo]) || (!IsNA(reflected) && reflected < values[lo])) {
        note(SimplexTry(w, state, objective, user, 2.0, hi));
      } else if ((IsNA(reflected) || reflected >= values[nhi]) && !IsNA(values[nhi])) {
        const double before = values[hi];
        const double contracted = note(SimplexTry(w, state, objective, user, 0.5, hi));
        if (IsNA(contracted) || (!IsNA(before) && contracted > before)) {
          // Nothing along the line helps: shrink towards the best vertex.
          const double* best = w->Vertex(lo);
          for (std::int32_t k = 0; k <= n; ++k) {
            if (k == lo) continue;
            double* v = w->Vertex(k);
            for (std::int32_t i = 0; i < n; ++i) v[i] = 0.5 * (v[i] + best[i]);
            values[k] = note(objective(v, user));
            ++state->functionCalls;
          }
          ComputeSums(w);
        }
      }
      ++done;
    }
    const std::int32_t lo = Lowest(w);
    const double* best = w->Vertex(lo);
    for (std::int32_t k = 0; k <= n; ++k) {
      if (k == lo) continue;
      double* v = w->Vertex(k);
      for (std::int32_t i = 0; i < n; ++i) v[i] = 2.0 * best[i] - v[i];
    }
  }
  const std::int32_t lo = Lowest(w);
  // Where the function never had a value the moves found nothing: the
  // estimate stays at the start rather than wherever they wandered.
  if (IsNA(values[lo])) std::copy(start.begin(), start.end(), w->Vertex(lo));
  for (std::int32_t i = 0; i < n; ++i) state->x[i] = w->Vertex(lo)[i];
  return w->Vertex(lo);
}
