// The covariance side of systems: moment sums, the system middle matrix
// in its four forms, the GMM criterion and normal equations, and the
// system sandwiches.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/text/na_value.h"
#include "estimation/panel/value_groups.h"
#include "estimation/systems/cross_moments.h"
#include "estimation/systems/system_work.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_products.h"

namespace {

// The rows of entry t: the residuals, which are kept by entry, at t; the
// instruments at its data index d.
bool SystemRows(const SystemWork& s, std::int32_t t, std::int32_t d) {
  // Both rows land in buffers owned by s and last only until the next call. The instruments are
  // not fetched when the residual row is unusable.
  return FetchObsRow(s.residualRows, t, s.residualRow) && FetchObsRow(s.momentRows, d, s.momentRow);
}

std::int32_t DataIndex(const EntryRange& range, std::int32_t t) { return range.indexMap ? range.indexMap[t] : t; }

// The moment row u_i z_r of the selected moments, as the row transform of
// a score source: the engine's middle matrices then apply unchanged. The
// engine is handed the range by entry (SystemEntryView), so the entry
// reaches these callbacks and the map gives the data index.
struct MomentRowData {
  const SystemWork* system;
  // The position of a pair in this list is its column in the score row, so the order here fixes
  // the order of the middle matrix.
  std::vector<SystemMoment> moments;
  const std::int32_t* indexMap;
};

// Besides testing the entry, this loads the residual and instrument buffers that MomentTransform
// reads. It must therefore run for an entry just before the transform of that entry.
int MomentSkip(std::int32_t entry, const void* data) {
  const auto* m = static_cast<const MomentRowData*>(data);
  return SystemRows(*m->system, entry, m->indexMap ? m->indexMap[entry] : entry) ? 0 : 1;
}

// The entry is ignored and the incoming row is overwritten. A moment with equation 1 and
// instrument 2 becomes residualRow[1] * momentRow[2].
void MomentTransform(std::int32_t, double* row, std::int32_t, void* data) {
  const auto* m = static_cast<const MomentRowData*>(data);
  const SystemWork& s = *m->system;
  for (std::size_t k = 0; k < m->moments.size(); ++k)
    row[k] = s.residualRow[m->moments[k].equation] * s.momentRow[m->moments[k].instrument];
}

// Lag products of q residual or m instrument rows: full n x n (by columns)
// for lag k from the block of rows.
void AddLagProduct(std::vector<double>& G, const std::vector<double>& rows, std::size_t t, std::size_t lagged,
                   std::int32_t n) {
  // Element (i, j) pairs column i at t with column j at the lagged row, so the result is generally
  // not symmetric for k > 0. With n = 2, element (0, 1) is G[2].
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j < n; ++j) G[static_cast<std::size_t>(j) * n + i] += rows[t * n + i] * rows[lagged * n + j];
}

}  // namespace

// Leaves the unweighted moment sums in w.g and the number of usable entries in s.rows.
// SystemCovApplyWeights reads both, so this has to run first with the same selection of moments.
void SystemAccumulateScores(SystemWork& s, CovWork& w, const EntryRange& range) {
  const auto moments = SelectedSystemMoments(w);
  std::fill(w.g, w.g + moments.size(), 0.0);
  std::int64_t rows = 0;
  for (std::int32_t t = range.first; t <= range.last; ++t) {
    if (range.mask && range.Flag(t) == 0) continue;
    if (!SystemRows(s, t, DataIndex(range, t))) continue;
    for (std::size_t k = 0; k < moments.size(); ++k)
      w.g[k] += s.momentRow[moments[k].instrument] * s.residualRow[moments[k].equation];
    ++rows;
  }
  s.rows = rows;
}

std::int64_t SystemCovBuildMiddle(CovWork& w, std::int32_t mode, const EntryRange& range) {
  const SystemWork& s = *w.system;
  // Without a spec the score form is used, so the lag product form below is reached only when a
  // spec asks for neither clusters nor scores.
  const std::int16_t flags = w.spec ? w.spec->methodFlags : covmethod::kScores;
  if (flags & (covmethod::kClustered | covmethod::kScores)) {
    MomentRowData data{&s, SelectedSystemMoments(w), range.indexMap};
    std::vector<double> weights, spread;
    // The two vectors are declared outside the call so that anything the view keeps in them lasts
    // through the build.
    const EntryRange byEntry = SystemEntryView(range, weights, spread);
    // The score source is swapped for the length of the build. It points at data on this stack
    // frame, so the old one must be put back before returning.
    const ObsRowSource saved = w.scores;
    w.scores = ObsRowSource{};
    w.scores.columnCount = w.n;
    w.scores.skipTest = MomentSkip;
    w.scores.skipData = &data;
    w.scores.rowTransform = MomentTransform;
    w.scores.rowData = &data;
    const std::int64_t rows = CovBuildSymmetricMiddle(nullptr, w, mode, byEntry);
    w.scores = saved;
    return rows;
  }
  // Lag products under independence of instruments and residuals:
  // S = Gu_0 (x) Gz_0 + sum_k w(k) (Gu_k (x) Gz_k + transpose).
  const std::int32_t q = s.q, m = s.m;
  const std::int32_t L = w.spec ? w.spec->lagCount : 0;
  const double* weights = w.spec ? w.spec->weights : nullptr;
  const std::int32_t periods = PanelPeriods();
  const std::int64_t length = static_cast<std::int64_t>(range.last) - range.first + 1;
  // Rows are stored by position from range.first and not packed together, so that a difference of
  // k positions is a true lag of k entries. Positions without a usable row stay zero and are
  // marked absent in exists.
  std::vector<double> u(static_cast<std::size_t>(length) * q, 0.0), z(static_cast<std::size_t>(length) * m, 0.0);
  std::vector<char> exists(static_cast<std::size_t>(length), 0);
  std::int64_t rows = 0;
  for (std::int32_t t = range.first; t <= range.last; ++t) {
    if (range.mask && range.Flag(t) == 0) continue;
    if (!SystemRows(s, t, DataIndex(range, t))) continue;
    const std::size_t p = static_cast<std::size_t>(t - range.first);
    std::copy(s.residualRow, s.residualRow + q, u.begin() + static_cast<std::ptrdiff_t>(p * q));
    std::copy(s.momentRow, s.momentRow + m, z.begin() + static_cast<std::ptrdiff_t>(p * m));
    exists[p] = 1;
    ++rows;
  }
  const auto moments = SelectedSystemMoments(w);
  const auto M = static_cast<std::int32_t>(moments.size());
  std::vector<double> S(static_cast<std::size_t>(M) * M, 0.0);
  for (std::int32_t k = 0; k <= L; ++k) {
    std::vector<double> Gu(static_cast<std::size_t>(q) * q, 0.0), Gz(static_cast<std::size_t>(m) * m, 0.0);
    for (std::int64_t p = k; p < length; ++p) {
      const std::int32_t t = range.first + static_cast<std::int32_t>(p);
      // Both ends of the lag must exist. With usable entries 5, 6 and 8, lag 1 uses only the pair
      // (6, 5), because 8 would need 7.
      if (!exists[static_cast<std::size_t>(p)] || !exists[static_cast<std::size_t>(p - k)]) continue;
      // In a panel a lag may not reach into the previous unit. With 4 periods, entry 6 is at
      // position 1 of its unit, so lag 2, which would read entry 4, is skipped.
      if (periods > 0 && ((t - 1) % periods) - k < 0) continue;
      AddLagProduct(Gu, u, static_cast<std::size_t>(p), static_cast<std::size_t>(p - k), q);
      AddLagProduct(Gz, z, static_cast<std::size_t>(p), static_cast<std::size_t>(p - k), m);
    }
    // The window holds 2L + 1 weights with lag 0 in the middle at index L. With L = 2 and k = 1
    // the forward weight is weights[3] and the backward weight weights[1].
    const double wp = weights ? weights[L + k] : 1.0, wm = weights ? weights[L - k] : 1.0;
    for (std::int32_t a = 0; a < M; ++a)
      for (std::int32_t b = 0; b < M; ++b) {
        const SystemMoment x = moments[static_cast<std::size_t>(a)], y = moments[static_cast<std::size_t>(b)];
        const double forward = Gu[static_cast<std::size_t>(y.equation) * q + x.equation] *
                               Gz[static_cast<std::size_t>(y.instrument) * m + x.instrument];
        const double backward = Gu[static_cast<std::size_t>(x.equation) * q + y.equation] *
                                Gz[static_cast<std::size_t>(x.instrument) * m + y.instrument];
        // The backward term is the transpose of the forward one. At lag 0 the two are the same, so
        // only one is added, which keeps the variance part from counting twice.
        S[static_cast<std::size_t>(b) * M + a] += k == 0 ? wp * forward : wp * forward + wm * backward;
      }
  }
  double divisor = 1.0;
  // Gu and Gz are each sums over the rows, so their product carries one factor of rows too many
  // for a sum of moment products. Dividing by rows removes it, and rows squared gives the average:
  // 10 rows divide by 10 or by 100. With no rows the divisor stays 1 and S is zero.
  if (rows > 0) divisor = (mode & covmode::kNormalise) ? static_cast<double>(rows) * rows : static_cast<double>(rows);
  for (std::int32_t a = 0; a < M; ++a)
    for (std::int32_t b = 0; b <= a; ++b) w.S[PackedRow(a) + b] = S[static_cast<std::size_t>(b) * M + a] / divisor;
  w.rows = rows;
  return rows;
}

// The factored form's full weight matrix is this product too.
void SystemCovPlainMiddle(const CovWork& w, const SystemWork& s, double* out) {
  // The product is taken element by element over the selected moments, so the selection need not
  // be a full equation by instrument grid. Moments (1, 0) and (0, 2) give second(1, 0) times
  // instrumentMatrix(0, 2).
  const auto moments = SelectedSystemMoments(w);
  for (std::size_t a = 0; a < moments.size(); ++a)
    for (std::size_t b = 0; b <= a; ++b)
      out[PackedRow(static_cast<std::ptrdiff_t>(a)) + static_cast<std::ptrdiff_t>(b)] =
          s.second[PackedIndex(moments[a].equation, moments[b].equation)] *
          w.instrumentMatrix[PackedIndex(moments[a].instrument, moments[b].instrument)];
}

double SystemCovApplyWeights(CovWork& w) {
  const SystemWork& s = *w.system;
  // The factored form gets g'Wg from its two small factors without expanding W. It needs w.g laid
  // out equation by equation with m instruments each: for m = 3, equation 2 starts at g[6].
  if (s.factored) {
    // sum over equation pairs of A(i,j) g_i' B g_j, with every moment present.
    const std::int32_t m = w.instruments;
    double total = 0.0;
    std::vector<double> Bg(static_cast<std::size_t>(m));
    for (std::int32_t j = 0; j < w.equations; ++j) {
      // B g_j does not depend on i, so it is formed once for each j and reused in the inner loop.
      SymPackedTimesVector(w.instrumentMatrix, w.g + static_cast<std::size_t>(j) * m, Bg.data(), m);
      for (std::int32_t i = 0; i < w.equations; ++i) {
        double dot = 0.0;
        for (std::int32_t r = 0; r < m; ++r) dot += w.g[static_cast<std::size_t>(i) * m + r] * Bg[static_cast<std::size_t>(r)];
        total += s.second[PackedIndex(i, j)] * dot;
      }
    }
    return total;
  }
  // The targets are per row, so they are scaled by the row count before being taken from the sums.
  // This changes w.g in place: a second call without new sums would subtract them again.
  if (w.zum)
    for (std::int32_t k = 0; k < w.n; ++k) w.g[k] -= static_cast<double>(s.rows) * w.zum[k];
  return SymPackedQuadForm(w.weight, w.g, w.n);
}

// Computes G'W times the given moments. G is M x K by columns, so column i starts at i * M, and W
// is applied once before the K dot products.
void SystemCovWeightedMoments(const CovWork& w, const double* moments, double* out) {
  const std::int32_t M = w.n, K = w.m;
  std::vector<double> Wg(static_cast<std::size_t>(M));
  SymPackedTimesVector(w.weight, moments, Wg.data(), M);
  for (std::int32_t i = 0; i < K; ++i) {
    double s = 0.0;
    for (std::int32_t k = 0; k < M; ++k) s += w.G[static_cast<std::size_t>(i) * M + k] * Wg[static_cast<std::size_t>(k)];
    out[i] = s;
  }
}

void SystemCovQuadraticForms(CovWork& w, double* A, double* c) {
  // Both products below read w.weight, so the factored form must expand its full weight matrix
  // there first.
  if (w.system->factored) SystemCovPlainMiddle(w, *w.system, w.weight);
  const std::int32_t M = w.n, K = w.m;
  std::vector<double> work(static_cast<std::size_t>(M) + 1);
  SymPackedCrossProducts(w.weight, w.G, A, work.data(), M, K);
  // The same weight and G give A = G'WG and c = G'W times the targets, the two sides of the normal
  // equations.
  SystemCovWeightedMoments(w, w.momentTargets, c);
}

void SystemMomentSums(const SystemWork& s, const CovWork& w, const EntryRange& range, double* out) {
  const auto moments = SelectedSystemMoments(w);
  // Extended precision limits the rounding error of long sums, and the result is narrowed only
  // once at the end.
  std::vector<long double> sums(moments.size(), 0.0L);
  for (std::int32_t t = range.first; t <= range.last; ++t) {
    if (range.mask && range.Flag(t) == 0) continue;
    const std::int32_t d = DataIndex(range, t);
    if (!SystemRows(s, t, d)) continue;
    // Weight and spread are looked up by data index, while the residuals go by entry. A weight of
    // 2 with a spread of 4 scales the row by 0.5.
    const long double f = (range.weights ? range.weights[d] : 1.0) / (range.spread ? range.spread[d] : 1.0);
    for (std::size_t k = 0; k < moments.size(); ++k)
      sums[k] += f * s.momentRow[moments[k].instrument] * s.residualRow[moments[k].equation];
  }
  for (std::size_t k = 0; k < moments.size(); ++k) out[k] = static_cast<double>(sums[k]);
}

void SystemCovSandwich(CovWork& w, const EntryRange& range, const double* bread, double* out) {
  // The middle matrix and, for the factored form, the full weight must be in w before
  // CovFinishSandwich combines them with the bread. w.bread keeps the caller's pointer and not a
  // copy.
  SystemCovBuildMiddle(w, 0, range);
  if (w.system->factored) SystemCovPlainMiddle(w, *w.system, w.weight);
  w.bread = bread;
  CovFinishSandwich(w, out);
}

namespace {

// The GLS score X_t' Sigma^-1 u_t of an entry: for each equation its
// residual at the entry and its regressor row at the data index.
struct GlsScoreData {
  const SystemRecord* system;
  const std::int32_t* indexMap;
  std::vector<ObsRowSource> rows;
  // One array of series pointers for each equation, from which the row source with the same index
  // is built. They have to live as long as rows does.
  std::vector<std::vector<const double*>> pointers;
  std::vector<double> row, u, v;
};

int GlsSkip(std::int32_t entry, const void* data) {
  const auto* g = static_cast<const GlsScoreData*>(data);
  // One missing residual drops the whole entry, since Sigma^-1 mixes the residuals of the
  // equations.
  for (std::int32_t i = 0; i < g->system->q; ++i)
    if (!IsNotNA(g->system->equations[i].residuals[entry])) return 1;
  return 0;
}

void GlsScore(std::int32_t entry, double* score, std::int32_t count, void* data) {
  auto* g = static_cast<GlsScoreData*>(data);
  const SystemRecord& s = *g->system;
  // The score is cleared first because it is built by addition: terms of different equations may
  // share a position, and their contributions then add up in one coefficient.
  std::fill(score, score + count, 0.0);
  for (std::int32_t i = 0; i < s.q; ++i) g->u[static_cast<std::size_t>(i)] = s.equations[i].residuals[entry];
  // v = Sigma^-1 u is shared by the equations, so each regressor row below is multiplied by a
  // single number, v[i].
  SymPackedTimesVector(s.sigmaInverse, g->u.data(), g->v.data(), s.q);
  std::int32_t first = 0;
  for (std::int32_t i = 0; i < s.q; ++i) {
    const SystemEquationRecord& e = s.equations[i];
    FetchObsRow(g->rows[static_cast<std::size_t>(i)], g->indexMap ? g->indexMap[entry] : entry, g->row.data());
    for (std::int32_t a = 0; a < e.termCount; ++a)
      score[s.position[first + a]] += g->row[static_cast<std::size_t>(a)] * g->v[static_cast<std::size_t>(i)];
    // first is the offset of the equation in the stacked term list. If equation 0 has 2 terms,
    // those of equation 1 begin at position[2].
    first += e.termCount;
  }
}

}  // namespace

void SystemCovAccumulate(const SystemRecord& system, LagWindowSpec* spec, const EntryRange& range,
                         const double* bread, double* out) {
  const std::int32_t K = system.K;
  GlsScoreData data;
  data.system = &system;
  data.indexMap = range.indexMap;
  // widest starts at 1 so that the shared row buffer is never empty, and it ends as the largest
  // term count of the equations.
  std::int32_t first = 0, widest = 1;
  for (std::int32_t i = 0; i < system.q; ++i) {
    const SystemEquationRecord& e = system.equations[i];
    std::vector<const double*> p(static_cast<std::size_t>(e.termCount) + 1);
    for (std::int32_t a = 0; a < e.termCount; ++a) p[static_cast<std::size_t>(a)] = system.termData[system.termIndex[first + a]];
    data.pointers.push_back(std::move(p));
    widest = std::max(widest, e.termCount);
    first += e.termCount;
  }
  // The row sources take the addresses of the pointer arrays, so they are built after the arrays
  // of the q equations are in place.
  for (std::int32_t i = 0; i < system.q; ++i)
    data.rows.push_back(StandardRowSource(data.pointers[static_cast<std::size_t>(i)].data(), system.equations[i].termCount));
  data.row.assign(static_cast<std::size_t>(widest), 0.0);
  data.u.assign(static_cast<std::size_t>(system.q), 0.0);
  data.v.assign(static_cast<std::size_t>(system.q), 0.0);
  CovWork w;
  // Both dimensions are K because the score has one element for each coefficient.
  AllocCovWork(w, K, K);
  w.spec = spec;
  w.scores = ObsRowSource{};
  w.scores.columnCount = K;
  w.scores.skipTest = GlsSkip;
  w.scores.skipData = &data;
  w.scores.rowTransform = GlsScore;
  w.scores.rowData = &data;
  std::vector<double> weights, spread;
  // The engine walks the range by entry, which is how the residuals are kept. GlsScore applies the
  // index map itself to reach the regressors.
  CovBuildSymmetricMiddle(nullptr, w, 0, SystemEntryView(range, weights, spread));
  // The bread may be the output as well.
  std::vector<double> B(bread, bread + PackedSize(K));
  SymPackedSandwich(w.S, B.data(), out, K);
}
