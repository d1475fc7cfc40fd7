/*
 * Builds the middle matrix S of a sandwich covariance from rows of scores. AllocCovWork lays out
 * the buffers, the caller adds spec, bread and any means to the record, and CovBuildMiddle picks
 * one of three accumulators by the method flags. Each accumulator walks the range, gathers its
 * sums in a full n x n matrix F held by columns, and hands F to StoreMiddle to be scaled and
 * stored. The score and cluster forms read rows through ScoreReader, while the lag-product form
 * keeps rows and residuals apart. Results and scratch share the one record, so accumulations on it
 * must not overlap.
 */
#include "estimation/covariance/cov_work.h"

#include <cblas.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/app/eapplication.h"
#include "core/memory/ememory.h"
#include "core/text/na_value.h"
#include "estimation/covariance/window_convolution.h"
#include "estimation/panel/value_groups.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_products.h"

namespace {

// Rows gathered per block before the lag products are taken by DGEMM.
constexpr std::int32_t kBlockRows = 4096;

// A count of 0, as with no parameters, still requests one element; the memory is cleared here so
// that callers can add into it at once.
double* TempDoubles(std::int64_t count) {
  auto* p = static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(std::max<std::int64_t>(count, 1)),
                                              sizeof(double)));
  std::memset(p, 0, static_cast<std::size_t>(std::max<std::int64_t>(count, 1)) * sizeof(double));
  return p;
}

void YieldOnce() {
  if (EApplication* app = EApplication::Instance()) app->Yield(0);
}

// The score row of an entry: the source's row scaled by the residual (over
// the spread) or by 1/sqrt(spread), less ZUM and, with mode bit 1, the
// means. False when the entry yields no row.
struct ScoreReader {
  const CovWork& w;
  const double* residuals;
  const EntryRange& range;
  bool subtractMeans;
  // Worked out once per reader rather than per entry. The initialisers below pass four values and
  // leave this fifth member to its default.
  bool direct = w.scores.column == StandardColumn && !w.scores.rowTransform && w.scores.columnData;

  // The mask and residuals are indexed by entry t; columns, spread and weights by the mapped index
  // d. The row can already be overwritten when the result is false, as when the residual is NA, so
  // a caller that keeps the row must clear it.
  bool Read(std::int32_t t, double* out, double* seriesWeight) const {
    if (range.mask && range.Flag(t) == 0) return false;
    const std::int32_t d = range.indexMap ? range.indexMap[t] : t;
    if (direct) {
      // The standard column function read inline: this loop runs once per
      // entry of long ranges.
      if (w.scores.skipTest && w.scores.skipTest(d, w.scores.skipData)) return false;
      const auto* const* columns = static_cast<const double* const*>(w.scores.columnData);
      // A null column pointer reads as the constant 1.
      for (std::int32_t j = 0; j < w.n; ++j) out[j] = columns[j] ? columns[j][d] : 1.0;
    } else if (!FetchObsRow(w.scores, d, out)) {
      return false;
    }
    // With spread 4, a residual of 3 gives f = 3/4 and no residual gives 1/sqrt(4) = 0.5. With
    // neither residuals nor spread the row already is a score and stays as read.
    double f = 1.0;
    if (residuals) {
      const double u = residuals[t];
      if (!IsNotNA(u)) return false;
      f = range.spread ? u / range.spread[d] : u;
    } else if (range.spread) {
      f = 1.0 / std::sqrt(range.spread[d]);
    }
    const std::int32_t n = w.n;
    if (f != 1.0)
      for (std::int32_t j = 0; j < n; ++j) out[j] *= f;
    // ZUM and the means are on the scale of the finished score, so they come off after the
    // multiplication by f.
    if (w.zum)
      for (std::int32_t j = 0; j < n; ++j) out[j] -= w.zum[j];
    if (subtractMeans && w.means)
      for (std::int32_t j = 0; j < n; ++j) out[j] -= w.means[j];
    if (seriesWeight) *seriesWeight = range.weights ? range.weights[d] : 1.0;
    return true;
  }
};

// The full accumulator (by columns) to the caller's S: its lower triangle
// packed when the window is symmetric, else the whole matrix.
void StoreMiddle(double* S, const std::vector<double>& F, std::int32_t n, bool symmetric, double divisor) {
  // Element (i, j) of F sits at j * n + i, so this reads the lower triangle. That is the half
  // cblas_dsyrk fills for the clustered form; the other half is still zero there.
  if (symmetric) {
    for (std::int32_t i = 0; i < n; ++i)
      for (std::int32_t j = 0; j <= i; ++j)
        S[PackedRow(i) + j] = F[static_cast<std::size_t>(j) * n + i] / divisor;
  } else {
    for (std::size_t i = 0; i < F.size(); ++i) S[i] = F[i] / divisor;
  }
}

// C += alpha A' B for row-major blocks of `rows` rows of n (by columns
// these are n x rows matrices): C(j, i) = alpha sum_t A[t][j] B[t][i].
void AddCrossBlock(double* C, const double* A, const double* B, std::int32_t n, std::int32_t rows, double alpha) {
  cblas_dgemm(CblasColMajor, CblasNoTrans, CblasTrans, n, n, rows, alpha, A, n, B, n, 1.0, C, n);
}

// The same over any number of rows, kBlockRows at a time: one product over
// a whole long segment sends the library's threads spinning for a small
// n x n result.
void AddCrossRows(double* C, const double* A, const double* B, std::int32_t n, std::int32_t rows, double alpha) {
  const std::size_t width = static_cast<std::size_t>(n);
  // 10000 rows, for example, go as 4096, 4096 and 1808.
  for (std::int32_t r = 0; r < rows; r += kBlockRows) {
    const std::size_t offset = static_cast<std::size_t>(r) * width;
    AddCrossBlock(C, A + offset, B + offset, n, std::min(kBlockRows, rows - r), alpha);
  }
}

// Walks the range in blocks of at most blockRows that never cross a panel
// individual; the history of the lagged rows restarts at each individual.
template <class Block>
void ForEachBlock(const EntryRange& range, Block block, std::int32_t blockRows = kBlockRows) {
  const std::int32_t periods = PanelPeriods();
  std::int32_t t = range.first;
  while (t <= range.last) {
    // The sum is taken in 64 bits because t + blockRows can pass the 32-bit limit near the end of
    // a long range.
    std::int64_t end = std::min<std::int64_t>(range.last, static_cast<std::int64_t>(t) + blockRows - 1);
    bool restart = t == range.first;
    if (periods > 0) {
      // Entries count from 1: with 10 periods, t = 7 gives (6 / 10 + 1) * 10 = 10 and t = 11 gives
      // 20, the last entry of the individual that holds t.
      const std::int64_t individualEnd = ((static_cast<std::int64_t>(t) - 1) / periods + 1) * periods;
      end = std::min(end, individualEnd);
      // A block that begins inside an individual continues the previous block and needs its
      // history, unless it opens the range.
      if ((t - 1) % periods == 0) restart = true;
    }
    block(t, static_cast<std::int32_t>(end - t + 1), restart);
    t = static_cast<std::int32_t>(end + 1);
  }
}

// h_t = sum over k = 1..L of w(sign k) g_{t-k} for the count rows that
// start at current (L rows of history before them), row after row.
void LaggedSums(double* h, const double* current, std::int32_t count, std::int32_t n, std::int32_t L,
                const double* weights, int sign) {
  // Rows are contiguous, so each lag is one long scaled sum of the block
  // shifted by k rows.
  const std::size_t length = static_cast<std::size_t>(count) * static_cast<std::size_t>(n);
  std::fill(h, h + length, 0.0);
  for (std::int32_t k = 1; k <= L; ++k) {
    // Weights are centred at index L: with L = 2, lag 1 reads weights[3] for sign +1 and
    // weights[1] for sign -1. Null weights give every lag the weight 1.
    const double wk = weights ? weights[L + sign * k] : 1.0;
    const double* lagged = current - static_cast<std::size_t>(k) * static_cast<std::size_t>(n);
    for (std::size_t i = 0; i < length; ++i) h[i] += wk * lagged[i];
  }
}

// Binary search by exact equality, so the records must ascend by value and v must be the very
// double stored there. Returns -1 when v is absent or there are no records.
std::int32_t FindGroup(const ValueGroupRecord* records, std::int32_t count, double v) {
  std::int32_t lo = 0, hi = count - 1;
  while (lo <= hi) {
    const std::int32_t mid = lo + (hi - lo) / 2;
    if (records[mid].value == v) return mid;
    if (records[mid].value < v) lo = mid + 1;
    else hi = mid - 1;
  }
  return -1;
}

}  // namespace

void AllocCovWork(CovWork& w, std::int32_t n, std::int32_t m) {
  // Resetting the record leaves bread, spec, zum and means null. They are not allocated below; the
  // caller points them at its own data when it wants them.
  w = CovWork{};
  w.n = n;
  w.m = m;
  const std::int64_t nn = static_cast<std::int64_t>(n) * n;
  const std::int64_t packed = PackedSize(n);
  const std::int64_t nm = static_cast<std::int64_t>(n) * m;
  w.columnData = static_cast<const double**>(MemAllocTemp(static_cast<std::size_t>(std::max(n, 1)), sizeof(double*)));
  for (std::int32_t j = 0; j < n; ++j) w.columnData[j] = nullptr;
  w.scores = StandardRowSource(w.columnData, n);
  w.row = TempDoubles(n);
  w.initialWeight = TempDoubles(packed);
  w.lagProducts = TempDoubles(nn);
  w.parameterVector = TempDoubles(m);
  // Only an alias at first: writing through weight also changes initialWeight until weight is
  // pointed elsewhere.
  w.weight = w.initialWeight;
  w.G = TempDoubles(nm);
  w.WG = TempDoubles(nm);
  w.H = TempDoubles(nm);
  w.g = TempDoubles(n);
  w.vectorA = TempDoubles(n);
  w.vectorB = TempDoubles(n);
  w.blockA = TempDoubles(nm);
  w.blockB = TempDoubles(nm);
  w.S = TempDoubles(packed);
  w.workPacked = TempDoubles(packed);
}

// Averages the scores after scaling and ZUM: scores 2 and 6 with weights 1 and 3 give (2 + 18) / 4
// = 5. w.means must hold n doubles, and w.row is overwritten as scratch.
void CovScoreMeans(CovWork& w, const double* residuals, const EntryRange& range) {
  const std::int32_t n = w.n;
  std::vector<double> sum(static_cast<std::size_t>(n), 0.0);
  double total = 0.0;
  // Passing false keeps the means of an earlier call from being subtracted while new ones are
  // formed.
  const ScoreReader reader{w, residuals, range, false};
  for (std::int32_t t = range.first; t <= range.last; ++t) {
    double ws = 1.0;
    if (!reader.Read(t, w.row, &ws)) continue;
    for (std::int32_t j = 0; j < n; ++j) sum[static_cast<std::size_t>(j)] += ws * w.row[j];
    total += ws;
  }
  for (std::int32_t j = 0; j < n; ++j) w.means[j] = total != 0.0 ? sum[static_cast<std::size_t>(j)] / total : 0.0;
}

// Sums w(k) a_t g_(t-k)' over the lags, with a_t the score times its series weight, so that weight
// enters each product once; negative lags enter as transposed products. Without a spec L is 0 and
// S is the plain sum of a_t g_t'. Scores 1, 2, 3 with L = 1 and unit weights give 14 + 2 * (1*2 +
// 2*3) = 30.
std::int64_t CovAccumulateScores(double* S, const double* residuals, CovWork& w, std::int32_t mode,
                                 const EntryRange& range) {
  YieldOnce();
  const std::int32_t n = w.n;
  const LagWindowSpec* spec = w.spec;
  const std::int32_t L = spec ? spec->lagCount : 0;
  const double* weights = spec ? spec->weights : nullptr;
  const bool symmetric = !spec || spec->symmetric != 0;
  // Must come before the rows are read, because the reader subtracts these means when the mode
  // asks for it.
  if (w.means) CovScoreMeans(w, residuals, range);
  const ScoreReader reader{w, residuals, range, (mode & covmode::kSubtractMeans) != 0};
  const std::size_t width = static_cast<std::size_t>(n);
  // Long windows (the quadratic-spectral one spans the range) take each
  // individual's rows as one block and the lagged sums by the FFT; short
  // ones keep L rows of history between blocks of kBlockRows.
  std::int64_t segment = range.first != kEmptyRangeMarker ? static_cast<std::int64_t>(range.last) - range.first + 1 : 0;
  const std::int32_t periods = PanelPeriods();
  if (periods > 0) segment = std::min<std::int64_t>(segment, periods);
  const bool transform = L > 0 && WindowedLagSumsPreferTransform(segment, L);
  // The segment is at least as long as any individual's part of the range, so under the transform
  // each block holds such a part whole. No lag then reaches back into an earlier block, which is
  // why keep can be 0.
  const std::int32_t blockRows = transform ? static_cast<std::int32_t>(std::max<std::int64_t>(segment, 1)) : kBlockRows;
  const std::int32_t keep = transform ? 0 : L;  // history rows held before each block
  std::vector<double> F(width * width, 0.0), lagged(width * width);
  std::vector<double> history((static_cast<std::size_t>(keep) + blockRows) * width, 0.0);
  std::vector<double> scaled(range.weights ? static_cast<std::size_t>(blockRows) * width : 0);
  std::vector<double> leading(L > 0 ? static_cast<std::size_t>(blockRows) * width : 0);
  std::vector<double> trailing(L > 0 && !symmetric ? static_cast<std::size_t>(blockRows) * width : 0);
  // The transform's kernels: lag k's weight at index k, each direction.
  std::vector<double> kernel(transform ? static_cast<std::size_t>(L) + 1 : 0, 0.0);
  std::vector<double> backKernel(transform && !symmetric ? static_cast<std::size_t>(L) + 1 : 0, 0.0);
  for (std::int32_t k = 1; transform && k <= L; ++k) {
    // Index 0 stays 0 because lag 0 is added separately with w0. With L = 2 kernel holds 0,
    // weights[3], weights[4], and backKernel holds 0, weights[1], weights[0].
    kernel[static_cast<std::size_t>(k)] = weights ? weights[L + k] : 1.0;
    if (!symmetric) backKernel[static_cast<std::size_t>(k)] = weights[L - k];
  }
  auto lagSums = [&](double* h, const double* current, std::int32_t count, int sign) {
    if (transform)
      WindowedLagSumsByTransform(h, current, count, n, L, sign > 0 ? kernel.data() : backKernel.data());
    else
      LaggedSums(h, current, count, n, L, weights, sign);
  };
  std::vector<double> transposed(!symmetric ? width * width : 0);
  const double w0 = weights ? weights[L] : 1.0;
  std::int64_t rows = 0;
  if (range.first != kEmptyRangeMarker && n > 0) {
    ForEachBlock(range, [&](std::int32_t t0, std::int32_t count, bool restart) {
      // Zero history stops the first rows of an individual from pairing with the last rows of the
      // one before.
      if (restart) std::fill(history.begin(), history.begin() + static_cast<std::ptrdiff_t>(keep * width), 0.0);
      double* current = history.data() + static_cast<std::size_t>(keep) * width;
      for (std::int32_t i = 0; i < count; ++i) {
        double* row = current + static_cast<std::size_t>(i) * width;
        double ws = 1.0;
        if (reader.Read(t0 + i, row, &ws)) {
          ++rows;
          if (!scaled.empty())
            for (std::int32_t j = 0; j < n; ++j) scaled[static_cast<std::size_t>(i) * width + j] = ws * row[j];
        } else {
          // An unusable entry keeps its slot, so lags count entries and not usable rows: with
          // entry 5 masked, entries 4 and 6 still pair at lag 2. Clearing also removes values left
          // by a failed read or an earlier block.
          std::fill(row, row + n, 0.0);
          if (!scaled.empty()) {
            double* scaledRow = scaled.data() + static_cast<std::size_t>(i) * width;
            std::fill(scaledRow, scaledRow + n, 0.0);
          }
        }
      }
      // Rows without data are zero, so they add nothing to any product.
      const double* a = scaled.empty() ? current : scaled.data();
      AddCrossRows(F.data(), a, current, n, count, w0);
      if (L > 0) {
        // sum_k w(k) sum_t a_t g_{t-k}' = sum_t a_t h_t' with h_t the
        // window-weighted sum of the lagged scores: one product for every
        // lag instead of one per lag.
        lagSums(leading.data(), current, count, +1);
        std::fill(lagged.begin(), lagged.end(), 0.0);
        AddCrossRows(lagged.data(), a, leading.data(), n, count, 1.0);
        if (!symmetric) {
          lagSums(trailing.data(), current, count, -1);
          std::fill(transposed.begin(), transposed.end(), 0.0);
          AddCrossRows(transposed.data(), a, trailing.data(), n, count, 1.0);
        }
        // F gains the forward product plus the transpose of the backward one. Under a symmetric
        // window both directions have equal weights, so the forward product serves twice and the
        // second pass is saved.
        const std::vector<double>& back = symmetric ? lagged : transposed;
        for (std::int32_t i = 0; i < n; ++i)
          for (std::int32_t j = 0; j < n; ++j)
            F[static_cast<std::size_t>(i) * width + j] +=
                lagged[static_cast<std::size_t>(i) * width + j] + back[static_cast<std::size_t>(j) * width + i];
      }
      if (keep > 0)
        std::memmove(history.data(), history.data() + static_cast<std::size_t>(count) * width,
                     static_cast<std::size_t>(keep) * width * sizeof(double));
    }, blockRows);
  }
  // The divisor is the number of usable rows, not the sum of their series weights.
  const double divisor = (mode & covmode::kNormalise) && rows > 0 ? static_cast<double>(rows) : 1.0;
  StoreMiddle(S, F, n, symmetric, divisor);
  w.rows = rows;
  return rows;
}

// Forms gamma[k] = sum g_t g_(t-k)' and rho[k] = sum u_t u_(t-k) separately, then adds rho[k]
// times the weighted gamma[k] and its transpose. Rows come straight from the source, so spread,
// series weights, ZUM and means play no part. With u = 1, 2, g = 1, 1, L = 1 and unit weights, F =
// 5*2 + 2*(1 + 1) = 14, which is stored as 7, or as 3.5 when normalised.
std::int64_t CovAccumulateLagWindow(double* S, const double* residuals, CovWork& w, std::int32_t mode,
                                    const EntryRange& range) {
  YieldOnce();
  const std::int32_t n = w.n;
  const LagWindowSpec* spec = w.spec;
  const std::int32_t L = spec ? spec->lagCount : 0;
  const double* weights = spec ? spec->weights : nullptr;
  const bool symmetric = !spec || spec->symmetric != 0;
  const std::size_t width = static_cast<std::size_t>(n);
  const std::size_t square = width * width;
  std::vector<double> gamma(square * (static_cast<std::size_t>(L) + 1), 0.0), rho(static_cast<std::size_t>(L) + 1, 0.0);
  // Room for L rows of history and one block of ForEachBlock's default size; a larger block size
  // there needs larger buffers here.
  std::vector<double> history((static_cast<std::size_t>(L) + kBlockRows) * width, 0.0);
  std::vector<double> u(static_cast<std::size_t>(L) + kBlockRows, 0.0);
  std::int64_t rows = 0;
  if (range.first != kEmptyRangeMarker && n > 0) {
    ForEachBlock(range, [&](std::int32_t t0, std::int32_t count, bool restart) {
      if (restart) {
        std::fill(history.begin(), history.begin() + static_cast<std::ptrdiff_t>(L * width), 0.0);
        std::fill(u.begin(), u.begin() + L, 0.0);
      }
      double* current = history.data() + static_cast<std::size_t>(L) * width;
      double* uc = u.data() + L;
      for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t t = t0 + i;
        double* row = current + static_cast<std::size_t>(i) * width;
        bool ok = !(range.mask && range.Flag(t) == 0);
        const std::int32_t d = range.indexMap ? range.indexMap[t] : t;
        // Without residuals each usable entry counts as 1, so rho[k] becomes the number of usable
        // pairs k entries apart.
        double ut = residuals ? residuals[t] : 1.0;
        ok = ok && IsNotNA(ut) && FetchObsRow(w.scores, d, row);
        if (ok) {
          ++rows;
          uc[i] = ut;
        } else {
          std::fill(row, row + n, 0.0);
          uc[i] = 0.0;
        }
      }
      for (std::int32_t k = 0; k <= L; ++k) {
        const double* lagged = current - static_cast<std::size_t>(k) * width;
        AddCrossBlock(gamma.data() + square * k, current, lagged, n, count, 1.0);
        double r = 0.0;
        // For i < k the index i - k is negative and reaches into the L residuals kept in front of
        // uc, in step with the rows kept in front of current.
        for (std::int32_t i = 0; i < count; ++i) r += uc[i] * uc[i - k];
        rho[static_cast<std::size_t>(k)] += r;
      }
      if (L > 0) {
        std::memmove(history.data(), history.data() + static_cast<std::size_t>(count) * width,
                     static_cast<std::size_t>(L) * width * sizeof(double));
        std::memmove(u.data(), u.data() + count, static_cast<std::size_t>(L) * sizeof(double));
      }
    });
  }
  std::vector<double> F(square, 0.0);
  for (std::int32_t k = 0; k <= L; ++k) {
    const double* G = gamma.data() + square * k;
    const double r = rho[static_cast<std::size_t>(k)];
    const double wp = weights ? weights[L + k] : 1.0;
    const double wm = weights ? weights[L - k] : 1.0;
    for (std::int32_t i = 0; i < n; ++i)
      for (std::int32_t j = 0; j < n; ++j) {
        // Lag 0 has no mirror image and is taken once; adding its transpose would double it.
        const double v = k == 0 ? wp * G[static_cast<std::size_t>(i) * width + j]
                                : wp * G[static_cast<std::size_t>(i) * width + j] + wm * G[static_cast<std::size_t>(j) * width + i];
        F[static_cast<std::size_t>(i) * width + j] += r * v;
      }
  }
  double divisor = 1.0;
  // F is a product of two sums over the rows. Dividing by rows once leaves the scale of a single
  // sum; dividing by rows squared turns both factors into averages.
  if (rows > 0) divisor = (mode & covmode::kNormalise) ? static_cast<double>(rows) * rows : static_cast<double>(rows);
  StoreMiddle(S, F, n, symmetric, divisor);
  w.rows = rows;
  return rows;
}

// Adds the scores within each cluster before taking products, so cross terms inside a cluster
// survive: scores 1 and 2 in one cluster and 3 in another give 3*3 + 3*3 = 18, against 14 for
// unclustered scores. Without a table or any groups S is zero and the result is 0.
std::int64_t CovAccumulateClustered(double* S, const double* residuals, CovWork& w, std::int32_t mode,
                                    const EntryRange& range) {
  YieldOnce();
  const std::int32_t n = w.n;
  const std::size_t width = static_cast<std::size_t>(n);
  if (w.means) CovScoreMeans(w, residuals, range);
  const LagWindowSpec* spec = w.spec;
  const auto* table = spec ? static_cast<const ValueGroupTable*>(spec->groupTable) : nullptr;
  const std::int32_t groups = table ? static_cast<std::int32_t>(table->Count()) : 0;
  const ValueGroupRecord* records = table ? ValueGroupRecords(*table) : nullptr;
  // One sum of scores per cluster, in the table's order; S = sum s_c s_c'.
  std::vector<double> sums(width * static_cast<std::size_t>(std::max(groups, 1)), 0.0);
  const ScoreReader reader{w, residuals, range, (mode & covmode::kSubtractMeans) != 0};
  std::int64_t rows = 0;
  if (groups > 0 && range.first != kEmptyRangeMarker) {
    // The cluster values' own range may mask entries too.
    const SampleRange& clusterRange = spec->clusterRange;
    for (std::int32_t t = range.first; t <= range.last; ++t) {
      // Cluster values are looked up by the entry t itself, not through the index map.
      const double v = spec->clusterData[t];
      if (!IsNotNA(v)) continue;
      if (clusterRange.mask && clusterRange.Flag(t) == 0) continue;
      const std::int32_t c = FindGroup(records, groups, v);
      // An entry whose value is not in the table joins no cluster and is left out of the row count
      // too.
      if (c < 0) continue;
      // The null pointer means series weights are not requested, so each cluster sums unweighted
      // scores.
      if (!reader.Read(t, w.row, nullptr)) continue;
      double* s = sums.data() + static_cast<std::size_t>(c) * width;
      for (std::int32_t j = 0; j < n; ++j) s[j] += w.row[j];
      ++rows;
    }
  }
  std::vector<double> F(width * width, 0.0);
  // The sums form an n x groups matrix by columns, one column per cluster, so a single rank update
  // gives the sum of s_c s_c'. Only the lower triangle is written.
  if (groups > 0 && n > 0)
    cblas_dsyrk(CblasColMajor, CblasLower, CblasNoTrans, n, groups, 1.0, sums.data(), n, 0.0, F.data(), n);
  // Normalising divides by the usable rows, not by the number of clusters: the 18 above becomes 18
  // / 3 = 6.
  const double divisor = (mode & covmode::kNormalise) && rows > 0 ? static_cast<double>(rows) : 1.0;
  StoreMiddle(S, F, n, true, divisor);
  w.rows = rows;
  return rows;
}

// The clustered flag is tested first and wins when the scores flag is set as well. The caller must
// size S for the outcome: a full n x n when the window is asymmetric and not clustered, else a
// packed triangle.
std::int64_t CovBuildMiddle(double* S, const double* residuals, CovWork& w, std::int32_t mode,
                            const EntryRange& range) {
  const std::int16_t flags = w.spec ? w.spec->methodFlags : covmethod::kScores;
  if (flags & covmethod::kClustered) return CovAccumulateClustered(S, residuals, w, mode, range);
  if (flags & covmethod::kScores) return CovAccumulateScores(S, residuals, w, mode, range);
  return CovAccumulateLagWindow(S, residuals, w, mode, range);
}

// Off-diagonal elements 2 and 4 both become 3, while diagonal elements are unchanged.
void CovSymmetricPart(double* packed, const double* full, std::int32_t n) {
  const std::size_t width = static_cast<std::size_t>(n);
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j <= i; ++j)
      packed[PackedRow(i) + j] = 0.5 * (full[static_cast<std::size_t>(j) * width + i] +
                                        full[static_cast<std::size_t>(i) * width + j]);
}

std::int64_t CovBuildSymmetricMiddle(const double* residuals, CovWork& w, std::int32_t mode,
                                     const EntryRange& range) {
  // The clustered form stores a packed triangle whatever the window says, so it has to count as
  // symmetric here; otherwise CovSymmetricPart would read packed data as a full matrix.
  const bool symmetric = !w.spec || w.spec->symmetric != 0 || (w.spec->methodFlags & covmethod::kClustered);
  if (symmetric) return CovBuildMiddle(w.S, residuals, w, mode, range);
  // The whole matrix needs n * n doubles, more than the packed w.S holds for n > 1, hence the
  // detour through lagProducts, whose contents are lost.
  const std::int64_t rows = CovBuildMiddle(w.lagProducts, residuals, w, mode, range);
  CovSymmetricPart(w.S, w.lagProducts, w.n);
  return rows;
}

// Mode 0 leaves S on the scale of a sum over rows, so w.bread must match it, like the inverse of
// an X'X that was not averaged. The bread must be set beforehand, and w.S is overwritten.
void CovRobustSandwich(const EntryRange& range, CovWork& w, double* covariance, const double* residuals) {
  CovBuildSymmetricMiddle(residuals, w, 0, range);
  SymPackedSandwich(w.S, w.bread, covariance, w.n);
}
