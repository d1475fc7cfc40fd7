#include "estimation/least_squares/weighted_fit.h"

#include <cblas.h>
#include <lapacke.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "core/app/eapplication.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/least_squares/scaled_rows.h"
#include "numerics/kernels/piece_runner.h"

namespace {

constexpr std::int32_t kBlockRows = 1024;
// Threads of the passes over long ranges: the passes are bound by memory,
// which a few threads saturate.
constexpr std::int32_t kFitThreads = 4;
constexpr long double kDropRatio = 1e-20L;
// Nearly orthogonal columns (independent random regressors give about 0.8)
// lose nothing in the cross products: no refinement pass.
constexpr double kRefineBelowRcond = 0.5;

void WeightedFitYieldOnce() {
  if (EApplication* app = EApplication::Instance()) app->Yield(0);
}

std::size_t PackedIndex(std::int32_t i, std::int32_t j) {
  return i >= j ? static_cast<std::size_t>(i) * (i + 1) / 2 + j : static_cast<std::size_t>(j) * (j + 1) / 2 + i;
}

void ClearPacked(double* inverse, std::int32_t k) {
  const std::size_t count = static_cast<std::size_t>(k) * (k + 1) / 2;
  for (std::size_t i = 0; i < count; ++i) inverse[i] = 0.0;
}

// Adds one row (k + 1 values, y last) to the upper triangle T of the
// factor of [X y] by plane rotations; T is m x m column-major, m = k + 1.
void RotateRowIn(long double* T, std::int32_t m, long double* r) {
  for (std::int32_t j = 0; j < m; ++j) {
    const long double rj = r[j];
    if (rj == 0.0L) continue;
    long double& tjj = T[static_cast<std::size_t>(j) * m + j];
    const long double h = std::sqrt(tjj * tjj + rj * rj);
    const long double c = tjj / h, s = rj / h;
    tjj = h;
    for (std::int32_t l = j + 1; l < m; ++l) {
      long double& t = T[static_cast<std::size_t>(l) * m + j];
      const long double u = r[l];
      const long double tl = t;
      t = c * tl + s * u;
      r[l] = c * u - s * tl;
    }
  }
}

// v replaced by L'^-1 L^-1 v, L the k x k lower Choleski factor (column-major).
void SolveWithFactor(const double* L, std::int32_t k, double* v) {
  auto l = [&](std::int32_t i, std::int32_t j) { return L[static_cast<std::size_t>(j) * k + i]; };
  for (std::int32_t i = 0; i < k; ++i) {
    double s = v[i];
    for (std::int32_t m = 0; m < i; ++m) s -= l(i, m) * v[m];
    v[i] = s / l(i, i);
  }
  for (std::int32_t i = k - 1; i >= 0; --i) {
    double s = v[i];
    for (std::int32_t m = i + 1; m < k; ++m) s -= l(m, i) * v[m];
    v[i] = s / l(i, i);
  }
}

// out (zeroed by the caller) += sums(rows of the range) by `accumulate`,
// which adds the sums of the rows it is given to its second argument.
// Long ranges go by pieces on several threads, each piece into a partial
// result of its own, the partials added in piece order; a range of one
// piece is summed straight into out. Returns the rows used.
template <class Accumulate>
std::int64_t SumOverPieces(const ObsRowSource& source, const EntryRange& range, const double* y,
                           std::vector<double>& out, Accumulate accumulate) {
  const std::int32_t pieces = PieceCount(range.first, range.last);
  if (pieces <= 1 || !RowsReadableFromThreads(source)) {
    ScaledRows rows(source, range, y);
    accumulate(rows, out.data());
    return rows.RowsSoFar();
  }
  const std::size_t width = out.size();
  std::vector<double> partial(static_cast<std::size_t>(pieces) * width, 0.0);
  std::vector<std::int64_t> used(static_cast<std::size_t>(pieces), 0);
  auto piece = [&](std::int32_t p) {
    EntryRange part = range;
    PieceBounds(range.first, range.last, p, part.first, part.last);
    ScaledRows rows(source, part, y);
    accumulate(rows, partial.data() + static_cast<std::size_t>(p) * width);
    used[static_cast<std::size_t>(p)] = rows.RowsSoFar();
  };
  // The first piece on this thread, before any helper starts: loading the
  // linear algebra library, and any error it raises, stay here.
  piece(0);
  RunPieces(pieces - 1, kFitThreads, [&](std::int32_t p) { piece(p + 1); });
  std::int64_t total = 0;
  for (std::int32_t p = 0; p < pieces; ++p) {
    total += used[static_cast<std::size_t>(p)];
    const double* part = partial.data() + static_cast<std::size_t>(p) * width;
    for (std::size_t i = 0; i < width; ++i) out[i] += part[i];
  }
  return total;
}

// out[j] += the dot product of column j of the block (count rows) with v,
// each summed in row order from 0; four columns at a time, so the four
// sums advance side by side.
void AddColumnDots(const double* block, std::int32_t k, std::int32_t count, const double* v, double* out) {
  std::int32_t j = 0;
  for (; j + 4 <= k; j += 4) {
    const double* c0 = block + static_cast<std::size_t>(j) * kBlockRows;
    const double* c1 = c0 + kBlockRows;
    const double* c2 = c1 + kBlockRows;
    const double* c3 = c2 + kBlockRows;
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    for (std::int32_t i = 0; i < count; ++i) {
      const double vi = v[i];
      s0 += c0[i] * vi;
      s1 += c1[i] * vi;
      s2 += c2[i] * vi;
      s3 += c3[i] * vi;
    }
    out[j] += s0;
    out[j + 1] += s1;
    out[j + 2] += s2;
    out[j + 3] += s3;
  }
  for (; j < k; ++j) {
    const double* c = block + static_cast<std::size_t>(j) * kBlockRows;
    double s = 0.0;
    for (std::int32_t i = 0; i < count; ++i) s += c[i] * v[i];
    out[j] += s;
  }
}

// Up to four regressors the cross products are summed here, in one pass
// over the rows: the library's blocked product spends more setting up than
// the few sums take (a regression in a bootstrap's loop runs it thousands
// of times).
// C (K x K, lower) += X'X and xy += X'y of a block, every sum side by side
// in one pass. Each is summed in row order from 0 and then added, as
// AddColumnDots sums: the same values to the last bit.
template <std::int32_t K>
void AddFewCrossProducts(const double* block, std::int32_t count, const double* y, double* C, double* xy) {
  constexpr std::int32_t kPairs = K * (K + 1) / 2;
  double s[kPairs + K] = {};
  for (std::int32_t i = 0; i < count; ++i) {
    double x[K];
    for (std::int32_t j = 0; j < K; ++j) x[j] = block[static_cast<std::size_t>(j) * kBlockRows + i];
    std::int32_t p = 0;
    for (std::int32_t j = 0; j < K; ++j)
      for (std::int32_t l = j; l < K; ++l) s[p++] += x[l] * x[j];
    for (std::int32_t j = 0; j < K; ++j) s[kPairs + j] += x[j] * y[i];
  }
  std::int32_t p = 0;
  for (std::int32_t j = 0; j < K; ++j)
    for (std::int32_t l = j; l < K; ++l) C[j * K + l] += s[p++];
  for (std::int32_t j = 0; j < K; ++j) xy[j] += s[kPairs + j];
}

// C (k x k, lower) += X'X and xy += X'y over the rows, by blocks.
void AccumulateCrossProducts(ScaledRows& rows, std::int32_t k, double* C, double* xy) {
  // Next fills the rows it hands out; nothing else of the blocks is read.
  const auto block = std::make_unique_for_overwrite<double[]>(static_cast<std::size_t>(kBlockRows) * k);
  const auto yb = std::make_unique_for_overwrite<double[]>(kBlockRows);
  for (;;) {
    const std::int32_t count = rows.Next(block.get(), kBlockRows, yb.get());
    if (count == 0) break;
    switch (k) {
      case 1: AddFewCrossProducts<1>(block.get(), count, yb.get(), C, xy); break;
      case 2: AddFewCrossProducts<2>(block.get(), count, yb.get(), C, xy); break;
      case 3: AddFewCrossProducts<3>(block.get(), count, yb.get(), C, xy); break;
      case 4: AddFewCrossProducts<4>(block.get(), count, yb.get(), C, xy); break;
      default:
        cblas_dsyrk(CblasColMajor, CblasLower, CblasTrans, k, count, 1.0, block.get(), kBlockRows, 1.0, C, k);
        AddColumnDots(block.get(), k, count, yb.get(), xy);
    }
  }
}

// g += X'r over the rows, r = y - X b, by blocks.
void AccumulateResidualProducts(ScaledRows& rows, std::int32_t k, const double* b, double* g) {
  std::vector<double> block(static_cast<std::size_t>(kBlockRows) * k), yb(kBlockRows), r(kBlockRows);
  for (;;) {
    const std::int32_t count = rows.Next(block.data(), kBlockRows, yb.data());
    if (count == 0) break;
    for (std::int32_t i = 0; i < count; ++i) r[static_cast<std::size_t>(i)] = yb[static_cast<std::size_t>(i)];
    for (std::int32_t j = 0; j < k; ++j) {
      const double* col = block.data() + static_cast<std::size_t>(j) * kBlockRows;
      const double bj = b[j];
      for (std::int32_t i = 0; i < count; ++i) r[static_cast<std::size_t>(i)] -= bj * col[i];
    }
    AddColumnDots(block.data(), k, count, r.data(), g);
  }
}

// The rows read again, reduced to the (k+1) x (k+1) triangle in long
// double, then solved with the column-order drop rule.
WeightedFitResult ExtendedFit(ScaledRows& rows, std::int32_t k, double* coefficients, double* inverse,
                              long double* extended) {
  const std::int32_t m = k + 1;
  std::vector<long double> T(static_cast<std::size_t>(m) * m, 0.0L);
  std::vector<long double> norms(static_cast<std::size_t>(k), 0.0L);
  std::vector<double> block(static_cast<std::size_t>(kBlockRows) * (k > 0 ? k : 1));
  std::vector<double> yb(kBlockRows);
  std::vector<long double> r(static_cast<std::size_t>(m));
  rows.Rewind();
  std::int64_t total = 0;
  for (;;) {
    const std::int32_t count = rows.Next(block.data(), kBlockRows, yb.data());
    if (count == 0) break;
    total += count;
    for (std::int32_t i = 0; i < count; ++i) {
      for (std::int32_t j = 0; j < k; ++j) {
        const long double x = block[static_cast<std::size_t>(j) * kBlockRows + i];
        r[static_cast<std::size_t>(j)] = x;
        norms[static_cast<std::size_t>(j)] += x * x;
      }
      r[static_cast<std::size_t>(k)] = yb[static_cast<std::size_t>(i)];
      RotateRowIn(T.data(), m, r.data());
    }
    WeightedFitYieldOnce();
  }
  WeightedFitResult result =
      SolveByOrthogonalFactor(T.data(), m, m, k, norms.data(), coefficients, inverse, extended);
  result.rows = total;
  result.extended = true;
  return result;
}

}  // namespace

WeightedFitResult SolveByOrthogonalFactor(long double* a, std::int32_t lda, std::int32_t n, std::int32_t k,
                                          const long double* normsSquared, double* coefficients,
                                          double* inverse, long double* extended) {
  WeightedFitResult result;
  std::vector<std::int32_t> kept;
  auto at = [&](std::int32_t i, std::int32_t j) -> long double& { return a[static_cast<std::size_t>(j) * lda + i]; };
  std::int32_t p = 0;
  for (std::int32_t j = 0; j < k; ++j) {
    long double s2 = 0.0L;
    for (std::int32_t i = p; i < n; ++i) s2 += at(i, j) * at(i, j);
    if (p >= n || !(normsSquared[j] > 0.0L) || s2 <= kDropRatio * normsSquared[j]) {
      if (result.firstDropped == 0) result.firstDropped = j + 1;
      continue;
    }
    const long double x0 = at(p, j);
    const long double alpha = x0 >= 0.0L ? -std::sqrt(s2) : std::sqrt(s2);
    const long double v0 = x0 - alpha;
    const long double vv = s2 - x0 * x0 + v0 * v0;
    for (std::int32_t c = j + 1; c <= k; ++c) {
      long double dot = v0 * at(p, c);
      for (std::int32_t i = p + 1; i < n; ++i) dot += at(i, j) * at(i, c);
      const long double tau = 2.0L * dot / vv;
      at(p, c) -= tau * v0;
      for (std::int32_t i = p + 1; i < n; ++i) at(i, c) -= tau * at(i, j);
    }
    at(p, j) = alpha;
    for (std::int32_t i = p + 1; i < n; ++i) at(i, j) = 0.0L;
    kept.push_back(j);
    ++p;
  }
  const std::int32_t rank = p;
  result.rank = rank;
  // R(c, l) of the kept columns, c <= l.
  auto R = [&](std::int32_t c, std::int32_t l) { return at(c, kept[static_cast<std::size_t>(l)]); };
  std::vector<long double> b(static_cast<std::size_t>(rank));
  for (std::int32_t c = rank - 1; c >= 0; --c) {
    long double s = at(c, k);
    for (std::int32_t l = c + 1; l < rank; ++l) s -= R(c, l) * b[static_cast<std::size_t>(l)];
    b[static_cast<std::size_t>(c)] = s / R(c, c);
  }
  // R^-1, upper triangular, column by column.
  std::vector<long double> inv(static_cast<std::size_t>(rank) * rank, 0.0L);
  auto I = [&](std::int32_t c, std::int32_t l) -> long double& { return inv[static_cast<std::size_t>(l) * rank + c]; };
  for (std::int32_t l = 0; l < rank; ++l) {
    I(l, l) = 1.0L / R(l, l);
    for (std::int32_t c = l - 1; c >= 0; --c) {
      long double s = 0.0L;
      for (std::int32_t m = c + 1; m <= l; ++m) s += R(c, m) * I(m, l);
      I(c, l) = -s / R(c, c);
    }
  }
  for (std::int32_t j = 0; j < k; ++j) coefficients[j] = 0.0;
  if (extended)
    for (std::int32_t j = 0; j < k; ++j) extended[j] = 0.0L;
  ClearPacked(inverse, k);
  for (std::int32_t c = 0; c < rank; ++c) {
    const std::int32_t jc = kept[static_cast<std::size_t>(c)];
    coefficients[jc] = static_cast<double>(b[static_cast<std::size_t>(c)]);
    if (extended) extended[jc] = b[static_cast<std::size_t>(c)];
    for (std::int32_t d = 0; d <= c; ++d) {
      long double s = 0.0L;
      for (std::int32_t m = c; m < rank; ++m) s += I(c, m) * I(d, m);
      inverse[PackedIndex(jc, kept[static_cast<std::size_t>(d)])] = static_cast<double>(s);
    }
  }
  return result;
}

WeightedFitResult FitWeightedLeastSquares(const ObsRowSource& source, const EntryRange& range, const double* y,
                                          double* coefficients, double* inverse, long double* extended) {
  const std::int32_t k = source.columnCount;
  if (range.last < range.first || k <= 0) {
    for (std::int32_t j = 0; j < k; ++j) coefficients[j] = 0.0;
    if (extended)
      for (std::int32_t j = 0; j < k; ++j) extended[j] = 0.0L;
    if (k > 0) ClearPacked(inverse, k);
    WeightedFitResult empty;
    empty.firstDropped = k > 0 ? 1 : 0;
    return empty;
  }
  WeightedFitYieldOnce();
  // Cross products X'X (lower, column-major) and X'y by blocks of rows.
  const std::size_t kk = static_cast<std::size_t>(k) * k;
  std::vector<double> sums(kk + static_cast<std::size_t>(k), 0.0);
  const std::int64_t total = SumOverPieces(source, range, y, sums, [&](ScaledRows& piece, double* out) {
    AccumulateCrossProducts(piece, k, out, out + kk);
  });
  // An overflowed sum would give NA coefficients with a fit reported as
  // exact.
  for (const double v : sums)
    if (!std::isfinite(v)) RaiseError(2100, "cross products of the regressors and the dependent variable");
  const std::vector<double> C(sums.begin(), sums.begin() + static_cast<std::ptrdiff_t>(kk));
  std::vector<double> xy(sums.begin() + static_cast<std::ptrdiff_t>(kk), sums.end());
  // Choleski factor L (lower) in column order; any doubtful pivot sends
  // the problem to the long double factorisation, which decides it.
  std::vector<double> L(kk, 0.0);
  auto c = [&](std::int32_t i, std::int32_t j) { return C[static_cast<std::size_t>(j) * k + i]; };
  auto l = [&](std::int32_t i, std::int32_t j) -> double& { return L[static_cast<std::size_t>(j) * k + i]; };
  bool trusted = total >= k;
  bool refine = true;
  for (std::int32_t j = 0; j < k && trusted; ++j) {
    double d = c(j, j);
    for (std::int32_t m = 0; m < j; ++m) d -= l(j, m) * l(j, m);
    if (!(d > 0.0) || d <= 1e-20 * c(j, j)) {
      trusted = false;
      break;
    }
    const double ljj = std::sqrt(d);
    l(j, j) = ljj;
    for (std::int32_t i = j + 1; i < k; ++i) {
      double s = c(i, j);
      for (std::int32_t m = 0; m < j; ++m) s -= l(i, m) * l(j, m);
      l(i, j) = s / ljj;
    }
  }
  if (trusted) {
    // Condition of R = L' with its columns scaled to unit norm.
    std::vector<double> Rs(kk, 0.0), work(static_cast<std::size_t>(3) * k);
    std::vector<lapack_int> iwork(static_cast<std::size_t>(k));
    for (std::int32_t j = 0; j < k; ++j) {
      const double scale = 1.0 / std::sqrt(c(j, j));
      for (std::int32_t i = 0; i <= j; ++i) Rs[static_cast<std::size_t>(j) * k + i] = l(j, i) * scale;
    }
    double rcond = 0.0;
    LAPACKE_dtrcon_work(LAPACK_COL_MAJOR, '1', 'U', 'N', k, Rs.data(), k, &rcond, work.data(), iwork.data());
    trusted = rcond >= kCrossProductMinRcond;
    refine = rcond < kRefineBelowRcond;
  }
  if (!trusted) {
    ScaledRows rows(source, range, y);
    return ExtendedFit(rows, k, coefficients, inverse, extended);
  }

  // b = L'^-1 L^-1 X'y; (X'X)^-1 = L'^-1 L^-1.
  SolveWithFactor(L.data(), k, xy.data());
  for (std::int32_t j = 0; j < k; ++j) coefficients[j] = xy[static_cast<std::size_t>(j)];
  // One step of refinement, b += (X'X)^-1 X'r, with the residuals of the
  // rows themselves: it brings the cross-product solution to the accuracy
  // of an orthogonal factorisation.
  std::vector<double> g(static_cast<std::size_t>(k), 0.0);
  if (refine)
    SumOverPieces(source, range, y, g, [&](ScaledRows& piece, double* out) {
      AccumulateResidualProducts(piece, k, coefficients, out);
    });
  SolveWithFactor(L.data(), k, g.data());
  for (std::int32_t j = 0; j < k; ++j) {
    const long double refined = static_cast<long double>(coefficients[j]) + g[static_cast<std::size_t>(j)];
    coefficients[j] = static_cast<double>(refined);
    if (extended) extended[j] = refined;
  }

  std::vector<double> Linv(kk, 0.0);
  auto li = [&](std::int32_t i, std::int32_t j) -> double& { return Linv[static_cast<std::size_t>(j) * k + i]; };
  for (std::int32_t j = 0; j < k; ++j) {
    li(j, j) = 1.0 / l(j, j);
    for (std::int32_t i = j + 1; i < k; ++i) {
      double s = 0.0;
      for (std::int32_t m = j; m < i; ++m) s += l(i, m) * li(m, j);
      li(i, j) = -s / l(i, i);
    }
  }
  for (std::int32_t i = 0; i < k; ++i)
    for (std::int32_t j = 0; j <= i; ++j) {
      double s = 0.0;
      for (std::int32_t m = i; m < k; ++m) s += li(m, i) * li(m, j);
      inverse[PackedIndex(i, j)] = s;
    }
  WeightedFitResult result;
  result.rank = k;
  result.rows = total;
  return result;
}

void ComputeResidualsExtended(double* residuals, const double* y, const ObsRowSource& source,
                              const long double* coefficients, const EntryRange& range) {
  const std::int32_t k = source.columnCount;
  std::vector<double> row(static_cast<std::size_t>(k) + 1);
  const auto* columns = source.column == StandardColumn && !source.rowTransform
                            ? static_cast<const double* const*>(source.columnData)
                            : nullptr;
  for (std::int32_t e = range.first; e <= range.last; ++e) residuals[e] = NAValue;
  for (std::int32_t e = range.first; e <= range.last; ++e) {
    if (range.mask && range.Flag(e) == 0) continue;
    const std::int32_t d = range.indexMap ? range.indexMap[e] : e;
    long double fit = 0.0L;
    if (columns) {
      if (source.skipTest && source.skipTest(d, source.skipData)) continue;
      for (std::int32_t j = 0; j < k; ++j) fit += coefficients[j] * (columns[j] ? columns[j][d] : 1.0);
    } else {
      if (!FetchObsRow(source, d, row.data())) continue;
      for (std::int32_t j = 0; j < k; ++j) fit += coefficients[j] * row[static_cast<std::size_t>(j)];
    }
    residuals[e] = static_cast<double>(y[d] - fit);
  }
}
