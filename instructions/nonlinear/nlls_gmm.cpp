/*
 * Fits instruments into the non-linear least squares engine by replacing its cross-product,
 * criterion and gradient callbacks with GMM ones. The instruments are read first, since they can
 * narrow the range; setup then sizes the covariance work and chooses the starting weight matrix
 * and update mode, and installation hooks it to the optimiser. All stages share the one CovWork
 * inside NllsGmm. During the iterations the weight matrix may be rebuilt from current residuals,
 * and the finishing step derives the covariance and J statistic from the final ones.
 */
#include "instructions/nonlinear/nlls_gmm.h"

#include <algorithm>
#include <cstring>

#include "core/messages/errors.h"
#include "estimation/least_squares/cross_products.h"
#include "estimation/regressors/term_data.h"
#include "estimation/regressors/term_ranges.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/series_fields.h"
#include "instructions/nonlinear/nlls_model.h"
#include "language/values/instrument_list.h"
#include "language/values/matrix_value.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"

namespace {

// Adapts the engine's callback signature; context must be the CovWork that InstallNllsGmm
// registers.
int GmmStep(double* invHessian, double* gradient, double* direction, double* work2, const ObsRowSource* rows,
            double* residuals, std::int32_t n, double* work1, const EntryRange* range, void* context) {
  return GMMGaussNewtonStep(invHessian, gradient, direction, work2, *rows, residuals, n, work1, *range,
                            *static_cast<CovWork*>(context));
}

double GmmCriterion(const double* residuals, const EntryRange* range, void* context) {
  return GMMCriterionValue(residuals, *range, *static_cast<CovWork*>(context));
}

}  // namespace

void ReadNllsInstruments(NllsGmm& g, const NllsGmmSlots& s, EntryRange& range) {
  if (!OptionSwitch(s.instruments)) return;
  const std::vector<RegressorTerm>& list = InstrumentList();
  if (list.empty()) RaiseError(1408);
  g.on = true;
  // The list is copied, so the terms used by setup are the ones the range was masked for.
  g.terms = list;
  const auto m = static_cast<std::int32_t>(g.terms.size());
  DefaultRangeOfTerms(range, g.terms.data(), m);
  MaskMissingOfTerms(range, g.terms.data(), m);
}

void SetupNllsGmm(NllsGmm& g, const NllsGmmSlots& s, std::int32_t n, const EntryRange& range, LagWindowSpec* spec) {
  const auto m = static_cast<std::int32_t>(g.terms.size());
  // Equality is allowed: 3 parameters need at least 3 instruments, and 2 raise the error.
  if (m < n) RaiseError(1409, static_cast<long>(n), static_cast<long>(m));
  AllocCovWork(g.cov, m, n);
  TermDataPointers(g.terms.data(), m, g.cov.columnData);
  const bool givenW = OptionWritten(s.wmatrix), givenIW = OptionWritten(s.iwmatrix);
  // An inverse weight matrix takes precedence: when both options are written, WMATRIX is not read.
  const double* IW = givenIW ? SymmetricOption(s.iwmatrix, m) : nullptr;
  const double* W = !IW && givenW ? SymmetricOption(s.wmatrix, m) : nullptr;
  PrepareInverseCrossProducts(g.cov, W, IW, range);
  g.weightGiven = givenW || givenIW;
  if (OptionWritten(s.zumean)) {
    auto* z = static_cast<MATRIX*>(OptionField(s.zumean));
    if (!z) RaiseMissingObject();
    if (!z->Data()) RaiseError(601, z->Name());
    if (z->Rows() != m || z->Cols() != 1) RaiseError(605, m, 1, z->Rows(), z->Cols());
    // Only the pointer is kept, so the vector's data must stay in place until the covariance work
    // is finished.
    g.cov.zum = static_cast<const double*>(z->Data());
  }
  // An explicit UPDATE wins, then a supplied weight matrix, which is held fixed. OPTIMAL is tested
  // before ROBUST, so asking for both gives continuous updating, as does asking for neither.
  if (OptionWritten(s.update)) g.update = OptionChoice(s.update);
  else if (g.weightGiven) g.update = 1;
  else if (OptionSwitch(s.optimal)) g.update = 3;
  else if (OptionSwitch(s.robust)) g.update = 1;
  else g.update = 3;
  g.cov.spec = spec;
  g.rank = g.cov.rank;
}

// Call this after the least squares callbacks are set, as it overwrites them. The state keeps the
// address of g.cov, so g must outlive the optimisation.
void InstallNllsGmm(NllsGmm& g, OptimizerState* state) {
  state->crossProductFn = GmmStep;
  state->sumSquaresFn = GmmCriterion;
  state->rowGradientFn = NllsGmmGradient;
  state->sumSquaresContext = &g.cov;
}

void NllsGmmGradient(double* gradient, const ObsRowSource* rows, const double* residuals, std::int32_t n,
                     double* work1, const EntryRange* range, void* user) {
  // Here the user pointer is the NllsWork, not the CovWork the other two callbacks receive, so its
  // gmm member must be set before the first gradient.
  NllsGmm& g = *static_cast<NllsWork*>(user)->gmm;
  GMMGradient(gradient, *rows, residuals, n, work1, *range, g.cov);
}

std::int32_t UpdateNllsWeight(NllsGmm& g, const double* residuals, const EntryRange& range) {
  const std::int32_t m = g.cov.n;
  CovBuildMiddle(g.cov.S, residuals, g.cov, 0, range);
  // The inversion overwrites its input, so it is done on a copy and S keeps the moment matrix
  // itself.
  std::memcpy(g.cov.weight, g.cov.S, static_cast<std::size_t>(PackedSize(m)) * sizeof(double));
  g.rank = SymPackedFactor(g.cov.weight, m, kPackedInverse, nullptr, nullptr);
  return g.rank;
}

void FinishNllsGmm(NllsGmm& g, RegWork& w, const ObsRowSource& rows, const double* residuals,
                   const EntryRange& range, bool robust, std::int32_t jForm) {
  const std::int32_t n = w.regressorCount, m = g.cov.n;
  // The covariance is copied before use as the bread because the sandwich may overwrite
  // w.covariance below.
  std::vector<double> bread(w.covariance, w.covariance + PackedSize(n));
  g.cov.bread = bread.data();
  CovBuildMiddle(g.cov.S, residuals, g.cov, 0, range);
  std::vector<double> xRow(static_cast<std::size_t>(n) + 1);
  // G gathers the cross products of instruments and derivative rows; it and S must both be filled
  // before the sandwich is finished.
  AccumulateSystemXy(g.cov.G, g.cov.scores, m, g.cov.row, rows, n, xRow.data(), range);
  std::vector<double> sandwich(static_cast<std::size_t>(PackedSize(n)));
  CovFinishSandwich(g.cov, sandwich.data());
  if (robust) std::copy(sandwich.begin(), sandwich.end(), w.covariance);
  g.criterion = GMMCriterionValue(residuals, range, g.cov);
  w.criterion = g.criterion;
  // Over-identification by rank: weight rank 5 against parameter rank 3 leaves 2 degrees. w.rank
  // must already be set, and the floor of 0 covers a deficient weight matrix.
  w.jDegrees = static_cast<double>(std::max(0, g.cov.rank - w.rank));
  if (!robust) {
    w.jStatistic = g.criterion;
    // Negative kinds mark the criterion used directly as J, and the test distribution picks which;
    // the robust branches use positive kinds.
    w.jKind = w.testDistribution == 2 ? -1 : -2;
  } else if (jForm == 1) {
    w.jStatistic = RobustJStatistic(g.cov);
    w.jKind = 1;
  } else {
    w.jStatistic = g.criterion;
    // The statistic remains the criterion here; only its significance is worked out differently,
    // from eigenvalues.
    w.jSignificance = JSignificanceByEigenvalues(g.cov, g.criterion);
    w.jKind = 2;
  }
}
