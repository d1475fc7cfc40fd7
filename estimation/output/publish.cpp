/*
 * Copies an estimate's numbers from its work record into named global variables, and resets those
 * variables when no estimate stands. The array publishers share one lookup, which makes an unknown
 * name a quiet no-op, and size the target before copying into it. The main routine works in a
 * fixed order: standard errors are computed into the record, the record is then saved, and the
 * coefficients are read from whichever of the two records holds this estimate.
 */
#include "estimation/output/publish.h"

#include <cmath>
#include <cstddef>

#include "core/text/na_value.h"
#include "estimation/output/last_regression.h"
#include "estimation/output/reg_work.h"
#include "language/values/matrix_value.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"

namespace {

// Null means either that the name is unknown or that its symbol has no object yet. The cast is not
// checked, so callers must pass names of array variables.
MATRIX* ReservedArray(const char* name) {
  SymbolEntry entry{};
  if (!LookupSymbol(name, &entry, symbolscope::kGlobal) || !entry.object) return nullptr;
  return static_cast<MATRIX*>(entry.object);
}

}  // namespace

void PublishReservedReal(const char* name, double value) { SetReservedScalar(name, &value); }

void PublishReservedInteger(const char* name, std::int32_t value) { SetReservedScalar(name, &value); }

// A length of 0 leaves an empty array and never reads values, which is why callers may pass null
// with it.
void PublishReservedVector(const char* name, const double* values, std::int32_t n) {
  MATRIX* m = ReservedArray(name);
  if (!m) return;
  auto* data = static_cast<double*>(m->Dimension(n, 1));
  for (std::int32_t i = 0; i < n; ++i) data[i] = values[i];
}

// The lower triangle is packed row by row, so the leading n x n block is simply the first n(n+1)/2
// elements. For n = 3 that is the first 6, even when the source was packed over more terms.
void StoreSymmetric(void* matrix, const double* packed, std::int32_t n) {
  if (!matrix) return;
  auto* data = static_cast<double*>(static_cast<MATRIX*>(matrix)->Dimension(n, n));
  const std::size_t count = static_cast<std::size_t>(n) * static_cast<std::size_t>(n + 1) / 2;
  for (std::size_t i = 0; i < count; ++i) data[i] = packed[i];
}

void PublishReservedSymmetric(const char* name, const double* packed, std::int32_t n) {
  StoreSymmetric(ReservedArray(name), packed, n);
}

// No reordering is done: the caller's values must already lie in the matrix's own column order.
void StoreRectangular(void* matrix, const double* values, std::int32_t rows, std::int32_t cols) {
  if (!matrix) return;
  auto* data = static_cast<double*>(static_cast<MATRIX*>(matrix)->Dimension(rows, cols));
  const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
  for (std::size_t i = 0; i < count; ++i) data[i] = values[i];
}

void PublishReservedRectangular(const char* name, const double* values, std::int32_t rows, std::int32_t cols) {
  StoreRectangular(ReservedArray(name), values, rows, cols);
}

// Needs a covariance in the record. The results go into the record's own arrays first and are
// published from there.
void PublishStdErrors(RegWork& w) {
  const std::int32_t k = w.regressorCount;
  for (std::int32_t i = 0; i < k; ++i) {
    // Row i of the packed triangle starts at i(i+1)/2 and its diagonal is i further on: for i = 2
    // that is 3 + 2 = 5.
    double v = w.covariance[static_cast<std::int64_t>(i) * (i + 1) / 2 + i];
    // Under t and F testing the stored covariance is unscaled, so the residual variance is applied
    // here; otherwise the diagonal is already the variance.
    if (w.testDistribution == 1) v *= w.seesq;
    const double se = StandardErrorOf(v, w.coefficients[i]);
    w.stdErrors[i] = se;
    // An unknown standard error makes the t-statistic NA, and one of 0 gives a t of 0 instead of a
    // division by zero.
    w.tStats[i] = IsNA(se) ? NAValue : (se != 0.0 ? w.coefficients[i] / se : 0.0);
  }
  PublishReservedVector("%STDERRS", w.stdErrors, k);
  PublishReservedVector("%TSTATS", w.tStats, k);
}

void PublishRegressionResults(RegWork& w, int showCovariance, std::int32_t flags) {
  using namespace publishbits;
  if (showCovariance && w.hasCovariance) ShowCoefficientVCV(w);
  if ((flags & kStdErrors) && w.hasCovariance) {
    PublishStdErrors(w);
  } else if (flags & kStdErrors) {
    // A fit without a covariance (a search that did not converge, or one
    // that gives none) leaves no earlier model's standard errors standing.
    PublishReservedVector("%STDERRS", nullptr, 0);
    PublishReservedVector("%TSTATS", nullptr, 0);
  }
  // Comes after the standard errors so that the record being saved already carries them.
  if (flags & kSaveLast) SaveLastRegression(w);
  if (flags & kCoefficients) {
    // The saved image holds this estimate's arrays only when they were
    // copied into it just now; otherwise it holds an older estimate's.
    const bool savedHere = (flags & kSaveLast) && w.capabilities > 1 && LastRegressionExists();
    const RegWork& saved = savedHere ? LastRegressionImage() : w;
    const std::int32_t k = saved.regressorCount;
    // With 3 regressors and 2 extra terms, %BETA gets 3 values and %BETASYS 5, while %XX takes the
    // first 6 packed elements and %XXSYS all 15.
    const std::int32_t all = saved.regressorCount + saved.extra;
    PublishReservedVector("%BETA", saved.coefficients, k);
    PublishReservedVector("%BETASYS", saved.coefficients, all);
    // Without a covariance the size is 0, which empties both arrays so that no earlier model's
    // matrix remains.
    PublishReservedSymmetric("%XX", saved.covariance, saved.hasCovariance ? k : 0);
    PublishReservedSymmetric("%XXSYS", saved.covariance, saved.hasCovariance ? all : 0);
  }
  if (flags & kExclusions) SaveLastRegressionExclusions(w.range);
  // These two counts are published whatever the flags say.
  PublishReservedInteger("%NREG", w.regressorCount);
  PublishReservedInteger("%NFREE", w.freeParameters);
  if (flags & kFitStatistics) {
    PublishReservedReal("%SEESQ", w.seesq);
    PublishReservedReal("%SIGMASQ", w.sigmaSq);
    PublishReservedReal("%RSS", w.rss);
    PublishReservedReal("%SSERROR", w.rss);
    PublishReservedInteger("%NDF", w.degreesOfFreedom);
  }
  if (flags & kCounts) {
    PublishReservedInteger("%NOBS", w.observations);
    PublishReservedInteger("%NMISS", w.skipped);
  }
}

// Goes through the same publishers as a real estimate. The arrays are emptied by a length of 0, so
// the null source is not read.
void ClearEstimationResults() {
  ReleaseLastRegression();
  if (SERIES* resids = ResidualsSeries()) resids->FillWithMissing();
  static const char* const kReals[] = {
      "%LOGL",   "%FUNCVAL", "%SEESQ",    "%SIGMASQ",   "%RSS",     "%SSERROR", "%RSQUARED", "%RBARSQ",
      "%TRSQ",   "%TRSQUARED", "%DURBIN", "%RHO",       "%FSTAT",   "%FSIGNIF", "%JSTAT",    "%JSIGNIF",
      "%CONVCRIT", "%CVCRIT"};
  static const char* const kCounts[] = {"%NREG", "%NFREE", "%NDF", "%NOBS", "%NMISS", "%NDFJ", "%ITERS", "%CONVERGED"};
  static const char* const kVectors[] = {"%BETA", "%BETASYS", "%STDERRS", "%TSTATS"};
  static const char* const kSymmetrics[] = {"%XX", "%XXSYS"};
  for (const char* name : kReals) PublishReservedReal(name, NAValue);
  for (const char* name : kCounts) PublishReservedInteger(name, 0);
  for (const char* name : kVectors) PublishReservedVector(name, nullptr, 0);
  for (const char* name : kSymmetrics) PublishReservedSymmetric(name, nullptr, 0);
}
