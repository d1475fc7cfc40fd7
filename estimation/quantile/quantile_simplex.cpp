// The dense-tableau simplex for quantile regression.
#include "estimation/quantile/quantile_simplex.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "core/memory/ememory.h"
#include "estimation/optimization/optimizer_state.h"

double QuantileCheck(double u, double tau) { return u >= 0.0 ? u * tau : u * (tau - 1.0); }

int QuantilePivot(double* T, std::int64_t rows, std::int32_t columns, std::int32_t b, std::int64_t n) {
  double* pivotColumn = T + static_cast<std::ptrdiff_t>(b) * rows;
  const double c = pivotColumn[n];
  if (c == 0.0) return 0;
  // The pivot column becomes d / c first, so each other column can take
  // T(n, j) times it; row n is then reset to the unit row.
  for (std::int64_t i = 0; i < rows; ++i) pivotColumn[i] /= c;
  for (std::int32_t j = 0; j < columns; ++j) {
    if (j == b) continue;
    double* column = T + static_cast<std::ptrdiff_t>(j) * rows;
    const double pivotRowValue = column[n];
    if (pivotRowValue != 0.0)
      for (std::int64_t i = 0; i < rows; ++i) column[i] -= pivotRowValue * pivotColumn[i];
    column[n] = 0.0;
  }
  pivotColumn[n] = 1.0;
  return 1;
}

namespace {

// The rate of descent of the objective along direction column k, as the
// gain rule defines it from the weighted breakpoints on either side.
double ColumnGain(const double* a, const double* r, std::int64_t G, double tau) {
  double S1 = 0.0, S2 = 0.0, P = 0.0, N = 0.0;
  for (std::int64_t i = 0; i < G; ++i) {
    const double ai = a[i];
    const double ri = r[i];
    const double t = ai != 0.0 ? ri / ai : 0.0;
    const double size = std::fabs(ai);
    if (std::fabs(t) < 1e-9) {
      if (ai < 0.0) {
        S1 += tau * size;
        S2 += (1.0 - tau) * size;
      } else {
        S1 += (1.0 - tau) * size;
        S2 += tau * size;
      }
    } else {
      const double w = ri > 0.0 ? tau : 1.0 - tau;
      if (t > 0.0)
        P += w * size;
      else
        N += w * size;
    }
  }
  if (N - P > 0.0) return (N - P - S2) / (N + P + S2);
  return (P - N - S1) / (N + P + S1);
}

// The observation where the line search along direction a stops: the
// weighted median (tau = 0.5) or weighted tau-quantile of the breakpoints
// r_i / a_i. Equal ratios keep observation order.
std::int64_t LineSearchStop(const double* a, const double* r, std::int64_t G, double tau,
                            std::vector<std::pair<double, std::int64_t>>& order) {
  order.resize(static_cast<std::size_t>(G));
  for (std::int64_t i = 0; i < G; ++i) order[static_cast<std::size_t>(i)] = {a[i] != 0.0 ? r[i] / a[i] : 0.0, i};
  std::sort(order.begin(), order.end());
  if (tau == 0.5) {
    double total = 0.0;
    for (std::int64_t i = 0; i < G; ++i) total += std::fabs(a[i]);
    double R = 0.5 * total - 0.00001;
    for (const auto& entry : order) {
      R -= std::fabs(a[entry.second]);
      if (R < 0.0) return entry.second;
    }
  } else {
    double U = 0.0, L = 0.0;
    for (std::int64_t i = 0; i < G; ++i) U += std::fabs(a[i]) * (a[i] >= 0.0 ? tau : 1.0 - tau);
    for (const auto& entry : order) {
      const double ai = a[entry.second];
      const double size = std::fabs(ai);
      L += size * (ai < 0.0 ? tau : 1.0 - tau);
      U -= size * (ai < 0.0 ? 1.0 - tau : tau);
      if (L > U) return entry.second;
    }
  }
  return order.back().second;
}

double Objective(const double* r, std::int64_t G, double tau) {
  double sum = 0.0;
  for (std::int64_t i = 0; i < G; ++i) sum += QuantileCheck(r[i], tau);
  return sum;
}

}  // namespace

double QuantileSimplexSolve(const double* data, std::int64_t G, std::int32_t K, double** tableau,
                            OptimizerState* state, double tau) {
  const std::int64_t rows = G + K;
  const std::int32_t columns = K + 1;
  auto* T = static_cast<double*>(
      MemAllocTemp(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), sizeof(double)));
  *tableau = T;
  for (std::int32_t j = 0; j < columns; ++j) {
    double* column = T + static_cast<std::ptrdiff_t>(j) * rows;
    for (std::int64_t i = 0; i < G; ++i) column[i] = data[static_cast<std::ptrdiff_t>(j) * G + i];
    for (std::int32_t k = 0; k < K; ++k) column[G + k] = k == j ? 1.0 : 0.0;
  }

  // Initial basis: the first observations that pivot, forcing the last
  // ones in when just enough remain (a rank-deficient design leaves such
  // a forced observation unpivoted).
  std::int32_t filled = 0;
  for (std::int64_t i = 0; i < G && filled < K; ++i) {
    if (QuantilePivot(T, rows, columns, filled, i) || G - i <= K - filled) ++filled;
  }

  const double* r = T + static_cast<std::ptrdiff_t>(K) * rows;
  std::vector<std::pair<double, std::int64_t>> order;
  state->iterationsDone = 0;
  double lastGain = 0.0;
  for (;;) {
    const double objective = Objective(r, G, tau);
    ++state->iterationsDone;
    if (state->iterationsDone > state->iterations) {
      state->status = 0;
      state->criterionValue = lastGain;
      return objective;
    }
    double best = -1e100;
    std::int32_t chosen = -1;
    for (std::int32_t k = 0; k < K; ++k) {
      const double gain = ColumnGain(T + static_cast<std::ptrdiff_t>(k) * rows, r, G, tau);
      if (gain > best) {
        best = gain;
        chosen = k;
      }
    }
    lastGain = best;
    if (chosen < 0 || !(best > 0.0)) {
      // The criterion is the best rate of descent along an edge: none is
      // left at the optimum, so it is 0 (the gains themselves are <= 0).
      state->status = 1;
      state->criterionValue = 0.0;
      return objective;
    }
    const double* a = T + static_cast<std::ptrdiff_t>(chosen) * rows;
    const std::int64_t stop = LineSearchStop(a, r, G, tau, order);
    // The stopping observation replaces the column's basic one.
    QuantilePivot(T, rows, columns, chosen, stop);
  }
}
