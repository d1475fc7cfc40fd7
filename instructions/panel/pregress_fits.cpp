/*
 * Computes the panel regressions from packed cross products, then their residuals, Hausman test
 * and robust covariances. The filter, direct and between fits differ in how they accumulate the
 * products; each hands them to SolvePanelCrossProducts, which leaves the coefficients, inverse,
 * rank and residual sum of squares in the shared PanelRegWork. Regressors hold variable positions
 * 0..K-1 and the dependent variable position K, while instruments are found through instrumentAt.
 * A new fit overwrites the last one's results, so residuals and covariances must be formed before
 * the next fit, and the fixed-effects results are kept aside for the Hausman test.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/text/na_value.h"
#include "estimation/covariance/cov_work.h"
#include "estimation/least_squares/cross_products.h"
#include "estimation/panel/panel_filter.h"
#include "instructions/panel/pregress_work.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/matrix/sym_packed_products.h"

namespace {

// Position in a symmetric matrix stored as its lower triangle by rows, counted from 0. The swap
// lets callers name an element either way round: (1, 2) and (2, 1) both give 2*3/2 + 1 = 4.
inline std::size_t Packed(std::int32_t r, std::int32_t c) {
  if (c > r) std::swap(r, c);
  return static_cast<std::size_t>(r) * static_cast<std::size_t>(r + 1) / 2 + static_cast<std::size_t>(c);
}

std::size_t PackedSize(std::int32_t n) { return static_cast<std::size_t>(n) * static_cast<std::size_t>(n + 1) / 2; }

bool PregressFitsUsable(const SampleRange& range, std::int32_t e) { return !range.mask || range.Flag(e) != 0; }

// Least squares from X'X, X'y and y'y into p (inverse, beta, rank); RSS
// from the untransformed products given separately.
void SolveNormalEquations(PanelRegWork& p, const std::vector<double>& xx, const std::vector<double>& xy) {
  // The matrix is inverted in place inside p.inverse, so the caller's xx survives for the residual
  // sum of squares. p.reference must be set for the current fit beforehand. With no regressors the
  // rank is 0 and beta is empty.
  const std::int32_t K = p.K;
  p.inverse = xx;
  p.rank = K > 0 ? SymPackedFactor(p.inverse.data(), K, kPackedInverse, nullptr, p.reference.data()) : 0;
  p.beta.assign(static_cast<std::size_t>(K), 0.0);
  if (K > 0) SymPackedTimesVector(p.inverse.data(), xy.data(), p.beta.data(), K);
}

// The full quadratic y'y - 2b'X'y + b'X'Xb holds for any b, not just the least-squares one, which
// two-stage estimates need. With X'X = 4, X'y = 8, y'y = 20 and b = 1 it gives 20 - 16 + 4 = 8,
// where the shortcut y'y - b'X'y would give 12.
double ResidualSquares(const std::vector<double>& xx, const std::vector<double>& xy, double yy,
                       const std::vector<double>& beta, std::int32_t K) {
  double cross = 0.0;
  for (std::int32_t j = 0; j < K; ++j) cross += beta[static_cast<std::size_t>(j)] * xy[static_cast<std::size_t>(j)];
  const double quad = K > 0 ? SymPackedQuadForm(xx.data(), beta.data(), K) : 0.0;
  return yy - 2.0 * cross + quad;
}

// The row at an entry with each column differenced against the entry
// before (0 for the constant, which has no data).
double DifferencedColumn(std::int32_t e, std::int32_t column, const void* data, const void*) {
  const double* d = static_cast<const double* const*>(data)[column];
  return d ? d[e] - d[e - 1] : 0.0;
}

// Every usable entry receives its group's means of every variable (the
// between regression's rows, one per entry), in the between dimension.
void SpreadGroupMeanRows(PanelRegWork& p, double* const* columns) {
  // With both effects present the between dimension is the first; the second serves only when
  // effects is 2.
  PANELGROUPING& dim = p.panel.Dimension(p.effects == 2 ? 2 : 1);
  const std::int32_t vars = p.vars;
  std::vector<double> sums(static_cast<std::size_t>(dim.count) * static_cast<std::size_t>(vars), 0.0),
      counts(static_cast<std::size_t>(dim.count), 0.0), row(static_cast<std::size_t>(vars));
  for (std::int32_t e = p.range.first; e <= p.range.last; ++e) {
    const std::int32_t g = PregressFitsUsable(p.range, e) ? dim.GroupOf(e) : -1;
    // A row that can't be fetched enters neither the sums nor the count, so the divisor matches
    // what was summed.
    if (g < 0 || !FetchObsRow(p.rows, e, row.data())) continue;
    for (std::int32_t j = 0; j < vars; ++j) sums[static_cast<std::size_t>(g) * vars + static_cast<std::size_t>(j)] += row[static_cast<std::size_t>(j)];
    counts[static_cast<std::size_t>(g)] += 1.0;
  }
  for (std::int32_t e = p.range.first; e <= p.range.last; ++e) {
    const std::int32_t g = PregressFitsUsable(p.range, e) ? dim.GroupOf(e) : -1;
    // A group that contributed no row would divide by zero; its entries keep what the caller
    // stored in the columns.
    if (g < 0 || counts[static_cast<std::size_t>(g)] == 0.0) continue;
    for (std::int32_t j = 0; j < vars; ++j)
      columns[j][e] = sums[static_cast<std::size_t>(g) * vars + static_cast<std::size_t>(j)] / counts[static_cast<std::size_t>(g)];
  }
}

}  // namespace

// Expects the packed products of all variables, in the order regressors, dependent variable, then
// any further instruments. Because packing goes by rows, the regressors' block is simply the
// leading part: for K = 2, elements 0..2 are X'X, 3 and 4 are X'y, and 5 is y'y.
void SolvePanelCrossProducts(PanelRegWork& p, const double* cross) {
  const std::int32_t K = p.K;
  const std::size_t size = PackedSize(K);
  std::vector<double> xx(cross, cross + size), xy(static_cast<std::size_t>(K));
  for (std::int32_t j = 0; j < K; ++j) xy[static_cast<std::size_t>(j)] = cross[Packed(K, j)];
  const double yy = cross[Packed(K, K)];
  if (p.instrumentAt.empty()) {
    SolveNormalEquations(p, xx, xy);
    p.jStatistic = 0.0;
    p.jDegrees = 0;
  } else {
    // Two-stage least squares through (Z'Z)^-1.
    const auto L = static_cast<std::int32_t>(p.instrumentAt.size());
    std::vector<double> zz(PackedSize(L)), zx(static_cast<std::size_t>(L) * static_cast<std::size_t>(K)),
        zy(static_cast<std::size_t>(L));
    // Instruments are picked out by position, and one may also be a regressor, so the products are
    // gathered element by element. zx is stored by columns, L values for each regressor.
    for (std::int32_t a = 0; a < L; ++a) {
      const std::int32_t za = p.instrumentAt[static_cast<std::size_t>(a)];
      for (std::int32_t b = 0; b <= a; ++b) zz[Packed(a, b)] = cross[Packed(za, p.instrumentAt[static_cast<std::size_t>(b)])];
      for (std::int32_t j = 0; j < K; ++j)
        zx[static_cast<std::size_t>(a) + static_cast<std::size_t>(j) * static_cast<std::size_t>(L)] = cross[Packed(za, j)];
      zy[static_cast<std::size_t>(a)] = cross[Packed(za, K)];
    }
    // zz holds the inverse from here on. Linearly dependent instruments lower rankZ, and with it
    // the degrees of freedom below.
    const std::int32_t rankZ = SymPackedFactor(zz.data(), L, kPackedInverse, nullptr, nullptr);
    std::vector<double> xpx(size), work(static_cast<std::size_t>(L)), v(static_cast<std::size_t>(L)),
        xpy(static_cast<std::size_t>(K), 0.0);
    // With P the projection on the instruments, xpx becomes X'PX; v = (Z'Z)^-1 Z'y then serves
    // both y'Py and X'Py, so no projected rows are ever formed.
    SymPackedCrossProducts(zz.data(), zx.data(), xpx.data(), work.data(), L, K);
    SymPackedTimesVector(zz.data(), zy.data(), v.data(), L);
    double ypy = 0.0;
    for (std::int32_t a = 0; a < L; ++a) ypy += zy[static_cast<std::size_t>(a)] * v[static_cast<std::size_t>(a)];
    for (std::int32_t j = 0; j < K; ++j)
      for (std::int32_t a = 0; a < L; ++a)
        xpy[static_cast<std::size_t>(j)] +=
            zx[static_cast<std::size_t>(a) + static_cast<std::size_t>(j) * static_cast<std::size_t>(L)] * v[static_cast<std::size_t>(a)];
    SolveNormalEquations(p, xpx, xpy);
    // Evaluated on the projected products, the quadratic is e'Pe, the part of the residuals that
    // the instruments explain; no division by an error variance takes place here. Four independent
    // instruments with three estimated coefficients leave one degree of freedom, and an exactly
    // identified model leaves none.
    p.jStatistic = ResidualSquares(xpx, xpy, ypy, p.beta, K);
    p.jDegrees = rankZ - p.rank;
  }
  // The original products are used even after two-stage least squares, because the residuals
  // belong to the actual regressors and not to their projections.
  p.rss = ResidualSquares(xx, xy, yy, p.beta, K);
}

// Kind 2 is the random-effects fit and needs the variance components already in p.panel; kind 1 is
// the fixed-effects fit, run with unit error variance and NA for the variances of the effects. An
// effect absent from a random-effects model gets variance 0.
void PanelFilterRegression(PanelRegWork& p, std::int32_t kind) {
  PanelWork& panel = p.panel;
  double s2e = 1.0, s2i = NAValue, s2t = NAValue;
  if (kind == 2) {
    s2e = panel.vRandom;
    s2i = p.effects == 2 ? 0.0 : panel.vIndiv;
    s2t = p.effects == 1 ? 0.0 : panel.vTime;
  }
  // The random-effects products carry the inverse of the error variance, so the raw ones are
  // divided by it too, to stay on the same scale. Elements are assigned in place, so p.reference
  // must already be as long as p.rawXX.
  for (std::size_t i = 0; i < p.rawXX.size(); ++i) p.reference[i] = p.rawXX[i] / s2e;
  panel.rows = &p.rows;
  // The accumulators keep state between calls, so the reset with this fit's variances has to come
  // before the pass over the data, and the products and diffuse count are read after it.
  ResetPanelAccumulators(panel, s2e, s2i, s2t);
  AccumulatePanelCrossProducts(panel, p.range);
  p.diffuse = panel.diffuseSteps;
  SolvePanelCrossProducts(p, panel.crossProducts.data());
  // A later random-effects fit replaces beta and inverse, so PanelHausmanTest works from these
  // copies.
  if (kind == 1) {
    p.fixedBeta = p.beta;
    p.fixedInverse = p.inverse;
    p.haveFixed = true;
  }
}

// Least squares on the rows as they stand, or on first differences for kind 3, with no filtering
// of effects.
void PanelDirectRegression(PanelRegWork& p, std::int32_t kind) {
  p.reference = p.rawXX;
  p.diffuse = 0;
  std::vector<double> cross(PackedSize(p.vars), 0.0), row(static_cast<std::size_t>(p.vars));
  // The source is copied so that switching its column reader to differences leaves p.rows reading
  // levels for later steps.
  ObsRowSource source = p.rows;
  if (kind == 3) source.column = DifferencedColumn;
  AccumulateXX(cross.data(), nullptr, source, p.vars, row.data(), p.range, 0);
  SolvePanelCrossProducts(p, cross.data());
  // Fits in levels can take their residuals straight from the data columns; differenced ones need
  // the differenced rows, handled below.
  if (kind != 3) {
    ComputeRawResiduals(p);
    return;
  }
  // The extra element lets entry numbers index the vector directly. Entries without a complete
  // differenced row stay NA here and in the residuals.
  p.differenced.assign(static_cast<std::size_t>(p.range.last) + 1, NAValue);
  double* res = p.Residuals();
  for (std::int32_t e = p.range.first; e <= p.range.last; ++e) {
    res[e] = NAValue;
    if (!FetchObsRow(source, e, row.data())) continue;
    double fit = 0.0;
    for (std::int32_t j = 0; j < p.K; ++j) fit += p.beta[static_cast<std::size_t>(j)] * row[static_cast<std::size_t>(j)];
    p.differenced[static_cast<std::size_t>(e)] = row[static_cast<std::size_t>(p.K)];
    res[e] = row[static_cast<std::size_t>(p.K)] - fit;
  }
}

// Adds to out the outer products of group sums, so the caller must clear it first. Flag 4 treats
// the whole sample as one group, flag 2 selects the second dimension over the first, and flag 0x10
// divides by the group's size. The result is the number of entries used, not of groups.
std::int64_t BuildBetweenCrossProducts(double* out, const ObsRowSource& source, std::int32_t n, PanelRegWork& p,
                                       std::int32_t flags) {
  const bool whole = (flags & 4) != 0;
  PANELGROUPING& dim = p.panel.Dimension((flags & 2) ? 2 : 1);
  const std::int32_t groups = whole ? 1 : dim.count;
  std::vector<double> sums(static_cast<std::size_t>(groups) * static_cast<std::size_t>(n), 0.0),
      counts(static_cast<std::size_t>(groups), 0.0), row(static_cast<std::size_t>(n));
  std::int64_t used = 0;
  // One pass sums the rows of every group.
  for (std::int32_t e = p.range.first; e <= p.range.last; ++e) {
    if (!PregressFitsUsable(p.range, e)) continue;
    const std::int32_t g = whole ? 0 : dim.GroupOf(e);
    if (g < 0 || !FetchObsRow(source, e, row.data())) continue;
    double* s = sums.data() + static_cast<std::size_t>(g) * static_cast<std::size_t>(n);
    for (std::int32_t j = 0; j < n; ++j) s[j] += row[static_cast<std::size_t>(j)];
    counts[static_cast<std::size_t>(g)] += 1.0;
    ++used;
  }
  for (std::int32_t g = 0; g < groups; ++g) {
    const double c = counts[static_cast<std::size_t>(g)];
    // Groups without a usable row are passed over, which also avoids dividing by their zero count.
    if (c == 0.0) continue;
    // Dividing by the count once gives the group mean's product weighted by group size: values 3
    // and 5 sum to 8, and 64 / 2 = 32 = 2 * 4 * 4. Without the flag the contribution is 64.
    SymPackedAddScaledOuter(out, sums.data() + static_cast<std::size_t>(g) * static_cast<std::size_t>(n),
                            (flags & 0x10) ? 1.0 / c : 1.0, n);
  }
  return used;
}

// The dimension, 1 or 2, goes straight into the flags: 2 sets the bit that selects the second
// dimension and 1 leaves it clear. The rss comes from the group means, whereas the residuals are
// those of the single entries, so their squares need not sum to it.
void PanelBetweenRegression(PanelRegWork& p, std::int32_t dimension) {
  p.reference = p.rawXX;
  p.diffuse = 0;
  std::vector<double> cross(PackedSize(p.vars), 0.0);
  BuildBetweenCrossProducts(cross.data(), p.rows, p.vars, p, dimension | 0x10);
  SolvePanelCrossProducts(p, cross.data());
  ComputeRawResiduals(p);
}

void ComputeRawResiduals(PanelRegWork& p) {
  std::vector<double> row(static_cast<std::size_t>(p.K) + 1);
  ComputeResidualsOverRange(p.Residuals(), p.columns[static_cast<std::size_t>(p.K)], p.regressors, p.beta.data(), p.K,
                            row.data(), p.range);
}

// Applies the coefficients c to the stored means of one effect. Means lie variable by variable,
// nEff to each; with both effects present, periods follow the G1 individuals.
double CombinedEffect(const PanelWork& panel, const double* c, std::int32_t k, std::int32_t effect) {
  double v = 0.0;
  for (std::int32_t j = 0; j < k; ++j)
    v += c[j] * panel.effectMeans[static_cast<std::size_t>(j) * static_cast<std::size_t>(panel.nEff) +
                                  static_cast<std::size_t>(effect)];
  return v;
}

void ComputePanelResiduals(PanelRegWork& p) {
  PanelWork& panel = p.panel;
  std::vector<double> c(static_cast<std::size_t>(p.K) + 1), row(static_cast<std::size_t>(p.vars));
  // With c = (-beta, 1), one linear combination turns a row into y - x'b and the effect means into
  // the estimated effect. For b = 2, y = 10, x = 3 and means 8 and 2.5, the residual is (10 - 6) -
  // (8 - 5) = 1.
  for (std::int32_t j = 0; j < p.K; ++j) c[static_cast<std::size_t>(j)] = -p.beta[static_cast<std::size_t>(j)];
  c[static_cast<std::size_t>(p.K)] = 1.0;
  double* res = p.Residuals();
  for (std::int32_t e = p.range.first; e <= p.range.last; ++e) {
    // NA goes in first, so an entry skipped by any test below keeps it and no residual of an
    // earlier fit remains.
    res[e] = NAValue;
    if (!PregressFitsUsable(p.range, e)) continue;
    const std::int32_t i = p.effects != 2 ? panel.GroupOf1(e) : 0;
    const std::int32_t t = p.effects != 1 ? panel.GroupOf2(e) : 0;
    if (i < 0 || t < 0 || !FetchObsRow(p.rows, e, row.data())) continue;
    double v = 0.0;
    for (std::int32_t j = 0; j <= p.K; ++j) v += c[static_cast<std::size_t>(j)] * row[static_cast<std::size_t>(j)];
    if (p.effects != 2) v -= CombinedEffect(panel, c.data(), p.K + 1, i);
    if (p.effects == 2) v -= CombinedEffect(panel, c.data(), p.K + 1, t);
    if (p.effects == 3) v -= CombinedEffect(panel, c.data(), p.K + 1, panel.G1 + t);
    res[e] = v;
  }
}

// Needs the fixed-effects fit first and the random-effects fit after it, so that fixedBeta and
// beta hold the two estimates being compared.
void PanelHausmanTest(PanelRegWork& p) {
  const std::int32_t K = p.K;
  std::vector<double> d(PackedSize(K)), diff(static_cast<std::size_t>(K));
  // The fixed-effects inverse was formed with unit error variance and is scaled here; the
  // random-effects inverse already contains that variance. Their difference is the covariance of
  // the coefficient contrast.
  for (std::size_t i = 0; i < d.size(); ++i) d[i] = p.panel.vRandom * p.fixedInverse[i] - p.inverse[i];
  for (std::int32_t j = 0; j < K; ++j)
    diff[static_cast<std::size_t>(j)] = p.fixedBeta[static_cast<std::size_t>(j)] - p.beta[static_cast<std::size_t>(j)];
  // The difference is inverted in place and its rank becomes the degrees of freedom, which may be
  // fewer than K. Rank 0 gives a statistic of 0.
  p.hausmanDegrees = K > 0 ? SymPackedFactor(d.data(), K, kPackedInverse, nullptr, nullptr) : 0;
  p.hausman = p.hausmanDegrees > 0 ? SymPackedQuadForm(d.data(), diff.data(), K) : 0.0;
}

// Forms a sandwich from the rows the last fit effectively used: kind 1 within, 2 quasi-demeaned, 3
// differenced, 4 SUR and 5 between. It reads p.beta and p.inverse, so it must follow the matching
// fit.
void PanelRobustCovariance(PanelRegWork& p, std::int32_t kind) {
  const std::int32_t K = p.K, vars = p.vars;
  const bool iv = !p.instrumentAt.empty();
  const auto n = iv ? static_cast<std::int32_t>(p.instrumentAt.size()) : K;  // score columns
  const std::size_t length = static_cast<std::size_t>(p.range.last) + 1;
  // The transformed rows, one series by entry per variable.
  std::vector<double> store(static_cast<std::size_t>(vars) * length, 0.0);
  // Each pointer starts at entry 0 of its variable, so entry numbers index it directly. The store
  // starts at zero, so an entry that receives no row has zero score and adds nothing to the middle
  // matrix.
  std::vector<double*> columns(static_cast<std::size_t>(vars));
  for (std::int32_t j = 0; j < vars; ++j) columns[static_cast<std::size_t>(j)] = store.data() + static_cast<std::size_t>(j) * length;
  if (kind == 1) {
    WithinTransformedRows(p, columns.data());
  } else if (kind == 2) {
    QuasiDemeanedRows(p, columns.data());
  } else if (kind == 5) {
    SpreadGroupMeanRows(p, columns.data());
  } else {
    ObsRowSource source = p.rows;
    if (kind == 3) source.column = DifferencedColumn;
    std::vector<double> row(static_cast<std::size_t>(vars));
    for (std::int32_t e = p.range.first; e <= p.range.last; ++e)
      if (FetchObsRow(source, e, row.data()))
        for (std::int32_t j = 0; j < vars; ++j) columns[static_cast<std::size_t>(j)][e] = row[static_cast<std::size_t>(j)];
  }
  // Each entry's score: its (instrument) row times its residual, for the
  // SUR the residual weighted across the individuals of its period.
  std::vector<double> scoreStore(static_cast<std::size_t>(n) * length, 0.0);
  std::vector<const double*> scores(static_cast<std::size_t>(n));
  for (std::int32_t j = 0; j < n; ++j) scores[static_cast<std::size_t>(j)] = scoreStore.data() + static_cast<std::size_t>(j) * length;
  for (std::int32_t e = p.range.first; e <= p.range.last; ++e) {
    if (!PregressFitsUsable(p.range, e)) continue;
    double u = 0.0;
    // The SUR fit must have filled surWeighted before this. For the other kinds the residual is
    // recomputed from the transformed rows, so score and residual share one transformation.
    if (kind == 4) {
      u = p.surWeighted[static_cast<std::size_t>(e)];
    } else {
      u = columns[static_cast<std::size_t>(K)][e];
      for (std::int32_t j = 0; j < K; ++j) u -= p.beta[static_cast<std::size_t>(j)] * columns[static_cast<std::size_t>(j)][e];
    }
    for (std::int32_t j = 0; j < n; ++j) {
      const std::int32_t v = iv ? p.instrumentAt[static_cast<std::size_t>(j)] : j;
      scoreStore[static_cast<std::size_t>(j) * length + static_cast<std::size_t>(e)] = columns[static_cast<std::size_t>(v)][e] * u;
    }
  }

  CovWork middle;
  AllocCovWork(middle, n, n);
  const bool clustered = (p.w->lagWindow.methodFlags & covmethod::kClustered) != 0;
  // The window and the unit scores are declared outside the branch because middle keeps pointers
  // to both after it ends.
  LagWindowSpec unitSpec;
  std::vector<double> unitStore;
  if ((kind == 4 || kind == 5) && !clustered) {
    // The groups (between) or the periods (SUR) are the observations:
    // their scores, the sums of their entries', in order over 1..U.
    PANELGROUPING& dim = kind == 5 ? p.panel.Dimension(p.effects == 2 ? 2 : 1)
                                   : (p.panel.byIndividual ? p.panel.dim2 : p.panel.dim1);
    // Units are numbered from 1 by first appearance in the range: groups met in the order 2, 0, 2,
    // 1 become units 1, 2, 1, 3. Slot 0 of each unit series stays unused, matching entry
    // numbering.
    std::vector<std::int32_t> unitOf(static_cast<std::size_t>(dim.count), -1);
    std::int32_t U = 0;
    for (std::int32_t e = p.range.first; e <= p.range.last; ++e) {
      const std::int32_t g = PregressFitsUsable(p.range, e) ? dim.GroupOf(e) : -1;
      if (g >= 0 && unitOf[static_cast<std::size_t>(g)] < 0) unitOf[static_cast<std::size_t>(g)] = ++U;
    }
    const std::size_t unitLength = static_cast<std::size_t>(U) + 1;
    unitStore.assign(static_cast<std::size_t>(n) * unitLength, 0.0);
    for (std::int32_t e = p.range.first; e <= p.range.last; ++e) {
      const std::int32_t g = PregressFitsUsable(p.range, e) ? dim.GroupOf(e) : -1;
      if (g < 0) continue;
      const auto at = static_cast<std::size_t>(unitOf[static_cast<std::size_t>(g)]);
      for (std::int32_t j = 0; j < n; ++j) unitStore[static_cast<std::size_t>(j) * unitLength + at] += scores[static_cast<std::size_t>(j)][e];
    }
    for (std::int32_t j = 0; j < n; ++j) middle.columnData[j] = unitStore.data() + static_cast<std::size_t>(j) * unitLength;
    // The range counts units, not entries, and the lag window is set up again over it, so lags run
    // across groups or periods.
    EntryRange units;
    units.Init();
    units.first = 1;
    units.last = U;
    units.defaultsPending = 0;
    const PanelCovarianceRequest& c = p.covariance;
    SetupLagWindowSpec(unitSpec, c.lagGiven ? &c.lag : nullptr, c.windowType, c.userGiven ? &c.user : nullptr, nullptr,
                       nullptr, units);
    middle.spec = &unitSpec;
    CovBuildSymmetricMiddle(nullptr, middle, 0, units);
  } else {
    for (std::int32_t j = 0; j < n; ++j) middle.columnData[j] = scores[static_cast<std::size_t>(j)];
    // The scores of masked entries are skipped by the row reader, since the range itself still
    // spans them.
    InstallMaskSkip(middle.scores, p.range);
    middle.spec = &p.w->lagWindow;
    CovBuildSymmetricMiddle(nullptr, middle, 0, p.range);
  }

  std::vector<double> sandwich(PackedSize(K));
  if (!iv) {
    SymPackedSandwich(middle.S, p.inverse.data(), sandwich.data(), K);
  } else {
    // Two-stage least squares: (X'Pz X)^-1 X'Z (Z'Z)^-1 S (Z'Z)^-1 Z'X
    // (X'Pz X)^-1 over the same transformed rows.
    CovWork cov;
    AllocCovWork(cov, n, K);
    for (std::int32_t j = 0; j < n; ++j) cov.columnData[j] = columns[static_cast<std::size_t>(p.instrumentAt[static_cast<std::size_t>(j)])];
    InstallMaskSkip(cov.scores, p.range);
    AccumulateXX(cov.weight, nullptr, cov.scores, n, cov.row, p.range, 0);
    // The weight is overwritten by its inverse, the (Z'Z)^-1 on both sides of S, before the
    // sandwich is finished.
    SymPackedFactor(cov.weight, n, kPackedInverse, nullptr, nullptr);
    ObsRowSource x = StandardRowSource(const_cast<const double* const*>(columns.data()), K);
    InstallMaskSkip(x, p.range);
    std::vector<double> xRow(static_cast<std::size_t>(K) + 1);
    AccumulateSystemXy(cov.G, cov.scores, n, cov.row, x, K, xRow.data(), p.range);
    std::copy(middle.S, middle.S + PackedSize(n), cov.S);
    cov.bread = p.inverse.data();
    CovFinishSandwich(cov, sandwich.data());
  }
  // The random-effects bread is (X' Omega^-1 X)^-1, Omega with the error
  // variance in it, where the quasi-demeaned rows are that variance's
  // square root times the standardised ones.
  const double scale = kind == 2 ? 1.0 / (p.panel.vRandom * p.panel.vRandom) : 1.0;
  // Each score holds a row times a residual, so it carries the error variance once and the middle
  // matrix its square: a variance of 4 gives a scale of 1/16. The other kinds need no rescaling.
  for (std::size_t i = 0; i < sandwich.size(); ++i) p.w->covariance[i] = sandwich[i] * scale;
}
