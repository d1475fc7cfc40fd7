/*
 * Turns a stacked system of equations into the arrays its estimators solve, and sets up the work
 * areas they share. The terms of all equations lie end to end in termIndex and position, so the
 * routines that walk them keep a running offset that grows by each equation's termCount.
 * AllocSystemWork needs q and m set first and leaves the data pointers null;
 * SystemInstallRowSource then builds the row sources that SystemGaussNewtonSums reads.
 * AllocSystemCovWork must likewise come before BuildSystemInstrumentBlocks, which takes the
 * pattern and the storage for G from the CovWork.
 */
#include "estimation/systems/system_work.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/matrix/sym_packed_products.h"
#include "numerics/special/log_two_pi.h"

namespace {

// At least one element is allocated, so a count of zero still gives storage that can be cleared.
double* TempDoubles(std::int64_t count) {
  const auto n = static_cast<std::size_t>(std::max<std::int64_t>(count, 1));
  auto* p = static_cast<double*>(MemAllocTemp(n, sizeof(double)));
  std::memset(p, 0, n * sizeof(double));
  return p;
}

void SetIdentity(double* packed, std::int32_t n) {
  std::fill(packed, packed + PackedSize(n), 0.0);
  for (std::int32_t i = 0; i < n; ++i) packed[PackedRow(i) + i] = 1.0;
}

}  // namespace

// Works from the cross products of the distinct terms alone, without reading observations.
// Coefficients shared between equations need no special case: terms with the same position add
// into the same element of A and c.
void BuildSystemCrossProducts(const SystemRecord& system, double* A, double* c) {
  std::fill(A, A + PackedSize(system.K), 0.0);
  std::fill(c, c + system.K, 0.0);
  const double* M = system.termCrossProducts;
  std::int32_t firstI = 0;
  for (std::int32_t i = 0; i < system.q; ++i) {
    const SystemEquationRecord& ei = system.equations[i];
    std::int32_t firstJ = 0;
    for (std::int32_t j = 0; j < system.q; ++j) {
      const SystemEquationRecord& ej = system.equations[j];
      const double s = system.sigmaInverse[PackedIndex(i, j)];
      for (std::int32_t a = 0; a < ei.termCount; ++a) {
        const std::int32_t pa = system.position[firstI + a], ta = system.termIndex[firstI + a];
        for (std::int32_t b = 0; b < ej.termCount; ++b) {
          const std::int32_t pb = system.position[firstJ + b];
          // Both orders of every pair of terms are visited, so the half with pa > pb is skipped;
          // otherwise off-diagonal elements would count twice. Equal positions must pass in both
          // orders: if two equations share position 0, A(0,0) collects four products, for (i,j) =
          // (0,0), (0,1), (1,0) and (1,1).
          if (pa <= pb) A[PackedIndex(pa, pb)] += s * M[PackedIndex(ta, system.termIndex[firstJ + b])];
        }
        c[pa] += s * M[PackedIndex(ta, ej.dependentTerm)];
      }
      firstJ += ej.termCount;
    }
    firstI += ei.termCount;
  }
}

// Besides counting, this stores the dimensions and the pattern in w, which SelectedSystemMoments
// reads later. The pattern pointer is kept, not copied, so the array must outlive w.
std::int32_t CountSystemFreeCoefficients(CovWork& w, std::int32_t m, std::int32_t q, const double* pattern) {
  w.instruments = m;
  w.equations = q;
  w.pattern = pattern;
  if (!pattern) return m * q;
  std::int32_t count = 0;
  for (std::int64_t k = 0; k < static_cast<std::int64_t>(m) * q; ++k)
    if (pattern[k] != 0.0) ++count;
  return count;
}

// The test matches the one in CountSystemFreeCoefficients, so the list length equals the moment
// count that AllocSystemCovWork used for its sizes.
std::vector<SystemMoment> SelectedSystemMoments(const CovWork& w) {
  std::vector<SystemMoment> list;
  for (std::int32_t i = 0; i < w.equations; ++i)
    for (std::int32_t r = 0; r < w.instruments; ++r)
      if (!w.pattern || w.pattern[static_cast<std::size_t>(i) * w.instruments + r] != 0.0) list.push_back({i, r});
  return list;
}

// Row k of G belongs to the k-th selected moment, and G is stored by columns with M rows. A moment
// has entries only at the positions of its own equation's terms; the rest of its row stays zero.
void BuildSystemInstrumentBlocks(const SystemRecord& system, CovWork& w) {
  const auto moments = SelectedSystemMoments(w);
  const auto M = static_cast<std::int32_t>(moments.size());
  std::fill(w.G, w.G + static_cast<std::size_t>(M) * system.K, 0.0);
  std::vector<std::int32_t> first(static_cast<std::size_t>(system.q) + 1, 0);
  for (std::int32_t i = 0; i < system.q; ++i) first[i + 1] = first[i] + system.equations[i].termCount;
  const std::int32_t m = system.m;
  for (std::int32_t k = 0; k < M; ++k) {
    const auto [i, r] = moments[static_cast<std::size_t>(k)];
    const SystemEquationRecord& e = system.equations[i];
    for (std::int32_t a = 0; a < e.termCount; ++a) {
      const std::int32_t t = system.termIndex[first[i] + a];
      // Adding rather than assigning keeps both contributions when two terms of one equation share
      // a coefficient.
      w.G[static_cast<std::size_t>(system.position[first[i] + a]) * M + k] +=
          system.instrumentCross[static_cast<std::size_t>(t) * m + r];
    }
    if (w.momentTargets) w.momentTargets[k] = system.instrumentCross[static_cast<std::size_t>(e.dependentTerm) * m + r];
  }
}

void ComputeSystemResiduals(SystemRecord& system, const EntryRange& range) {
  std::int32_t first = 0;
  for (std::int32_t i = 0; i < system.q; ++i) {
    SystemEquationRecord& e = system.equations[i];
    // The extra element keeps the buffer non-empty for an equation without terms.
    std::vector<const double*> pointers(static_cast<std::size_t>(e.termCount) + 1);
    for (std::int32_t a = 0; a < e.termCount; ++a) {
      e.coefficients[a] = system.coefficients[system.position[first + a]];
      pointers[static_cast<std::size_t>(a)] = system.termData[system.termIndex[first + a]];
    }
    ObsRowSource source = StandardRowSource(pointers.data(), e.termCount);
    std::vector<double> row(static_cast<std::size_t>(e.termCount) + 1);
    for (std::int32_t t = range.first; t <= range.last; ++t) {
      // Data are read at the mapped index d, while the mask and the residuals go by entry t.
      const std::int32_t d = range.indexMap ? range.indexMap[t] : t;
      if ((range.mask && range.Flag(t) == 0) || !FetchObsRow(source, d, row.data())) {
        e.residuals[t] = NAValue;
        continue;
      }
      double fit = 0.0;
      for (std::int32_t a = 0; a < e.termCount; ++a) fit += e.coefficients[a] * row[static_cast<std::size_t>(a)];
      e.residuals[t] = e.dependentData[d] - fit;
    }
    first += e.termCount;
  }
}

// The buffers back the returned view's pointers, so they must stay alive and unresized while it is
// used. Without an index map they are left untouched.
EntryRange SystemEntryView(const EntryRange& range, std::vector<double>& weights, std::vector<double>& spread) {
  EntryRange view = range;
  if (!range.indexMap) return view;
  view.indexMap = nullptr;
  const auto length = static_cast<std::size_t>(static_cast<std::int64_t>(range.last) - range.first + 1);
  auto carry = [&](const double* byData, std::vector<double>& buffer) -> const double* {
    if (!byData) return nullptr;
    buffer.assign(length, 0.0);
    // Masked entries keep weight zero, and their index map element is not read.
    for (std::int32_t t = range.first; t <= range.last; ++t)
      if (!range.mask || range.Flag(t) != 0) buffer[static_cast<std::size_t>(t - range.first)] = byData[range.indexMap[t]];
    // The pointer is shifted so that callers index by entry: with first = 5, entry 7 reads
    // buffer[2].
    return buffer.data() - range.first;
  };
  view.weights = carry(range.weights, weights);
  view.spread = carry(range.spread, spread);
  return view;
}

void AllocSystemWork(SystemWork& s) {
  const std::int32_t q = s.q, m = s.m;
  s.sigma = TempDoubles(PackedSize(q));
  s.second = TempDoubles(PackedSize(q));
  SetIdentity(s.sigma, q);
  SetIdentity(s.second, q);
  s.givenSigma = nullptr;
  s.full = TempDoubles(static_cast<std::int64_t>(q) * q);
  s.residualData = static_cast<const double**>(MemAllocTemp(static_cast<std::size_t>(std::max(q, 1)), sizeof(double*)));
  s.ints = static_cast<std::int32_t*>(MemAllocTemp(static_cast<std::size_t>(std::max(q, 1)), sizeof(std::int32_t)));
  s.residualRow = TempDoubles(q);
  s.qVector = TempDoubles(q);
  s.momentData = static_cast<const double**>(MemAllocTemp(static_cast<std::size_t>(std::max(m, 1)), sizeof(double*)));
  s.momentRow = TempDoubles(static_cast<std::int64_t>(m) * q);
  s.mqVector = TempDoubles(static_cast<std::int64_t>(m) * q);
  for (std::int32_t i = 0; i < q; ++i) s.residualData[i] = nullptr;
  for (std::int32_t r = 0; r < m; ++r) s.momentData[r] = nullptr;
  s.factored = 0;
  s.rows = 0;
}

void SystemInstallRowSource(SystemWork& s, const EntryRange* range) {
  s.residualRows = StandardRowSource(s.residualData, s.q);
  s.momentRows = StandardRowSource(s.momentData, s.m);
  if (range) {
    InstallMaskSkip(s.residualRows, *range);
    InstallMaskSkip(s.momentRows, *range);
  }
}

void AllocSystemCovWork(SystemWork& s, CovWork& w, std::int32_t K, const double* pattern) {
  // The descriptor is saved and put back, so the caller's choice survives whatever AllocCovWork
  // does to w.
  LagWindowSpec* spec = w.spec;
  // A scratch CovWork takes the count's side effects, because M is needed before w is allocated; w
  // gets its own dimensions and pattern afterwards.
  CovWork sizing;
  const std::int32_t M = CountSystemFreeCoefficients(sizing, s.m, s.q, pattern);
  AllocCovWork(w, M, K);
  w.spec = spec;
  w.instruments = s.m;
  w.equations = s.q;
  w.pattern = pattern;
  w.system = &s;
  w.momentTargets = TempDoubles(M);
}

// Evaluates -N/2 (q log 2pi + trace + log det). With q = 1, N = 10, sigma = 1 and no given matrix,
// trace is 1 and log det 0, which gives about -9.19 - 5 = -14.19.
double SystemLogLikelihood(const SystemWork& s) {
  const std::int32_t q = s.q;
  const double N = static_cast<double>(s.rows);
  std::vector<double> copy(static_cast<std::size_t>(PackedSize(q)) + 1);
  // Without a given matrix the trace term is that of Sigma^-1 Sigma, which is exactly q, so no
  // inverse is needed.
  double trace = static_cast<double>(q), logdet = 0.0;
  if (!s.givenSigma) {
    if (q == 1) {
      if (!(s.sigma[0] > 0.0)) return NAValue;
      logdet = std::log(s.sigma[0]);
    } else {
      // The factorisation works in place, so it gets a copy and Sigma stays intact.
      std::copy(s.sigma, s.sigma + PackedSize(q), copy.begin());
      if (SymPackedFactor(copy.data(), q, kPackedFactor, &logdet, nullptr) < q) return NAValue;
    }
  } else if (q == 1) {
    if (s.givenSigma[0] == 0.0) return NAValue;
    trace = s.sigma[0] / s.givenSigma[0];
    logdet = std::log(s.givenSigma[0]);
  } else {
    std::copy(s.givenSigma, s.givenSigma + PackedSize(q), copy.begin());
    // One call gives both the inverse, for the trace with Sigma, and the log determinant. A rank
    // below q means the matrix is singular.
    if (SymPackedFactor(copy.data(), q, kPackedInverse, &logdet, nullptr) < q) return NAValue;
    trace = SymPackedInnerProduct(copy.data(), s.sigma, q);
  }
  return -kHalfLogTwoPi * q * N - 0.5 * N * (trace + logdet);
}

// The weighting matrix is s.second, the identity after AllocSystemWork until something else is
// stored there. s.residualRow serves as scratch even though s is const, so two calls must not
// share a SystemWork at the same time.
void SystemGaussNewtonSums(const SystemWork& s, const ObsRowSource& derivatives, std::int32_t K,
                           const EntryRange& range, double* A, double* c) {
  const std::int32_t q = s.q;
  std::fill(A, A + PackedSize(K), 0.0);
  std::fill(c, c + K, 0.0);
  std::vector<double> d(static_cast<std::size_t>(K) * q + 1), v(static_cast<std::size_t>(K) * q + 1);
  for (std::int32_t t = range.first; t <= range.last; ++t) {
    if (range.mask && range.Flag(t) == 0) continue;
    // An entry counts only if both rows exist, so A and c sum over the same entries.
    if (!FetchObsRow(s.residualRows, t, s.residualRow) || !FetchObsRow(derivatives, t, d.data())) continue;
    for (std::int32_t i = 0; i < K; ++i)
      SymPackedTimesVector(s.second, d.data() + static_cast<std::size_t>(i) * q, v.data() + static_cast<std::size_t>(i) * q, q);
    for (std::int32_t i = 0; i < K; ++i) {
      const double* vi = v.data() + static_cast<std::size_t>(i) * q;
      double cu = 0.0;
      for (std::int32_t k = 0; k < q; ++k) cu += vi[k] * s.residualRow[k];
      c[i] += cu;
      // The weighting matrix is symmetric, so v_i.d_j equals v_j.d_i and the lower triangle is
      // enough.
      for (std::int32_t j = 0; j <= i; ++j) {
        const double* dj = d.data() + static_cast<std::size_t>(j) * q;
        double sum = 0.0;
        for (std::int32_t k = 0; k < q; ++k) sum += vi[k] * dj[k];
        A[PackedRow(i) + j] += sum;
      }
    }
  }
}
