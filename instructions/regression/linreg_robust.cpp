/*
 * Handles instruments, weight matrices and robust covariance for a linear regression. State is
 * carried in LinregRobust, and the order of calls matters: instruments and clusters are read while
 * the range is built, SetupLinregCovariance allocates and picks the iteration scheme,
 * FitLinregInstruments solves, and FinishLinregCovariance turns the residuals into the final
 * covariance and J statistic. Without instruments the fit happens elsewhere, and just the setup
 * and finish steps do real work.
 */
#include "instructions/regression/linreg_robust.h"

#include <algorithm>
#include <cstring>

#include "core/messages/errors.h"
#include "core/text/format.h"
#include "estimation/covariance/lag_window.h"
#include "estimation/least_squares/cross_products.h"
#include "estimation/optimization/optimizer.h"
#include "estimation/optimization/optimizer_state.h"
#include "estimation/output/publish.h"
#include "estimation/regressors/term_data.h"
#include "estimation/regressors/term_ranges.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/lag_window_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/regression/linreg_options.h"
#include "language/values/instrument_list.h"
#include "language/values/matrix_value.h"
#include "language/values/series_evaluate.h"
#include "language/values/symbols.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/matrix/sym_packed_products.h"

using namespace linreg;

namespace {

void CopyPacked(double* to, const double* from, std::int32_t n) {
  std::memcpy(to, from, static_cast<std::size_t>(PackedSize(n)) * sizeof(double));
}

}  // namespace

void ReadLinregInstruments(LinregRobust& r, EntryRange& range) {
  if (!OptionSwitch(kOptInstruments)) return;
  const std::vector<RegressorTerm>& list = InstrumentList();
  if (list.empty()) RaiseError(1408);
  r.instruments = true;
  r.instrumentTerms = list;
  // Entries where an instrument is missing leave the range, so that the cross products and the
  // residuals use the same observations.
  MaskMissingOfTerms(range, r.instrumentTerms.data(), static_cast<std::int32_t>(r.instrumentTerms.size()));
}

// Returns null when no cluster formula was given. The range is passed by reference because entries
// with a missing cluster value are dropped from it.
double* EvaluateLinregClusters(EntryRange& range) {
  std::int32_t* words = CompileOption(kOptCluster);
  return words ? EvaluateOverRange(range, words, evalmode::kDropMissing) : nullptr;
}

void SetupLinregCovariance(RegWork& w, LinregRobust& r, double* clusters) {
  const std::int32_t k = w.regressorCount;
  const bool lagGiven =
      SetupLagWindowFromOptions(w.lagWindow, {kOptLags, kOptDamp, kOptLwform, kOptLwindow}, 0, clusters, w.range);

  const bool givenW = OptionWritten(kOptWmatrix), givenIW = OptionWritten(kOptIwmatrix);
  if (!r.instruments) {
    AllocCovWork(r.cov, k, k);
    // Without instruments the regressors play their part, so the score rows are the regressor
    // rows.
    r.cov.scores = w.rows;
  } else {
    const auto m = static_cast<std::int32_t>(r.instrumentTerms.size());
    // There must be at least as many instruments as regressors: 2 instruments cannot identify 3
    // coefficients.
    if (m < k) RaiseError(1409, static_cast<long>(k), static_cast<long>(m));
    AllocCovWork(r.cov, m, k);
    TermDataPointers(r.instrumentTerms.data(), m, r.cov.columnData);
    const double* IW = givenIW ? SymmetricOption(kOptIwmatrix, m) : nullptr;
    // If both matrices are given, the inverse weight matrix wins and WMA is not read.
    const double* W = !IW && givenW ? SymmetricOption(kOptWmatrix, m) : nullptr;
    if (PrepareInverseCrossProducts(r.cov, W, IW, w.range) == 2) w.testDistribution = 2;
    r.weightGiven = givenW || givenIW;
    std::vector<double> xRow(static_cast<std::size_t>(k) + 1);
    // G = Z'X does not depend on the coefficients, so it is formed once and reused by each
    // iteration of the fit.
    AccumulateSystemXy(r.cov.G, r.cov.scores, m, r.cov.row, w.rows, k, xRow.data(), w.range);
    if (OptionWritten(kOptZumean))
      if (auto* z = static_cast<MATRIX*>(OptionField(kOptZumean)))
        r.cov.zum = static_cast<const double*>(z->GetDataChecked(m, 1));
  }
  // This points into w, so w has to stay in place while r.cov is in use.
  r.cov.spec = &w.lagWindow;

  // A written UPDATE wins. Failing that, a given weight matrix is kept as it is (1), OPTIMAL asks
  // for repeated updating (3), and the default keeps the first weights (1).
  if (!r.instruments) r.update = 1;
  else if (OptionWritten(kOptUpdate)) r.update = OptionChoice(kOptUpdate);
  else if (givenW || givenIW) r.update = 1;
  else if (OptionSwitch(kOptOptimal)) r.update = 3;
  else r.update = 1;

  // When the weights are re-estimated, window and cluster options describe the weight matrix, so
  // they do not by themselves ask for robust standard errors. With fixed weights they have no
  // other use and do.
  r.robust = OptionSwitch(kOptRobust) ||
             (r.update == 1 && (OptionWritten(kOptLwindow) || OptionWritten(kOptCluster) || lagGiven));
  if (r.robust) {
    w.robustRequested = 1;
    w.testDistribution = 2;
  } else if (r.update != 1 || givenW || givenIW) {
    w.testDistribution = 2;
  }
  r.jForm = OptionWritten(kOptJrobust) ? OptionChoice(kOptJrobust) : (r.robust ? 1 : 0);
  // Pass 0 fits with the initial weights and later passes re-estimate them. Update code 2 runs
  // passes 0 and 1, code 3 with ITE=5 runs 0 to 5, and code 1 runs a single pass numbered 1.
  r.firstIteration = r.instruments && r.update != 1 ? 0 : 1;
  r.lastIteration = r.update == 3 ? std::max<std::int32_t>(1, OptionWritten(kOptIters) ? OptionInteger(kOptIters) : 0) : 1;
}

void FitLinregInstruments(RegWork& w, LinregRobust& r, double* residuals) {
  const std::int32_t k = w.regressorCount, m = r.cov.n;
  std::vector<double> zy(static_cast<std::size_t>(m)), wzy(static_cast<std::size_t>(m)),
      xy(static_cast<std::size_t>(k)), work(static_cast<std::size_t>(m) + 1), row(static_cast<std::size_t>(k) + 1);
  const bool trace = OptionSwitch(kOptTrace);
  OptimizerState state;
  state.nParams = k;
  // The state serves the trace alone; it shares the coefficient array, so each printout shows the
  // current pass.
  state.x = w.coefficients;
  for (std::int32_t iteration = r.firstIteration; iteration <= r.lastIteration; ++iteration) {
    // Pass 0 has no residuals to build weights from, and update code 1 keeps the weights from the
    // setup.
    if (iteration >= 1 && r.update != 1) {
      // The optimal weight matrix from the latest residuals.
      CovBuildSymmetricMiddle(residuals, r.cov, 0, w.range);
      CopyPacked(r.cov.weight, r.cov.S, m);
      SymPackedFactor(r.cov.weight, m, kPackedInverse, nullptr, nullptr);
    }
    const std::int64_t n = AccumulateXy(zy.data(), r.cov.scores, m, r.cov.row, w.range, w.dependentData);
    // Shifts the moment conditions to a nonzero mean: with 100 observations and a mean of 0.5, 50
    // is taken off that element of Z'y.
    if (r.cov.zum)
      for (std::int32_t j = 0; j < m; ++j) zy[static_cast<std::size_t>(j)] -= static_cast<double>(n) * r.cov.zum[j];
    // Forms G'WG here and G'W(Z'y) in the loop below; the coefficients are the inverse of the
    // first times the second.
    SymPackedCrossProducts(r.cov.weight, r.cov.G, w.covariance, work.data(), m, k);
    SymPackedTimesVector(r.cov.weight, zy.data(), wzy.data(), m);
    for (std::int32_t i = 0; i < k; ++i) {
      const double* Gi = r.cov.G + static_cast<std::size_t>(i) * m;
      double s = 0.0;
      for (std::int32_t j = 0; j < m; ++j) s += Gi[j] * wzy[static_cast<std::size_t>(j)];
      xy[static_cast<std::size_t>(i)] = s;
    }
    w.rank = SymPackedFactor(w.covariance, k, kPackedInverse, nullptr, nullptr);
    SymPackedTimesVector(w.covariance, xy.data(), w.coefficients, k);
    // The next pass builds its weights from these residuals, so they are refreshed before the loop
    // goes round.
    ComputeResidualsOverRange(residuals, w.dependentData, w.rows, w.coefficients, k, row.data(), w.range);
    if (trace) {
      PrintOutput("\nLinear GMM Estimation, Iteration %ld\n", static_cast<long>(iteration));
      PrintCoefficients(&state);
    }
  }
}

void FinishLinregCovariance(RegWork& w, LinregRobust& r, const double* residuals) {
  const std::int32_t k = w.regressorCount;
  // A copy is needed because the sandwich overwrites w.covariance while the inverse still serves
  // as its bread, here and again for the J statistic.
  std::vector<double> inverse(w.covariance, w.covariance + PackedSize(k));
  std::vector<double> sandwich(static_cast<std::size_t>(PackedSize(k)));
  if (r.robust) {
    r.cov.bread = inverse.data();
    if (!r.instruments) {
      CovRobustSandwich(w.range, r.cov, sandwich.data(), residuals);
    } else {
      // G = Z'X is the one SetupLinregCovariance formed over the same range.
      CovBuildSymmetricMiddle(residuals, r.cov, 0, w.range);
      CovFinishSandwich(r.cov, sandwich.data());
    }
    // Tells the J step that the middle matrix already matches these residuals and need not be
    // formed again.
    r.middleFormed = true;
    std::copy(sandwich.begin(), sandwich.end(), w.covariance);
  }
  w.jDegrees = 0.0;
  w.jKind = 0;
  if (!r.instruments) return;
  r.criterion = GMMCriterionValue(residuals, w.range, r.cov);
  w.criterion = r.criterion;
  // The overidentifying restrictions: weight rank 5 and coefficient rank 3 leave 2.
  w.jDegrees = static_cast<double>(r.cov.rank - w.rank);
  if (r.jForm == 0) {
    w.jStatistic = r.criterion;
    w.jKind = w.testDistribution == 2 ? -1 : -2;
    return;
  }
  if (!r.middleFormed) {
    CovBuildSymmetricMiddle(residuals, r.cov, 0, w.range);
    r.middleFormed = true;
  }
  r.cov.bread = inverse.data();
  if (r.jForm == 1) {
    // The call is made for what it leaves in r.cov. Its sandwich is discarded, so the reported
    // covariance stays the non-robust one.
    if (!r.robust) CovFinishSandwich(r.cov, sandwich.data());  // for H
    w.jStatistic = RobustJStatistic(r.cov);
    w.jKind = 1;
  } else {
    w.jStatistic = r.criterion;
    w.jSignificance = JSignificanceByEigenvalues(r.cov, r.criterion);
    w.jKind = 2;
  }
}

std::string GmmWeightsLine(const LinregRobust& r) {
  if (!r.instruments || r.update == 1) return {};
  // Steps count from 1, the first fit with the instruments' weights; each
  // later one is weighted by S^-1 of the residuals of the step before.
  const long steps = r.lastIteration + 1, weights = r.lastIteration;
  // With a last pass of 5 there are 6 steps, and the weights come from step 5. Robust errors
  // rebuild S from the final residuals and so name step 6; otherwise they name step 5.
  const long errors = r.robust ? steps : weights, j = r.jForm == 1 ? steps : weights;
  char text[256];
  FormatToBuffer(text, sizeof text,
                 "GMM weights from the residuals of step %ld of %ld; standard errors use S of step %ld, J of step %ld",
                 weights, steps, errors, j);
  return text;
}

void PublishLinregInstruments(const LinregRobust& r) {
  if (!r.instruments) return;
  SetReservedScalar("%UZWZU", &r.criterion);
  PublishReservedSymmetric("%WMATRIX", r.cov.weight, r.cov.n);
}
