// The dense-tableau simplex for quantile regression.
#include "estimation/quantile/quantile_simplex.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "core/memory/ememory.h"
#include "estimation/optimization/optimizer_state.h"
#include "estimation/quantile/double_lanes.h"
#include "estimation/quantile/quantile_line_search.h"

double QuantileCheck(double u, double tau) { return u >= 0.0 ? u * tau : u * (tau - 1.0); }

namespace {

// Rows are taken in blocks this long, so that a block of every column
// stays in cache while all columns work on it.
constexpr std::int64_t kRowBlock = 2048;

// The exchange at row n and column b (T(n, b) not 0), a block of rows at
// a time: each block is final when afterBlock(first, last) sees it. The
// pivot column becomes d / c first, so each other column can take T(n, j)
// times it; row n becomes the unit row.
template <class AfterBlock>
void PivotInBlocks(double* T, std::int64_t rows, std::int32_t columns, std::int32_t b, std::int64_t n,
                   std::vector<double>& pivotRow, AfterBlock afterBlock) {
  double* pivotColumn = T + static_cast<std::ptrdiff_t>(b) * rows;
  const double c = pivotColumn[n];
  pivotRow.resize(static_cast<std::size_t>(columns));
  for (std::int32_t j = 0; j < columns; ++j)
    pivotRow[static_cast<std::size_t>(j)] = T[static_cast<std::ptrdiff_t>(j) * rows + n];
  for (std::int64_t first = 0; first < rows; first += kRowBlock) {
    const std::int64_t last = std::min(rows, first + kRowBlock);
    for (std::int64_t i = first; i < last; ++i) pivotColumn[i] /= c;
    for (std::int32_t j = 0; j < columns; ++j) {
      const double pivotRowValue = pivotRow[static_cast<std::size_t>(j)];
      if (j == b || pivotRowValue == 0.0) continue;
      double* column = T + static_cast<std::ptrdiff_t>(j) * rows;
      for (std::int64_t i = first; i < last; ++i) column[i] -= pivotRowValue * pivotColumn[i];
    }
    if (n >= first && n < last) {
      for (std::int32_t j = 0; j < columns; ++j) T[static_cast<std::ptrdiff_t>(j) * rows + n] = 0.0;
      pivotColumn[n] = 1.0;
    }
    afterBlock(first, last);
  }
}

}  // namespace

int QuantilePivot(double* T, std::int64_t rows, std::int32_t columns, std::int32_t b, std::int64_t n) {
  if (T[static_cast<std::ptrdiff_t>(b) * rows + n] == 0.0) return 0;
  std::vector<double> pivotRow;
  PivotInBlocks(T, rows, columns, b, n, pivotRow, [](std::int64_t, std::int64_t) {});
  return 1;
}

namespace {

// The running sums of the gain rule for one column.
struct GainSums {
  double S1 = 0.0, S2 = 0.0, P = 0.0, N = 0.0;
};

// |r_i / a_i| < kOnTheFit puts an observation on the fit along a
// direction. Without dividing, |r| above kSurelyOff |a| is surely off it
// (the factor leaves room for the rounding of the quotient and of the
// product) as long as |a| is no smaller than kSmallestDirection.
constexpr double kOnTheFit = 1e-9;
constexpr double kSurelyOff = kOnTheFit * (1.0 + 0x1p-20);
constexpr double kSmallestDirection = 0x1p-900;

// One observation by the rule itself.
void AddByQuotient(double ai, double ri, double tau, GainSums& sums) {
  const double t = ai != 0.0 ? ri / ai : 0.0;
  const double size = std::fabs(ai);
  if (std::fabs(t) < kOnTheFit) {
    if (ai < 0.0) {
      sums.S1 += tau * size;
      sums.S2 += (1.0 - tau) * size;
    } else {
      sums.S1 += (1.0 - tau) * size;
      sums.S2 += tau * size;
    }
  } else {
    const double w = ri > 0.0 ? tau : 1.0 - tau;
    if (t > 0.0)
      sums.P += w * size;
    else
      sums.N += w * size;
  }
}

// Rows first .. last-1 of directions a0 and a1 into their sums, in row
// order. A row surely off the fit in both columns (all but the basic
// observations and a rare few) adds w |a| to P or N of each column and
// an exact 0 to the other, which leaves the sums as the rule's own
// branches would, without branching on signs the data decide; other rows
// are taken by the rule itself.
void AddRows(const double* a0, const double* a1, const double* r, std::int64_t first, std::int64_t last, double tau,
             GainSums& sums0, GainSums& sums1) {
  const DoublePair tauLanes = {tau, tau};
  const DoublePair otherLanes = {1.0 - tau, 1.0 - tau};
  const DoublePair surelyOff = {kSurelyOff, kSurelyOff};
  const DoublePair smallest = {kSmallestDirection, kSmallestDirection};
  const DoublePair zero = {0.0, 0.0};
  const LaneMask magnitude = {0x7fffffffffffffff, 0x7fffffffffffffff};
  DoublePair P = {sums0.P, sums1.P}, N = {sums0.N, sums1.N};
  for (std::int64_t i = first; i < last; ++i) {
    const DoublePair ai = {a0[i], a1[i]};
    const double residual = std::fabs(r[i]);
    const DoublePair size = reinterpret_cast<DoublePair>(reinterpret_cast<LaneMask>(ai) & magnitude);
    const LaneMask off = (DoublePair{residual, residual} > surelyOff * size) & (size >= smallest);
    if (!(off[0] & off[1])) {
      sums0.P = P[0], sums0.N = N[0], sums1.P = P[1], sums1.N = N[1];
      AddByQuotient(a0[i], r[i], tau, sums0);
      AddByQuotient(a1[i], r[i], tau, sums1);
      P = DoublePair{sums0.P, sums1.P}, N = DoublePair{sums0.N, sums1.N};
      continue;
    }
    const LaneMask above = DoublePair{r[i], r[i]} > zero;
    const DoublePair weighted = SelectLanes(above, tauLanes, otherLanes) * size;
    // Off the fit, the ratio's sign is the product of the signs.
    const LaneMask ahead = ~(above ^ (ai > zero));
    P += KeepLanes(ahead, weighted);
    N += KeepLanes(~ahead, weighted);
  }
  sums0.P = P[0], sums0.N = N[0], sums1.P = P[1], sums1.N = N[1];
}

// Rows first .. last-1 of every direction column into its sums (the
// blocks must come in row order).
void AddGainRows(const double* T, std::int64_t rows, std::int32_t K, std::int64_t first, std::int64_t last, double tau,
                 std::vector<GainSums>& sums) {
  const double* r = T + static_cast<std::ptrdiff_t>(K) * rows;
  // Columns in pairs; an odd last column is paired with itself.
  for (std::int32_t k = 0; k < K; k += 2) {
    const std::int32_t k1 = std::min(k + 1, K - 1);
    GainSums spare = sums[static_cast<std::size_t>(k1)];
    AddRows(T + static_cast<std::ptrdiff_t>(k) * rows, T + static_cast<std::ptrdiff_t>(k1) * rows, r, first, last, tau,
            sums[static_cast<std::size_t>(k)], k1 != k ? sums[static_cast<std::size_t>(k1)] : spare);
  }
}

// The rate of descent of the objective along each direction column, as
// the gain rule defines it from the weighted breakpoints on either side.
void GainsFromSums(const std::vector<GainSums>& sums, double* gains) {
  for (std::size_t k = 0; k < sums.size(); ++k) {
    const GainSums& s = sums[k];
    gains[k] = s.N - s.P > 0.0 ? (s.N - s.P - s.S2) / (s.N + s.P + s.S2) : (s.P - s.N - s.S1) / (s.N + s.P + s.S1);
  }
}

double Objective(const double* r, std::int64_t G, double tau) {
  double sum = 0.0;
  for (std::int64_t i = 0; i < G; ++i) sum += QuantileCheck(r[i], tau);
  return sum;
}

}  // namespace

double* QuantileTableau(std::int64_t G, std::int32_t K) {
  return static_cast<double*>(
      MemAllocTemp(static_cast<std::size_t>(G + K) * static_cast<std::size_t>(K + 1), sizeof(double)));
}

double QuantileSimplexSolve(const double* data, std::int64_t G, std::int32_t K, double** tableau, OptimizerState* state,
                            double tau) {
  double* T = QuantileTableau(G, K);
  *tableau = T;
  for (std::int32_t j = 0; j <= K; ++j)
    std::copy(data + static_cast<std::ptrdiff_t>(j) * G, data + static_cast<std::ptrdiff_t>(j + 1) * G,
              T + static_cast<std::ptrdiff_t>(j) * (G + K));
  return QuantileSimplexSolveInTableau(T, G, K, state, tau);
}

double QuantileSimplexSolveInTableau(double* T, std::int64_t G, std::int32_t K, OptimizerState* state, double tau) {
  const std::int64_t rows = G + K;
  const std::int32_t columns = K + 1;
  for (std::int32_t j = 0; j < columns; ++j) {
    double* column = T + static_cast<std::ptrdiff_t>(j) * rows;
    for (std::int32_t k = 0; k < K; ++k) column[G + k] = k == j ? 1.0 : 0.0;
  }

  // Initial basis: the first observations that pivot, forcing the last
  // ones in when just enough remain (a rank-deficient design leaves such
  // a forced observation unpivoted).
  // basic[k]: the observation column k's exchange would free (-1 for a
  // forced one that never pivoted).
  std::vector<std::int64_t> basic(static_cast<std::size_t>(K), -1);
  std::int32_t filled = 0;
  for (std::int64_t i = 0; i < G && filled < K; ++i) {
    if (QuantilePivot(T, rows, columns, filled, i)) {
      basic[static_cast<std::size_t>(filled++)] = i;
    } else if (G - i <= K - filled) {
      ++filled;
    }
  }

  const double* r = T + static_cast<std::ptrdiff_t>(K) * rows;
  QuantileLineSearchWork search;
  std::vector<GainSums> sums(static_cast<std::size_t>(K));
  std::vector<double> gains(static_cast<std::size_t>(K));
  std::vector<double> pivotRow;
  // The gains at a vertex; later ones are summed block by block as each
  // exchange leaves its blocks, while they are in cache.
  for (std::int64_t first = 0; first < G; first += kRowBlock)
    AddGainRows(T, rows, K, first, std::min(G, first + kRowBlock), tau, sums);
  state->iterationsDone = 0;
  double lastGain = 0.0;
  // Columns whose exchange leaves this vertex: the walk stops on the
  // observation the column frees (its gain is rounding: the vertex is the
  // best point of its edge), or on one whose pivot is 0 (no exchange). The
  // search goes on along the other columns. A vertex no column leaves is
  // the optimum when its edges are all the columns' (no observation
  // outside the basis on the fit) and every column could be exchanged;
  // otherwise the search ends unconverged, at once.
  std::vector<char> stays(static_cast<std::size_t>(K), 0);
  bool unexchanged = false;
  const auto proven = [&] {
    if (unexchanged) return false;
    if (std::find(stays.begin(), stays.end(), 1) == stays.end()) return true;
    for (std::int64_t i = 0; i < G; ++i)
      if (r[i] == 0.0 && std::find(basic.begin(), basic.end(), i) == basic.end()) return false;
    return true;
  };
  for (;;) {
    ++state->iterationsDone;
    if (state->iterationsDone > state->iterations) {
      state->status = 0;
      state->criterionValue = lastGain;
      return Objective(r, G, tau);
    }
    GainsFromSums(sums, gains.data());
    double best = -1e100;
    std::int32_t chosen = -1;
    for (std::int32_t k = 0; k < K; ++k) {
      if (!stays[static_cast<std::size_t>(k)] && gains[static_cast<std::size_t>(k)] > best) {
        best = gains[static_cast<std::size_t>(k)];
        chosen = k;
      }
    }
    if (chosen < 0 || !(best > 0.0)) {
      if (!proven()) {
        state->status = 0;
        state->criterionValue = lastGain;
        return Objective(r, G, tau);
      }
      // The criterion is the best rate of descent along an edge: none is
      // left at the optimum, so it is 0 (the gains themselves are <= 0).
      state->status = 1;
      state->criterionValue = 0.0;
      return Objective(r, G, tau);
    }
    lastGain = best;
    const double* a = T + static_cast<std::ptrdiff_t>(chosen) * rows;
    const std::int64_t stop = QuantileLineSearch(a, r, G, tau, search);
    // The stopping observation replaces the column's basic one.
    const bool zeroPivot = T[static_cast<std::ptrdiff_t>(chosen) * rows + stop] == 0.0;
    if (zeroPivot || stop == basic[static_cast<std::size_t>(chosen)]) {
      stays[static_cast<std::size_t>(chosen)] = 1;
      unexchanged |= zeroPivot;
      continue;
    }
    basic[static_cast<std::size_t>(chosen)] = stop;
    stays.assign(static_cast<std::size_t>(K), 0);
    unexchanged = false;
    sums.assign(static_cast<std::size_t>(K), GainSums{});
    PivotInBlocks(T, rows, columns, chosen, stop, pivotRow, [&](std::int64_t first, std::int64_t last) {
      if (first < G) AddGainRows(T, rows, K, first, std::min(G, last), tau, sums);
    });
  }
}
