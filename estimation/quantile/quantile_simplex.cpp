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
// direction (a residual of exactly 0 is on it whatever the bound, which
// may be 0). Without dividing, |r| above surelyOff |a| is surely off it
// (the factor kSurelyOff leaves room for the rounding of the quotient and
// of the product) as long as |a| is no smaller than kSmallestDirection.
constexpr double kOnTheFit = 1e-9;
constexpr double kSurelyOff = 1.0 + 0x1p-20;
constexpr double kSmallestDirection = 0x1p-900;

// One observation by the rule itself.
void AddByQuotient(double ai, double ri, double tau, double onTheFit, GainSums& sums) {
  const double t = ai != 0.0 ? ri / ai : 0.0;
  const double size = std::fabs(ai);
  if (std::fabs(t) < onTheFit || ri == 0.0) {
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
             double onTheFit, GainSums& sums0, GainSums& sums1) {
  const DoublePair tauLanes = {tau, tau};
  const DoublePair otherLanes = {1.0 - tau, 1.0 - tau};
  const DoublePair surelyOff = {onTheFit * kSurelyOff, onTheFit * kSurelyOff};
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
      AddByQuotient(a0[i], r[i], tau, onTheFit, sums0);
      AddByQuotient(a1[i], r[i], tau, onTheFit, sums1);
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
                 double onTheFit, std::vector<GainSums>& sums) {
  const double* r = T + static_cast<std::ptrdiff_t>(K) * rows;
  // Columns in pairs; an odd last column is paired with itself.
  for (std::int32_t k = 0; k < K; k += 2) {
    const std::int32_t k1 = std::min(k + 1, K - 1);
    GainSums spare = sums[static_cast<std::size_t>(k1)];
    AddRows(T + static_cast<std::ptrdiff_t>(k) * rows, T + static_cast<std::ptrdiff_t>(k1) * rows, r, first, last, tau,
            onTheFit, sums[static_cast<std::size_t>(k)], k1 != k ? sums[static_cast<std::size_t>(k1)] : spare);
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

// One column beyond the caller's: the search keeps the data's own
// residuals there while it works on jittered ones (below).
double* QuantileTableau(std::int64_t G, std::int32_t K) {
  return static_cast<double*>(
      MemAllocTemp(static_cast<std::size_t>(G + K) * static_cast<std::size_t>(K + 2), sizeof(double)));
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

namespace {

// How a descent along the columns ended.
enum class Ending { kNoGain, kUnexchanged, kLimit };

// The vertex-following search on a tableau whose column K holds the
// residuals it minimises over; `columns` are pivoted at each exchange
// (K + 1, or K + 2 with the data's own residuals carried beside).
class QuantileDescent {
 public:
  QuantileDescent(double* T, std::int64_t G, std::int32_t K, double tau, OptimizerState* state)
      : T_(T), G_(G), K_(K), rows_(G + K), tau_(tau), state_(state), basic_(static_cast<std::size_t>(K), -1),
        sums_(static_cast<std::size_t>(K)), gains_(static_cast<std::size_t>(K)),
        stays_(static_cast<std::size_t>(K), 0) {}

  // Initial basis: the first observations that pivot, forcing the last
  // ones in when just enough remain (a rank-deficient design leaves such
  // a forced observation unpivoted).
  void Start() {
    std::int32_t filled = 0;
    for (std::int64_t i = 0; i < G_ && filled < K_; ++i) {
      if (QuantilePivot(T_, rows_, K_ + 1, filled, i)) {
        basic_[static_cast<std::size_t>(filled++)] = i;
      } else if (G_ - i <= K_ - filled) {
        ++filled;
      }
    }
  }

  const double* Residuals() const { return T_ + static_cast<std::ptrdiff_t>(K_) * rows_; }
  double* Column(std::int32_t j) { return T_ + static_cast<std::ptrdiff_t>(j) * rows_; }

  // Columns whose exchange leaves this vertex: the walk stops on the
  // observation the column frees (its gain is rounding: the vertex is the
  // best point of its edge), or on one whose pivot is 0 (no exchange). The
  // search goes on along the other columns until none gains.
  Ending Run(std::int32_t columns, double onTheFit) {
    onTheFit_ = onTheFit;
    stays_.assign(stays_.size(), 0);
    unexchanged_ = false;
    SumAllGains();
    for (;;) {
      if (++state_->iterationsDone > state_->iterations) return Ending::kLimit;
      GainsFromSums(sums_, gains_.data());
      double best = -1e100;
      std::int32_t chosen = -1;
      for (std::int32_t k = 0; k < K_; ++k) {
        if (!stays_[static_cast<std::size_t>(k)] && gains_[static_cast<std::size_t>(k)] > best) {
          best = gains_[static_cast<std::size_t>(k)];
          chosen = k;
        }
      }
      if (chosen < 0 || !(best > 0.0)) return unexchanged_ ? Ending::kUnexchanged : Ending::kNoGain;
      lastGain_ = best;
      const std::int64_t stop = QuantileLineSearch(Column(chosen), Residuals(), G_, tau_, search_);
      // The stopping observation replaces the column's basic one.
      const bool zeroPivot = Column(chosen)[stop] == 0.0;
      if (zeroPivot || stop == basic_[static_cast<std::size_t>(chosen)]) {
        stays_[static_cast<std::size_t>(chosen)] = 1;
        unexchanged_ |= zeroPivot;
        continue;
      }
      basic_[static_cast<std::size_t>(chosen)] = stop;
      stays_.assign(stays_.size(), 0);
      unexchanged_ = false;
      sums_.assign(sums_.size(), GainSums{});
      // The gains at the new vertex are summed block by block as the
      // exchange leaves its blocks, while they are in cache.
      PivotInBlocks(T_, rows_, columns, chosen, stop, pivotRow_, [&](std::int64_t first, std::int64_t last) {
        if (first < G_) AddGainRows(T_, rows_, K_, first, std::min(G_, last), tau_, onTheFit_, sums_);
      });
    }
  }

  // True when an observation outside the basis sits on the fit of
  // `residuals` by the gain rule's own test along some column, and moves
  // along two columns or more: its kink then cuts between the edges, so
  // that edges that all climb prove nothing (a direction between them may
  // still descend). One that moves along a single column (a copy of a
  // basic observation above all) kinks where that column's edge does, and
  // the edge's gain counts it.
  bool Degenerate(const double* residuals) const {
    std::vector<char> isBasic(static_cast<std::size_t>(G_), 0);
    for (const std::int64_t b : basic_)
      if (b >= 0) isBasic[static_cast<std::size_t>(b)] = 1;
    for (std::int64_t i = 0; i < G_; ++i) {
      if (isBasic[static_cast<std::size_t>(i)] || !OnTheFit(i, residuals[i], onTheFit_)) continue;
      const double largest = LargestDirection(i);
      std::int32_t moving = 0;
      for (std::int32_t k = 0; k < K_; ++k) moving += std::fabs(T_[k * rows_ + i]) > kOnTheFit * largest;
      if (moving >= 2) return true;
    }
    return false;
  }

  // Column `to` := column `from` + size * the image at this basis of the
  // data column e (G values; 0 in the coefficient rows): e_i less the
  // basic observations' values along the directions.
  void AddImage(std::int32_t to, std::int32_t from, double size, const std::vector<double>& e) {
    std::vector<double> atBasis(static_cast<std::size_t>(K_), 0.0);
    for (std::int32_t k = 0; k < K_; ++k) {
      const std::int64_t b = basic_[static_cast<std::size_t>(k)];
      if (b >= 0) atBasis[static_cast<std::size_t>(k)] = e[static_cast<std::size_t>(b)];
    }
    double* target = Column(to);
    const double* source = Column(from);
    for (std::int64_t i = 0; i < rows_; ++i) {
      double image = i < G_ ? e[static_cast<std::size_t>(i)] : 0.0;
      for (std::int32_t k = 0; k < K_; ++k) image -= Column(k)[i] * atBasis[static_cast<std::size_t>(k)];
      target[i] = source[i] + size * image;
    }
  }

  // At the jittered optimum, the signs it gives the observations off the
  // basis must be the data's own wherever the data's residual is off the
  // fit: then the basis's multipliers, which the jittered optimum proves
  // within [tau - 1, tau], are a subgradient of the data's objective at 0.
  bool SidesAgree(const double* jittered, const double* own) const {
    std::vector<char> isBasic(static_cast<std::size_t>(G_), 0);
    for (const std::int64_t b : basic_)
      if (b >= 0) isBasic[static_cast<std::size_t>(b)] = 1;
    for (std::int64_t i = 0; i < G_; ++i) {
      if (isBasic[static_cast<std::size_t>(i)] || OnTheFit(i, own[i], kOnTheFit)) continue;
      if ((own[i] > 0.0) != (jittered[i] > 0.0)) return false;
    }
    return true;
  }

  double lastGain() const { return lastGain_; }

 private:
  double LargestDirection(std::int64_t i) const {
    double largest = 0.0;
    for (std::int32_t k = 0; k < K_; ++k) largest = std::max(largest, std::fabs(T_[k * rows_ + i]));
    return largest;
  }
  bool OnTheFit(std::int64_t i, double residual, double bound) const {
    return residual == 0.0 || std::fabs(residual) < bound * LargestDirection(i);
  }

  void SumAllGains() {
    sums_.assign(sums_.size(), GainSums{});
    for (std::int64_t first = 0; first < G_; first += kRowBlock)
      AddGainRows(T_, rows_, K_, first, std::min(G_, first + kRowBlock), tau_, onTheFit_, sums_);
  }

  double* T_;
  std::int64_t G_;
  std::int32_t K_;
  std::int64_t rows_;
  double tau_;
  OptimizerState* state_;
  std::vector<std::int64_t> basic_;
  std::vector<GainSums> sums_;
  std::vector<double> gains_;
  std::vector<char> stays_;
  std::vector<double> pivotRow_;
  QuantileLineSearchWork search_;
  bool unexchanged_ = false;
  double lastGain_ = 0.0;
  double onTheFit_ = kOnTheFit;
};

// A fixed value in (0, 1) for observation i and round r (splitmix64).
double Jitter(std::uint64_t i, std::uint64_t r) {
  std::uint64_t z = i * 0x9e3779b97f4a7c15ULL + (r + 1) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  return (static_cast<double>(z >> 11) + 0.5) * 0x1p-53;
}

// Rounds of jitter, each smaller than the one before when the last moved
// a residual across 0 that the data leave off the fit.
constexpr int kJitterRounds = 4;
constexpr double kFirstJitter = 1e-6;
constexpr double kJitterShrink = 1e-3;

}  // namespace

// Ties (integer data above all) leave observations outside the basis on
// the fit, where edges that all climb prove nothing. The search then goes
// on over the data with each observation raised by a tiny fixed jitter,
// which leaves no ties and whose optimum's basis is the data's optimum
// once the jitter changes no sign the data fix: that is checked, and a
// smaller jitter tried when it fails. The data's own residuals and
// coefficients are carried in column K + 1 meanwhile; a vertex that the
// data already make optimal (its objective the proven minimum's) is kept.
double QuantileSimplexSolveInTableau(double* T, std::int64_t G, std::int32_t K, OptimizerState* state, double tau) {
  const std::int64_t rows = G + K;
  for (std::int32_t j = 0; j <= K; ++j) {
    double* column = T + static_cast<std::ptrdiff_t>(j) * rows;
    for (std::int32_t k = 0; k < K; ++k) column[G + k] = k == j ? 1.0 : 0.0;
  }
  state->iterationsDone = 0;
  QuantileDescent descent(T, G, K, tau, state);
  descent.Start();
  const auto finish = [&](std::int32_t status, double criterion) {
    state->status = status;
    state->criterionValue = criterion;
    return Objective(descent.Residuals(), G, tau);
  };
  Ending ending = descent.Run(K + 1, kOnTheFit);
  if (ending != Ending::kNoGain) return finish(0, descent.lastGain());
  // The criterion is the best rate of descent along an edge: none is left
  // at the optimum, so it is 0 (the gains themselves are <= 0).
  if (!descent.Degenerate(descent.Residuals())) return finish(1, 0.0);

  double* own = descent.Column(K + 1);
  double* working = descent.Column(K);
  const std::vector<double> firstVertex(working, working + rows);
  const double firstObjective = Objective(working, G, tau);
  std::copy(working, working + rows, own);
  double scale = 0.0;
  for (std::int64_t i = 0; i < G; ++i) scale = std::max(scale, std::fabs(own[i]));
  if (!(scale > 0.0)) scale = 1.0;
  double size = kFirstJitter * scale;
  std::vector<double> jitter(static_cast<std::size_t>(G));
  bool proven = false;
  for (int round = 0; round < kJitterRounds && !proven; ++round) {
    for (std::int64_t i = 0; i < G; ++i)
      jitter[static_cast<std::size_t>(i)] = Jitter(static_cast<std::uint64_t>(i), static_cast<std::uint64_t>(round));
    descent.AddImage(K, K + 1, size, jitter);
    ending = descent.Run(K + 2, 0.0);
    if (ending != Ending::kNoGain) break;
    if (descent.Degenerate(working)) continue;  // a new jitter of the same size
    proven = descent.SidesAgree(working, own);
    if (!proven) size *= kJitterShrink;
  }
  std::copy(own, own + rows, working);
  if (!proven) return finish(0, descent.lastGain());
  // Equal objectives: the first vertex was optimal too, and is kept.
  if (firstObjective <= Objective(working, G, tau) * (1.0 + 1e-12))
    std::copy(firstVertex.begin(), firstVertex.end(), working);
  return finish(1, 0.0);
}
