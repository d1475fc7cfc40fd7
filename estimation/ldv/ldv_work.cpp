#include "estimation/ldv/ldv_work.h"

#include <algorithm>
#include <cmath>

#include "estimation/covariance/cov_work.h"
#include "estimation/optimization/optimizer.h"
#include "estimation/output/reg_work.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/matrix/sym_packed_products.h"

void PrepareLdvWork(LdvWork& w) {
  w.row.assign(static_cast<std::size_t>(std::max(w.n, 1)), 0.0);
  if (w.keepScores) w.scores.assign(static_cast<std::size_t>(w.Rows()) * static_cast<std::size_t>(w.n), 0.0);
}

namespace {

void ClearDerivatives(LdvWork& w) {
  std::fill(w.state.gradient, w.state.gradient + w.n, 0.0);
  std::fill(w.state.invHessian, w.state.invHessian + PackedSize(w.n), 0.0);
}

double Dot(const double* a, const double* b, std::int32_t k) {
  double s = 0.0;
  for (std::int32_t j = 0; j < k; ++j) s += a[j] * b[j];
  return s;
}

}  // namespace

double ObservationLoglik(const double* parameters, LdvWork& w, bool withDerivatives) {
  if (withDerivatives) ClearDerivatives(w);
  const std::int32_t rows = w.Rows();
  double sum = 0.0;
  double out[8];
  for (std::int32_t r = 0; r < rows; ++r) {
    w.current = r;
    const double index = Dot(w.Regressors(r), parameters, w.k);
    if (w.adjust) w.adjust(index, r, parameters, w);
    w.weight = w.WeightOf(r);
    const double y = w.y[static_cast<std::size_t>(r)];
    const double v = w.value(index, y, w);
    if (!std::isfinite(v)) return NAValue;
    sum += v;
    if (withDerivatives) {
      w.derivatives(index, y, w, out);
      w.generalized[w.entries[static_cast<std::size_t>(r)]] = out[0];
    }
  }
  return std::isfinite(sum) ? -sum : NAValue;
}

double ObservationLoglikValue(const double* parameters, void* work) {
  auto& w = *static_cast<LdvWork*>(work);
  return w.loop(parameters, w, false);
}

void EvaluateObservationResiduals(double* out, const double* parameters, LdvWork& w) {
  for (std::int32_t r = 0; r < w.Rows(); ++r) {
    w.current = r;
    const double index = Dot(w.Regressors(r), parameters, w.k);
    if (w.adjust) w.adjust(index, r, parameters, w);
    w.weight = w.WeightOf(r);
    out[w.entries[static_cast<std::size_t>(r)]] = w.residual(index, w.y[static_cast<std::size_t>(r)], w);
  }
}

void AccumulateIndexTerms(LdvWork& w, double s, double h) {
  const double* xr = w.Regressors(w.current);
  double* g = w.state.gradient;
  const double ws = w.weight * s;
  for (std::int32_t j = 0; j < w.k; ++j) g[j] -= ws * xr[j];
  // The leading k x k block of the packed n x n curvature is its first
  // k(k+1)/2 elements.
  SymPackedAddScaledOuter(w.state.invHessian, xr, w.weight * h, w.k);
  if (w.keepScores) {
    double* score = w.ScoreRow(w.current);
    for (std::int32_t j = 0; j < w.k; ++j) score[j] = s * xr[j];
  }
}

void AccumulateScoreRow(LdvWork& w, const double* row, double weight) {
  double* g = w.state.gradient;
  for (std::int32_t j = 0; j < w.n; ++j) g[j] -= weight * row[j];
  SymPackedAddScaledOuter(w.state.invHessian, row, weight, w.n);
  if (w.keepScores) std::copy(row, row + w.n, w.ScoreRow(w.current));
}

LdvEstimate RunLdvNewton(LdvWork& w, const double* start, const LdvIterationSettings& settings) {
  OptimizerState& s = w.state;
  const std::int32_t n = w.n;
  InitOptimizerState(&s, n);
  AllocOptimizerState(&s, n, 0);
  s.method = kMethodNewtonRaphson;
  s.iterations = settings.iterations;
  s.subiterations = settings.subiterations;
  s.trace = settings.trace;
  if (!IsNA(settings.cvCrit)) s.cvCrit = settings.cvCrit;
  s.objective = ObservationLoglikValue;
  std::copy(start, start + n, s.x);

  LdvEstimate result;
  const std::int32_t iterations = std::max(settings.iterations, 1);
  std::int32_t fullestRank = 0;
  // Set once steps on the outer product of the scores have met the
  // criterion: the search goes on with the exact Hessian.
  bool exactCurvature = false;
  for (std::int32_t it = 1; it <= iterations; ++it) {
    s.iteration = it;
    double f = w.loop(s.x, w, true);
    result.functionValue = f;
    if (IsNA(f)) {
      result.covariance = false;
      break;
    }
    if (exactCurvature) w.hessian(s.x, w, s.invHessian);
    const std::int32_t rank = SymPackedFactor(s.invHessian, n, kPackedInverse, nullptr, nullptr);
    fullestRank = std::max(fullestRank, rank);
    result.covariance = true;
    if (settings.iterations < 1) break;
    const double oldF = f;
    GradientIteration(&f, ObservationLoglikValue, &s, &w);
    s.iterationsDone = it;
    if (s.trace) PrintIterationTrace(&s, oldF, f);
    // Steps that stop because the curvature has vanished along a direction
    // it had before (perfectly separated data: the likelihood keeps rising
    // towards infinite coefficients) have found no maximum.
    if (s.status == 1 && rank < fullestRank) s.status = 0;
    // Steps on the outer product converge only linearly: when they meet
    // the criterion the estimates are still some digits short of the
    // optimum. Newton steps on the exact Hessian close the gap in one or
    // two more iterations, and their own step decides convergence.
    if (s.status == 1 && w.hessian && !exactCurvature) {
      exactCurvature = true;
      s.status = 0;
      continue;
    }
    if (s.status != 0) break;
  }
  if (settings.iterations < 1 || !result.covariance) return result;
  // The last pass above ran at the iterate before its step; the value, the
  // curvature (so the covariance), the generalized residuals and the scores
  // are reported at the final coefficients.
  const double f = w.loop(s.x, w, true);
  result.functionValue = f;
  result.covariance = !IsNA(f);
  if (result.covariance) SymPackedFactor(s.invHessian, n, kPackedInverse, nullptr, nullptr);
  return result;
}

namespace {

// The kept score rows read by entry; clustered sums take them weighted,
// the other middle matrices count each row with its weight themselves.
struct ScoreSource {
  LdvWork* work;
  std::vector<std::int32_t> rowOfEntry;  // from range.first, -1 for none
  std::int32_t first;
  bool weighted;
};

int ScoreSkip(std::int32_t entry, const void* data) {
  const auto* src = static_cast<const ScoreSource*>(data);
  const std::int64_t i = static_cast<std::int64_t>(entry) - src->first;
  return i < 0 || i >= static_cast<std::int64_t>(src->rowOfEntry.size()) ||
         src->rowOfEntry[static_cast<std::size_t>(i)] < 0;
}

double ScoreColumn(std::int32_t entry, std::int32_t column, const void* data, const void*) {
  const auto* src = static_cast<const ScoreSource*>(data);
  const std::int32_t r = src->rowOfEntry[static_cast<std::size_t>(entry - src->first)];
  const double score = src->work->ScoreRow(r)[column];
  return src->weighted ? src->work->WeightOf(r) * score : score;
}

}  // namespace

void LdvRobustCovariance(LdvWork& w, LagWindowSpec& spec, const EntryRange& range, double* covariance) {
  const std::int32_t n = w.n;
  std::vector<double> bread(covariance, covariance + PackedSize(n));
  if (w.hessian) {
    w.hessian(w.state.x, w, bread.data());
    SymPackedFactor(bread.data(), n, kPackedInverse, nullptr, nullptr);
  }
  const bool clustered = (spec.methodFlags & covmethod::kClustered) != 0;
  ScoreSource src{&w, {}, range.first, clustered};
  const std::size_t span = static_cast<std::size_t>(range.last - range.first) + 1;
  src.rowOfEntry.assign(span, -1);
  for (std::int32_t r = 0; r < w.Rows(); ++r)
    src.rowOfEntry[static_cast<std::size_t>(w.entries[static_cast<std::size_t>(r)] - range.first)] = r;
  CovWork cov;
  AllocCovWork(cov, n, n);
  cov.scores.columnCount = n;
  cov.scores.columnData = &src;
  cov.scores.column = ScoreColumn;
  cov.scores.skipTest = ScoreSkip;
  cov.scores.skipData = &src;
  cov.spec = &spec;
  cov.bread = bread.data();
  // The scores are read by entry; the engine weights each row by the
  // weight series, here the rows' weights by entry.
  EntryRange plain = range;
  plain.weights = nullptr;
  plain.spread = nullptr;
  plain.indexMap = nullptr;
  std::vector<double> weightOfEntry;
  if (!w.weights.empty() && !clustered) {
    weightOfEntry.assign(span, 0.0);
    for (std::int32_t r = 0; r < w.Rows(); ++r)
      weightOfEntry[static_cast<std::size_t>(w.entries[static_cast<std::size_t>(r)] - range.first)] = w.WeightOf(r);
    plain.weights = weightOfEntry.data() - range.first;
  }
  CovRobustSandwich(plain, cov, covariance, nullptr);
}
