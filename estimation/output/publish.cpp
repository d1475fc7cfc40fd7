#include "estimation/output/publish.h"

#include <cmath>
#include <cstddef>

#include "core/text/na_value.h"
#include "estimation/output/last_regression.h"
#include "estimation/output/reg_work.h"
#include "estimation/output/regout.h"
#include "language/values/matrix_value.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"

namespace {

void PublishReal(const char* name, double value) { SetReservedScalar(name, &value); }
void PublishInteger(const char* name, std::int32_t value) { SetReservedScalar(name, &value); }

MATRIX* ReservedArray(const char* name) {
  SymbolEntry entry{};
  if (!LookupSymbol(name, &entry, symbolscope::kGlobal) || !entry.object) return nullptr;
  return static_cast<MATRIX*>(entry.object);
}

void PublishVector(const char* name, const double* values, std::int32_t n) {
  MATRIX* m = ReservedArray(name);
  if (!m) return;
  auto* data = static_cast<double*>(m->Dimension(n, 1));
  for (std::int32_t i = 0; i < n; ++i) data[i] = values[i];
}

// A symmetric reserved array from the leading n x n block of a packed matrix.
void PublishSymmetric(const char* name, const double* packed, std::int32_t n) {
  MATRIX* m = ReservedArray(name);
  if (!m) return;
  auto* data = static_cast<double*>(m->Dimension(n, n));
  const std::size_t count = static_cast<std::size_t>(n) * static_cast<std::size_t>(n + 1) / 2;
  for (std::size_t i = 0; i < count; ++i) data[i] = packed[i];
}

}  // namespace

void PublishStdErrors(RegWork& w) {
  const std::int32_t k = w.regressorCount;
  for (std::int32_t i = 0; i < k; ++i) {
    double v = w.covariance[static_cast<std::int64_t>(i) * (i + 1) / 2 + i];
    if (w.testDistribution == 1) v *= w.seesq;
    const double se = StandardErrorOf(v, w.coefficients[i]);
    w.stdErrors[i] = se;
    w.tStats[i] = IsNA(se) ? NAValue : (se != 0.0 ? w.coefficients[i] / se : 0.0);
  }
  PublishVector("%STDERRS", w.stdErrors, k);
  PublishVector("%TSTATS", w.tStats, k);
}

void PublishRegressionResults(RegWork& w, int showCovariance, std::int32_t flags) {
  using namespace publishbits;
  if (showCovariance && w.hasCovariance) ShowCoefficientVCV(w);
  if ((flags & kStdErrors) && w.hasCovariance) PublishStdErrors(w);
  if (flags & kSaveLast) SaveLastRegression(w);
  if (flags & kCoefficients) {
    const RegWork& saved = LastRegressionExists() ? LastRegressionImage() : w;
    const std::int32_t k = saved.regressorCount;
    const std::int32_t all = saved.regressorCount + saved.extra;
    PublishVector("%BETA", saved.coefficients, k);
    PublishVector("%BETASYS", saved.coefficients, all);
    PublishSymmetric("%XX", saved.covariance, saved.hasCovariance ? k : 0);
    PublishSymmetric("%XXSYS", saved.covariance, saved.hasCovariance ? all : 0);
  }
  if (flags & kExclusions) SaveLastRegressionExclusions(w.range);
  PublishInteger("%NREG", w.regressorCount);
  PublishInteger("%NFREE", w.freeParameters);
  if (flags & kFitStatistics) {
    PublishReal("%SEESQ", w.seesq);
    PublishReal("%SIGMASQ", w.sigmaSq);
    PublishReal("%RSS", w.rss);
    PublishReal("%SSERROR", w.rss);
    PublishInteger("%NDF", w.degreesOfFreedom);
  }
  if (flags & kCounts) {
    PublishInteger("%NOBS", w.observations);
    PublishInteger("%NMISS", w.skipped);
  }
}

void PublishRestrictedFit(RegWork& w) {
  SaveLastRegression(w);
  if (w.residuals) {
    SERIES* resids = ResidualsSeries();
    if (resids && w.range.last >= w.range.first) {
      resids->FillWithMissing();
      auto* out = reinterpret_cast<double*>(resids->PrepareForWrite({w.range.first, w.range.last}));
      for (std::int32_t t = w.range.first; t <= w.range.last; ++t) out[t] = w.residuals[t];
    }
  }
  PublishReal("%RSS", w.rss);
  PublishReal("%SSERROR", w.rss);
  PublishReal("%SEESQ", w.sigmaSq);
  PublishReal("%LOGL", w.logLikelihood);
  PublishInteger("%NOBS", w.observations);
  PublishInteger("%NDF", w.degreesOfFreedom);
  PublishInteger("%NREG", w.regressorCount);
}

void PublishReservedVector(const char* name, const double* values, std::int32_t n) { PublishVector(name, values, n); }

void PublishReservedSymmetric(const char* name, const double* packed, std::int32_t n) {
  PublishSymmetric(name, packed, n);
}
