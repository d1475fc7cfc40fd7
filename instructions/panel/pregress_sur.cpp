// PREGRESS(METHOD=SUR): every individual an equation with the same
// coefficients, the errors correlated across individuals in a period;
// least squares, then feasible generalised least squares iterated.
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/optimization/nlpar_settings.h"
#include "estimation/output/publish.h"
#include "instructions/panel/pregress_work.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/matrix/sym_packed_products.h"
#include "numerics/special/log_two_pi.h"

namespace {

std::size_t PregressSurPackedSize(std::int32_t n) { return static_cast<std::size_t>(n) * static_cast<std::size_t>(n + 1) / 2; }
// Place of an element in row-packed lower triangular storage. Swapping the indices lets callers
// ask for either half: (1, 2) becomes (2, 1), which is 2*3/2 + 1 = 4.
inline std::size_t PregressSurPacked(std::int32_t r, std::int32_t c) {
  if (c > r) std::swap(r, c);
  return static_cast<std::size_t>(r) * static_cast<std::size_t>(r + 1) / 2 + static_cast<std::size_t>(c);
}

}  // namespace

// Works by counting the usable entries of each period: only a period seen once for each individual
// in the range survives. With 3 individuals, one missing value in period 5 leaves a count of 2,
// and all three entries of period 5 are masked. CrossIndividualSUR needs this, since it assumes
// full periods.
std::int32_t MakeBalancedMask(PanelWork& w, EntryRange& range) {
  PANELGROUPING& individuals = w.byIndividual ? w.dim1 : w.dim2;
  PANELGROUPING& periods = w.byIndividual ? w.dim2 : w.dim1;
  // The window of periods runs from that of the first entry to that of the last. A range from
  // period 3 of the first individual to period 8 of the last drops earlier and later periods for
  // everyone.
  const std::int32_t first = periods.GroupOf(range.first), last = periods.GroupOf(range.last);
  const std::int32_t i0 = individuals.GroupOf(range.first), i1 = individuals.GroupOf(range.last);
  // A period position any individual misses is dropped from all.
  std::vector<char> complete(static_cast<std::size_t>(periods.count), 1);
  std::vector<std::int32_t> seen(static_cast<std::size_t>(periods.count), 0);
  for (std::int32_t e = range.first; e <= range.last; ++e) {
    const std::int32_t t = periods.GroupOf(e);
    if (t < first || t > last || (range.mask && range.Flag(e) == 0)) continue;
    ++seen[static_cast<std::size_t>(t)];
  }
  for (std::int32_t t = 0; t < periods.count; ++t)
    complete[static_cast<std::size_t>(t)] = t >= first && t <= last && seen[static_cast<std::size_t>(t)] == i1 - i0 + 1;
  for (std::int32_t e = range.first; e <= range.last; ++e) {
    if (complete[static_cast<std::size_t>(periods.GroupOf(e))]) continue;
    if (!range.mask) range.CreateMask();
    range.Flag(e) = 0;
  }
  return range.Check();
}

// Each pass solves for the coefficients with the current Sigma, then makes a new Sigma from the
// residuals. Coefficients, inverse, rank, residuals and sums go back through p. The mask must be
// balanced beforehand: entryAt starts at 0, and a gap would send a residual to entry 0.
void CrossIndividualSUR(PanelRegWork& p, std::int32_t iterations, double convergence) {
  PanelWork& w = p.panel;
  const EntryRange& range = p.range;
  PANELGROUPING& individuals = w.byIndividual ? w.dim1 : w.dim2;
  PANELGROUPING& periods = w.byIndividual ? w.dim2 : w.dim1;
  const std::int32_t i0 = individuals.GroupOf(range.first);
  const std::int32_t I = individuals.GroupOf(range.last) - i0 + 1;
  const std::int32_t K = p.K, V = K + 1;
  // The rows aligned by period: period t holds I rows of K + 1 values.
  std::vector<std::int32_t> periodOf(static_cast<std::size_t>(periods.count), -1);
  std::int32_t T = 0;
  for (std::int32_t e = range.first; e <= range.last; ++e) {
    if (range.mask && range.Flag(e) == 0) continue;
    std::int32_t& slot = periodOf[static_cast<std::size_t>(periods.GroupOf(e))];
    // Used periods are numbered without gaps, in order of first appearance: if periods 1, 2 and 4
    // remain they become 0, 1 and 2.
    if (slot < 0) slot = T++;
  }
  std::vector<double> data(static_cast<std::size_t>(T) * static_cast<std::size_t>(I) * static_cast<std::size_t>(V));
  std::vector<std::int32_t> entryAt(static_cast<std::size_t>(T) * static_cast<std::size_t>(I), 0);
  std::vector<double> row(static_cast<std::size_t>(V));
  for (std::int32_t e = range.first; e <= range.last; ++e) {
    // A row is the K regressors followed by the dependent. The buffer of K + 1 values suffices
    // because METHOD=SUR never has instruments appended.
    if (!FetchObsRow(p.rows, e, row.data())) continue;
    const std::size_t at = static_cast<std::size_t>(periodOf[static_cast<std::size_t>(periods.GroupOf(e))]) * I +
                           static_cast<std::size_t>(individuals.GroupOf(e) - i0);
    entryAt[at] = e;
    for (std::int32_t j = 0; j < V; ++j) data[at * V + static_cast<std::size_t>(j)] = row[static_cast<std::size_t>(j)];
  }
  const auto value = [&](std::int32_t t, std::int32_t i, std::int32_t j) {
    return data[(static_cast<std::size_t>(t) * I + static_cast<std::size_t>(i)) * V + static_cast<std::size_t>(j)];
  };

  std::vector<double> sigma(PregressSurPackedSize(I), 0.0), inverse(PregressSurPackedSize(I)), A(PregressSurPackedSize(K)), b(static_cast<std::size_t>(K)),
      previous(static_cast<std::size_t>(K), 0.0), wx(static_cast<std::size_t>(I) * static_cast<std::size_t>(V));
  // An identity Sigma makes pass 0 plain pooled least squares.
  for (std::int32_t i = 0; i < I; ++i) sigma[PregressSurPacked(i, i)] = 1.0;
  p.beta.assign(static_cast<std::size_t>(K), 0.0);
  const char* name = "Cross Individual SUR";
  // Pass 0 is the least squares start, so the loop makes iterations + 1 passes unless it converges
  // sooner.
  for (std::int32_t pass = 0; pass <= iterations; ++pass) {
    inverse = sigma;
    // Sigma is a sum of T outer products and has rank T at most, so more individuals than periods,
    // such as 10 over 6, ends here on pass 1.
    if (SymPackedFactor(inverse.data(), I, kPackedInverse, nullptr, nullptr) < I) RaiseError(1412, name);
    std::fill(A.begin(), A.end(), 0.0);
    std::fill(b.begin(), b.end(), 0.0);
    // Per period: X_t' S^-1 X_t and X_t' S^-1 y_t.
    for (std::int32_t t = 0; t < T; ++t) {
      for (std::int32_t i = 0; i < I; ++i)
        for (std::int32_t j = 0; j < V; ++j) {
          double s = 0.0;
          for (std::int32_t m = 0; m < I; ++m) s += inverse[PregressSurPacked(i, m)] * value(t, m, j);
          // Column K of wx holds the weighted dependent, so the same products serve both the
          // matrix A and the vector b.
          wx[static_cast<std::size_t>(i) * V + static_cast<std::size_t>(j)] = s;
        }
      for (std::int32_t a = 0; a < K; ++a) {
        // A is symmetric, so only its lower triangle is accumulated.
        for (std::int32_t c = 0; c <= a; ++c) {
          double s = 0.0;
          for (std::int32_t i = 0; i < I; ++i) s += value(t, i, a) * wx[static_cast<std::size_t>(i) * V + static_cast<std::size_t>(c)];
          A[PregressSurPacked(a, c)] += s;
        }
        double s = 0.0;
        for (std::int32_t i = 0; i < I; ++i) s += value(t, i, a) * wx[static_cast<std::size_t>(i) * V + static_cast<std::size_t>(K)];
        b[static_cast<std::size_t>(a)] += s;
      }
    }
    p.inverse = A;
    p.rank = SymPackedFactor(p.inverse.data(), K, kPackedInverse, nullptr, p.reference.data());
    if (p.rank < K) RaiseError(1413, name);
    previous = p.beta;
    SymPackedTimesVector(p.inverse.data(), b.data(), p.beta.data(), K);
    // Sigma from the residuals.
    std::fill(sigma.begin(), sigma.end(), 0.0);
    std::vector<double> e(static_cast<std::size_t>(I));
    for (std::int32_t t = 0; t < T; ++t) {
      for (std::int32_t i = 0; i < I; ++i) {
        double r = value(t, i, K);
        for (std::int32_t j = 0; j < K; ++j) r -= p.beta[static_cast<std::size_t>(j)] * value(t, i, j);
        e[static_cast<std::size_t>(i)] = r;
        // Rewritten on each pass, so on leaving the loop the residuals belong to the final
        // coefficients.
        p.Residuals()[entryAt[static_cast<std::size_t>(t) * I + static_cast<std::size_t>(i)]] = r;
      }
      SymPackedAddOuter(sigma.data(), e.data(), I);
    }
    // Divided by T with no correction for degrees of freedom, which the likelihood below relies
    // on.
    for (double& s : sigma) s /= T;
    // Pass 1 moves from least squares to the weighted fit, so the first meaningful comparison is
    // between passes 1 and 2.
    if (pass >= 2) {
      double change = 0.0;
      for (std::int32_t j = 0; j < K; ++j) {
        const double bj = p.beta[static_cast<std::size_t>(j)], d = std::fabs(bj - previous[static_cast<std::size_t>(j)]);
        // Absolute change for coefficients below 1 in size and relative change above: 200 moving
        // by 0.02 counts as 0.0001. This avoids dividing by a value near zero.
        change = std::max(change, std::fabs(bj) < 1.0 ? d : d / std::fabs(bj));
      }
      if (change < convergence) break;
    }
  }
  // The scores of the robust covariance weight each period's residuals by
  // the inverse covariance that gave the coefficients.
  p.surWeighted.assign(static_cast<std::size_t>(range.last) + 1, 0.0);
  for (std::int32_t t = 0; t < T; ++t)
    for (std::int32_t i = 0; i < I; ++i) {
      double v = 0.0;
      // The loop renews sigma after solving but leaves inverse alone, so inverse still belongs to
      // the final coefficients.
      for (std::int32_t m = 0; m < I; ++m)
        v += inverse[PregressSurPacked(i, m)] * p.Residuals()[entryAt[static_cast<std::size_t>(t) * I + static_cast<std::size_t>(m)]];
      p.surWeighted[static_cast<std::size_t>(entryAt[static_cast<std::size_t>(t) * I + static_cast<std::size_t>(i)])] = v;
    }
  // Factored in a copy because sigma itself is published afterwards.
  std::vector<double> factor = sigma;
  double logdet = 0.0;
  const std::int32_t rank = SymPackedFactor(factor.data(), I, kPackedFactor, &logdet, nullptr);
  const bool singular = rank < I || (I == 1 && !(sigma[0] > 0.0));
  if (I == 1 && !singular) logdet = std::log(sigma[0]);
  // Since Sigma is the mean outer product of these same residuals, the quadratic form sums to
  // exactly T * I, hence the added I. With T = 20 and I = 3 it contributes -30. A singular Sigma
  // has no finite log determinant, so NA is given.
  p.w->logLikelihood = singular ? NAValue : -T * I * kHalfLogTwoPi - 0.5 * T * (logdet + I);
  PublishReservedSymmetric("%SIGMA", sigma.data(), I);
  PublishReservedReal("%LOGDET", singular ? NAValue : logdet);
  p.diffuse = 0;
  // Plain unweighted sum of squares over the usable entries.
  p.rss = 0.0;
  for (std::int32_t e2 = range.first; e2 <= range.last; ++e2)
    if (!range.mask || range.Flag(e2)) p.rss += p.Residuals()[e2] * p.Residuals()[e2];
  // The caller counts I(I + 1)/2 covariance parameters from this: 4 equations add 10.
  p.equations = I;
}
