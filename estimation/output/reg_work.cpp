/*
 * Provides the arrays behind an estimation record, from temporary or permanent memory, and turns
 * variances into standard errors. One template lays out the arrays for both kinds of memory, so
 * their sizes agree. The regressor count must be set before either allocation; the permanent form
 * also takes the number of extra terms from the record.
 */
#include "estimation/output/reg_work.h"

#include <cmath>
#include <cstddef>

#include "core/memory/ememory.h"
#include "core/text/na_value.h"

namespace {

// The one spare element keeps the request above zero when there are no terms; a negative count is
// treated as 0.
std::size_t Count(std::int32_t n) { return static_cast<std::size_t>(n > 0 ? n : 0) + 1; }
std::size_t PackedCount(std::int32_t n) { return static_cast<std::size_t>(n) * static_cast<std::size_t>(n + 1) / 2 + 1; }

template <class Alloc>
void AllocArrays(RegWork& w, Alloc alloc) {
  const std::int32_t c = w.capacity;
  w.labels = static_cast<char*>(alloc(Count(c) * kLabelBytes, 1));
  w.covariance = static_cast<double*>(alloc(PackedCount(c), sizeof(double)));
  w.coefficients = static_cast<double*>(alloc(Count(c), sizeof(double)));
  w.columnData = static_cast<const double**>(alloc(Count(c), sizeof(double*)));
  w.terms = static_cast<RegressorTerm*>(alloc(Count(c), sizeof(RegressorTerm)));
  w.tStats = static_cast<double*>(alloc(Count(c), sizeof(double)));
  w.stdErrors = static_cast<double*>(alloc(Count(c), sizeof(double)));
}

}  // namespace

void InitRegWork(RegWork& w) {
  w = RegWork{};
  // NA marks the likelihood as not yet supplied; WriteStatistics computes one for a least squares
  // fit only while it is NA.
  w.logLikelihood = NAValue;
}

void AllocRegWork(RegWork& w, std::int32_t extra) {
  w.extra = extra;
  w.capacity = w.regressorCount + extra;
  AllocArrays(w, [](std::size_t n, long size) { return MemAllocTemp(n, size); });
  w.work = static_cast<double*>(MemAllocTemp(Count(w.capacity), sizeof(double)));
  w.tableStdErrors = static_cast<double*>(MemAllocTemp(Count(w.capacity), sizeof(double)));
  w.leastSquaresFit = 0;
  w.robustRequested = 0;
  w.constraintCount = 0;
  w.parameterTargets = nullptr;
}

void AllocRegArraysPermanent(RegWork& w) {
  w.capacity = w.regressorCount + w.extra;
  AllocArrays(w, [](std::size_t n, long size) { return MemAllocPerm(n, size); });
  w.work = nullptr;
  w.tableStdErrors = nullptr;
  w.residuals = nullptr;
}

void AllocRegWorkPermanent(RegWork& w) {
  AllocRegArraysPermanent(w);
  // An empty range gets no buffer, and residuals stays null.
  if (w.range.last >= w.range.first) {
    const std::size_t length = static_cast<std::size_t>(w.range.last - w.range.first) + 1;
    auto* block = static_cast<double*>(MemAllocPerm(length, sizeof(double)));
    for (std::size_t i = 0; i < length; ++i) block[i] = 0.0;
    // Shifted back so that the buffer is indexed by entry: for entries 5 to 10, residuals[5] is
    // block[0]. The pointer is therefore not the address of the allocated block.
    w.residuals = block - static_cast<std::ptrdiff_t>(w.range.first);
  }
}

double StandardErrorOf(double variance, double coefficient) {
  // An unknown variance (a scale that could not be estimated) stays unknown.
  if (IsNA(variance)) return NAValue;
  // Written as a negated test so that a NaN also ends here.
  if (!(variance > 0.0)) return 0.0;
  const double se = std::sqrt(variance);
  // The cut is relative: for a coefficient of 1000 it is 1e-9, so a root of 5e-10 counts as
  // rounding and becomes 0.
  return se <= 1e-12 * std::fabs(coefficient) ? 0.0 : se;
}
