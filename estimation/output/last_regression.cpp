/*
 * Keeps one estimate for the whole session in a function-local static and hands out copies of it.
 * Saving copies a record's scalars and then its arrays into permanent buffers that are reused
 * while they are large enough; restoring goes the other way, giving the caller's record arrays of
 * its own and rebuilding the sample mask from a separately kept exclusion list. The exclusions and
 * the last equation's terms are saved by calls of their own, so a caller combines them with the
 * save of the record. A session reset empties the state through a hook.
 */
#include "estimation/output/last_regression.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "language/executor/reset_session.h"
#include "language/values/equation_value.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"

namespace {

struct Saved {
  RegWork image{};
  bool exists = false;
  // Can exceed the current estimate's term count, since the buffers grow but are not shrunk by a
  // smaller save.
  std::int32_t bufferCapacity = 0;  // terms the permanent buffers hold
  std::int32_t* exclusions = nullptr;
  RegressorTerm* lastTerms = nullptr;
  double* lastCoefficients = nullptr;
  bool hookInstalled = false;
};

Saved& State() {
  static Saved s;
  // The first use of the state registers the reset hook; the flag survives ForgetLastRegression,
  // so the hook is added only once.
  if (!s.hookInstalled) {
    s.hookInstalled = true;
    AddSessionResetHook(ForgetLastRegression);
  }
  return s;
}

// Entries of a symmetric matrix stored as one triangle with its diagonal: n = 3 gives 3 * 4 / 2 =
// 6.
std::size_t Packed(std::int32_t n) { return static_cast<std::size_t>(n) * static_cast<std::size_t>(n + 1) / 2; }

void FreeBuffers(RegWork& w) {
  void* blocks[] = {w.labels, w.covariance, w.coefficients, w.columnData, w.terms, w.tStats, w.stdErrors};
  for (void* b : blocks)
    if (b) MemFreePerm(b);
  w.labels = nullptr;
  w.covariance = w.coefficients = w.tStats = w.stdErrors = nullptr;
  w.columnData = nullptr;
  w.terms = nullptr;
}

void CopyArrays(const RegWork& from, RegWork& to, std::int32_t n) {
  const std::size_t k = static_cast<std::size_t>(std::max(n, 0));
  std::memcpy(to.labels, from.labels, k * kLabelBytes);
  std::memcpy(to.covariance, from.covariance, Packed(n) * sizeof(double));
  std::memcpy(to.coefficients, from.coefficients, k * sizeof(double));
  // Copies only the pointers to the columns; the data they point at stays shared.
  std::memcpy(to.columnData, from.columnData, k * sizeof(double*));
  std::memcpy(to.terms, from.terms, k * sizeof(RegressorTerm));
  std::memcpy(to.tStats, from.tStats, k * sizeof(double));
  std::memcpy(to.stdErrors, from.stdErrors, k * sizeof(double));
}

void RestoreInto(RegWork& w, bool permanent) {
  Saved& s = State();
  if (!s.exists) RaiseError(1401);
  w = s.image;
  // The assignment above also copied pointers; those that must not be shared with the image are
  // cleared before w gets arrays of its own.
  w.range.mask = nullptr;
  w.range.spread = nullptr;
  w.range.weights = nullptr;
  w.range.indexMap = nullptr;
  w.residuals = nullptr;
  if (permanent) {
    AllocRegWorkPermanent(w);
  } else {
    AllocRegWork(w, s.image.extra);
  }
  CopyLastRegressionArrays(w);
  if (s.exclusions) w.range.ApplyExclusionList(s.exclusions);
}

}  // namespace

bool LastRegressionExists() { return State().exists; }

bool LastRegressionForecastable() { return LastRegressionExists() && (State().image.capabilities & 8) != 0; }

const RegWork& LastRegressionImage() { return State().image; }

const RegWork& UsableLastRegression(std::int32_t bits) {
  if (!LastRegressionExists()) RaiseError(1401);
  const RegWork& w = LastRegressionImage();
  // For example, capabilities 9 satisfy bits 8 (9 & 8 = 8) but not bits 12 (9 & 12 = 8).
  if (bits == 0 ? w.capabilities == 0 : (w.capabilities & bits) != bits) RaiseError(1401);
  return w;
}

void SaveLastRegression(const RegWork& w) {
  Saved& s = State();
  RegWork& image = s.image;
  // Holds the permanent buffers' pointers, which the next assignment overwrites with the caller's.
  RegWork old = image;
  image = w;
  const std::int32_t needed = w.regressorCount + w.extra;
  // With a capacity of 4, a record of 5 regressors and 2 extra terms needs 7, so the buffers are
  // replaced; a later one needing 3 reuses them and the capacity stays 7.
  if (needed > s.bufferCapacity || !old.labels) {
    FreeBuffers(old);
    // The total stands in the regressor count only for the allocation; both counts are set back to
    // the record's below.
    image.regressorCount = std::max(needed, 0);
    image.extra = 0;
    AllocRegArraysPermanent(image);
    s.bufferCapacity = std::max(needed, 0);
  } else {
    image.labels = old.labels;
    image.covariance = old.covariance;
    image.coefficients = old.coefficients;
    image.columnData = old.columnData;
    image.terms = old.terms;
    image.tStats = old.tStats;
    image.stdErrors = old.stdErrors;
  }
  image.regressorCount = w.regressorCount;
  image.extra = w.extra;
  image.capacity = s.bufferCapacity;
  // These still point into the caller's record, whose memory the image does not own.
  image.residuals = nullptr;
  image.work = nullptr;
  image.tableStdErrors = nullptr;
  image.range.mask = nullptr;
  s.exists = true;
  if (w.capabilities > 1) CopyArraysToLastRegression(w);
}

void CopyArraysToLastRegression(const RegWork& w) {
  Saved& s = State();
  CopyArrays(w, s.image, std::min(w.regressorCount + w.extra, s.bufferCapacity));
}

void CopyLastRegressionArrays(RegWork& w) {
  Saved& s = State();
  CopyArrays(s.image, w, std::min(s.image.regressorCount + s.image.extra, w.capacity));
  // Lent, not copied: the next SaveLastCoefficients or ReleaseLastRegression frees these blocks,
  // so w must not free them or use them after that.
  w.constraintTerms = s.lastTerms;
  w.constraintCoefficients = s.lastCoefficients;
}

void RestoreLastRegression(RegWork& w) { RestoreInto(w, false); }

void RestoreLastRegressionPermanent(RegWork& w) {
  RestoreInto(w, true);
  SERIES* resids = ResidualsSeries();
  if (!w.residuals || !resids || !resids->HasStorage()) return;
  const double* r = resids->RealData();
  // Entries outside the stored residuals become NA: a range of 1 to 10 with 3 to 8 stored leaves
  // 1, 2, 9 and 10 without a value.
  for (std::int32_t t = w.range.first; t <= w.range.last; ++t)
    w.residuals[t] = t >= resids->storedFirst && t <= resids->storedLast ? r[t] : NAValue;
}

void SaveLastRegressionExclusions(const SampleRange& range) {
  Saved& s = State();
  if (s.exclusions) MemFreePerm(s.exclusions);
  s.exclusions = range.ExclusionList();
}

void SaveLastCoefficients(const EQUATION& equation) {
  Saved& s = State();
  if (s.lastTerms) MemFreePerm(s.lastTerms);
  if (s.lastCoefficients) MemFreePerm(s.lastCoefficients);
  const std::int32_t n = std::max(equation.termCount, 0);
  // One element more than needed, so that an equation without terms still requests a block of
  // nonzero size.
  s.lastTerms = static_cast<RegressorTerm*>(MemAllocPerm(static_cast<std::size_t>(n) + 1, sizeof(RegressorTerm)));
  s.lastCoefficients = static_cast<double*>(MemAllocPerm(static_cast<std::size_t>(n) + 1, sizeof(double)));
  std::copy(equation.terms, equation.terms + n, s.lastTerms);
  equation.CopyCoefficientsTo(s.lastCoefficients);
  // SaveLastRegression overwrites the whole image, this count included, so the coefficients have
  // to be saved after the record for it to last.
  s.image.constraintCount = n;
}

void ForgetLastRegression() {
  Saved& s = State();
  // Permanent memory has been released with the session: forget, not free.
  s.image = RegWork{};
  s.image.logLikelihood = NAValue;
  s.exists = false;
  s.bufferCapacity = 0;
  s.exclusions = nullptr;
  s.lastTerms = nullptr;
  s.lastCoefficients = nullptr;
}

void ReleaseLastRegression() {
  Saved& s = State();
  FreeBuffers(s.image);
  void* blocks[] = {s.exclusions, s.lastTerms, s.lastCoefficients};
  for (void* b : blocks)
    if (b) MemFreePerm(b);
  // Must come last, as it drops the pointers just freed without freeing them itself.
  ForgetLastRegression();
}

bool LastRegressionRange(SampleRange& range) {
  const Saved& s = State();
  if (!s.exists) return false;
  range.first = s.image.range.first;
  range.last = s.image.range.last;
  // Without a saved exclusion list the mask stays null; when no estimate exists the caller's range
  // is left untouched.
  range.mask = nullptr;
  if (s.exclusions) range.ApplyExclusionList(s.exclusions);
  return true;
}

void SetLastRegressionRange(std::int32_t first, std::int32_t last) {
  Saved& s = State();
  if (!s.exists) RaiseError(1401);
  s.image.range.first = first;
  s.image.range.last = last;
  if (s.exclusions) MemFreePerm(s.exclusions);
  s.exclusions = nullptr;
}
