// ESTIMATE: the system's equations over their common sample by least
// squares, mixed estimation with the system's prior, or, with
// error-correction equations, cointegrated least squares in differences.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/report/output_report.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "estimation/least_squares/cross_products.h"
#include "estimation/output/last_regression.h"
#include "estimation/output/publish.h"
#include "estimation/output/regout.h"
#include "estimation/output/regressor_labels.h"
#include "estimation/regressors/obs_row.h"
#include "estimation/regressors/term_data.h"
#include "estimation/regressors/term_ranges.h"
#include "estimation/regressors/term_table.h"
#include "estimation/var/mixed_prior.h"
#include "estimation/var/saved_range.h"
#include "estimation/var/system_definition.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_groups.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/var/system_estimates.h"
#include "instructions/var/system_output.h"
#include "instructions/var/var_instructions.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/equation_value.h"
#include "language/values/matrix_value.h"
#include "language/values/model_value.h"
#include "language/values/series_evaluate.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/matrix/sym_packed_products.h"
#include "numerics/special/log_two_pi.h"
#include "core/messages/range_errors.h"

namespace {

// Estimates the equations of a system over one sample and publishes coefficients, residuals and
// their covariance. ExecuteESTIMATE fetches the system or model, settles the range, weights and
// entry count, then hands an EstimateRun to one of three estimators. Each estimator solves its
// equations one at a time, passes a SystemEquationFit to OutputSystemEquation and keeps the
// residual pointer it returns. PublishResidualCovariance reads those pointers, so it must come
// after the estimator. The range must be final before any cross products are formed, because the
// estimators walk the same entries again for X'X, X'y and the residuals.
#define ESTIMATE_OPTIONS(X) \
  X(kOptPrint, "PRI", kSwitchOption, 1) \
  X(kOptFtests, "FTE", kSwitchOption, 1) \
  ZOLT_SMPL_SPREAD_WEIGHT_OPTIONS(X, kOptSmpl, kOptSpread, kOptWeight) \
  X(kOptCmoment, "CMO", typeid_::kVarSymmetricReal, 0) \
  X(kOptDummy, "DUM", typeid_::kVarRectangularReal, 0) \
  X(kOptDfc, "DFC", typeid_::kInteger, 0) \
  X(kOptCvout, "CVO", typeid_::kVarSymmetricReal, 0) \
  X(kOptSigma, "SIG", kSwitchOption, 0) \
  X(kOptResids, "RES", typeid_::kVarVectorSeriesReal, 0) \
  X(kOptCoeffs, "COE", typeid_::kVarRectangularReal, 0) \
  X(kOptCohistory, "COH", typeid_::kVarVectorSeriesReal, 0) \
  X(kOptLags, "LAG", typeid_::kElementArrayInteger, 0) \
  X(kOptOls, "OLS", kSwitchOption, 0) \
  X(kOptModel, "MOD", typeid_::kModel, 0) \
  X(kOptTitle, "TIT", typeid_::kString, 0)
ZOLT_OPTION_ENUM(EstimateOption, ESTIMATE_OPTIONS);

using Packed = std::vector<double>;

// Capabilities of a saved estimate whose terms serve an equation, a
// formula or LINREG(LAST).
constexpr std::int32_t kReusableAsTerms = 0x18;

// Length of a symmetric k by k matrix kept as one triangle: 3 terms need 6 numbers, not 9.
std::size_t PackedLength(std::int32_t k) { return static_cast<std::size_t>(PackedSize(k)); }

// Everything the three methods share.
struct EstimateRun {
  // A copy of the system or model definition, so a change to its plain members does not reach the
  // system itself.
  SystemDefinition def;
  SystemOutput out;
  EntryRange range;
  std::int32_t n = 0;
  // Entries used, as counted by range.Check() once the mask, spread and weights are in place.
  std::int32_t nobs = 0;
  // The longest equation's term count; with error correction, the number of regressors in the
  // differenced form.
  std::int32_t maxTerms = 0;
  bool cohistory = false;
  // True when the system is set up for the Kalman filter and its variances are not concentrated
  // out; covariances then carry the given variance.
  bool knownVariances = false;
  REGOUT* report = nullptr;
  // Filled by the estimator and read by PublishResidualCovariance, so every slot needs a pointer
  // by then.
  std::vector<double*> residuals;  // by equation, by entry
  // Handed to OutputSystemEquation for each equation in turn, then published once after the last
  // one.
  RegWork last;
};

// The Kalman matrix that receives equation i's inverse, or null.
MATRIX* KalmanMatrixOf(const EstimateRun& run, std::int32_t i) {
  // Null covers two cases: the system has no Kalman set-up, or it lists fewer matrices than
  // equations.
  if (run.def.kalmanState == 0) return nullptr;
  if (i >= static_cast<std::int32_t>(run.def.kalmanMatrices.size())) return nullptr;
  return run.def.kalmanMatrices[static_cast<std::size_t>(i)];
}

// The known variance of equation i: the constant, else the series at the
// range's end.
double KnownVariance(const EstimateRun& run, std::int32_t i) {
  const SystemDefinition& d = run.def;
  if (d.constantVariances) return d.variances[static_cast<std::size_t>(i)];
  SERIES* s = d.varianceSeries[static_cast<std::size_t>(i)];
  const auto* v = static_cast<const double*>(s->EntryAddress(run.range.last));
  // A series with no storage at that entry gives the missing value, which then spreads through the
  // whole scaled covariance.
  return v ? *v : NAValue;
}

// The inverse times equation i's known variance (itself when the variances
// are concentrated): the coefficients' covariance.
const double* CoefficientCovariance(const EstimateRun& run, std::int32_t i, const double* inverse, std::int32_t k,
                                    Packed& scaled) {
  // The result points either at the caller's inverse or into scaled, so both must outlive every
  // use of it. The inverse is left unscaled because the coefficients are still computed from it.
  if (!run.knownVariances) return inverse;
  const double variance = KnownVariance(run, i);
  scaled.assign(inverse, inverse + PackedLength(k));
  for (double& v : scaled) v *= variance;
  return scaled.data();
}

// The covariance into equation i's Kalman matrix, when it has one.
void StoreKalmanMatrix(const EstimateRun& run, std::int32_t i, const double* covariance, std::int32_t k) {
  StoreSymmetric(KalmanMatrixOf(run, i), covariance, k);
}

// Writes the k coefficients at the last entry of the range, one series per coefficient, so that
// repeated estimations with a moving end build up a history. Series elements that are not set are
// passed over.
void StoreCohistory(const EstimateRun& run, const double* b, std::int32_t k) {
  if (!run.cohistory) return;
  auto* list = static_cast<MATRIX*>(OptionField(kOptCohistory));
  if (!list) return;
  list->Dimension(k, 1);
  for (std::int32_t j = 0; j < k; ++j)
    if (auto* s = static_cast<SERIES*>(list->VectorElement(j + 1))) {
      // Only one entry is prepared, and the pointer is indexed by entry number, not from the start
      // of the prepared range.
      auto* data = reinterpret_cast<double*>(s->PrepareForWrite({run.range.last, run.range.last}));
      data[run.range.last] = b[j];
    }
}

// One equation's row source over its terms, skipping masked entries.
ObsRowSource TermRows(const RegressorTerm* terms, std::int32_t k, const EntryRange& range) {
  // The pointer array is in temporary memory, not a local, because the row source built on it goes
  // back to the caller. The extra slot keeps the request above zero bytes when an equation has no
  // terms.
  auto** columns = static_cast<const double**>(MemAllocTemp(static_cast<std::size_t>(k) + 1, sizeof(double*)));
  TermDataPointers(terms, k, columns);
  ObsRowSource rows = StandardRowSource(columns, k);
  InstallMaskSkip(rows, range);
  return rows;
}

// Brings the range into reach before taking the data pointer, which callers index by entry number.
const double* DependentData(SERIES* dependent, const EntryRange& range) {
  dependent->MakeRangeAvailable({range.first, range.last}, "Using");
  return dependent->RealData();
}

// Solves each equation by itself as b = inv(X'X) X'y. X'X comes from one of three places: the
// first equation's inverse for a VAR, a selection from the common matrix when cross products are
// formed once, or a fresh pass over the data.
void EstimateLeastSquares(EstimateRun& run) {
  SystemDefinition& d = run.def;
  const bool shareInverse = d.isVar != 0;
  // Non-VAR systems with CMO: one cross-product matrix of every distinct term.
  TermTable table;
  Packed common;
  ObsRowSource commonRows;
  if (!d.isVar && d.crossProductsOnce) {
    // Collects each distinct term of all equations once, so every later Find on an equation's
    // terms has a match.
    for (EQUATION* e : d.equations) table.AddAbsent(e->terms, e->termCount);
    const std::int32_t m = table.Count();
    common.assign(PackedLength(m), 0.0);
    commonRows = TermRows(table.Terms(), m, run.range);
    std::vector<double> row(static_cast<std::size_t>(m) + 1);
    AccumulateXX(common.data(), nullptr, commonRows, m, row.data(), run.range, 0);
  }
  // Declared outside the loop, with rank, so that later equations of a VAR still find the first
  // one's results. This holds only while the equations list the same terms in the same order.
  Packed inverse;
  std::int32_t rank = 0;
  for (std::int32_t i = 0; i < run.n; ++i) {
    EQUATION* e = d.equations[static_cast<std::size_t>(i)];
    const std::int32_t k = e->termCount;
    const ObsRowSource rows = TermRows(e->terms, k, run.range);
    std::vector<double> row(static_cast<std::size_t>(k) + 1);
    // The equations of a VAR share their regressors and so the inverse.
    if (!(shareInverse && i > 0)) {
      inverse.assign(PackedLength(k), 0.0);
      if (!common.empty()) {
        // Maps the equation's term positions to the table's. If terms 0 and 1 sit at 4 and 2 in
        // the table, element (1,0) of this X'X is taken from positions 2 and 4 of the common
        // matrix.
        std::vector<std::int32_t> index(static_cast<std::size_t>(k));
        for (std::int32_t j = 0; j < k; ++j) index[static_cast<std::size_t>(j)] = table.Find(e->terms[j]);
        for (std::int32_t a = 0; a < k; ++a)
          for (std::int32_t b = 0; b <= a; ++b)
            inverse[static_cast<std::size_t>(PackedIndex(a, b))] =
                common[static_cast<std::size_t>(PackedIndex(index[static_cast<std::size_t>(a)], index[static_cast<std::size_t>(b)]))];
      } else {
        AccumulateXX(inverse.data(), nullptr, rows, k, row.data(), run.range, 0);
      }
      // Inverts in place: from here on the array holds the inverse and X'X is gone.
      rank = SymPackedFactor(inverse.data(), k, kPackedInverse, nullptr, nullptr);
    }
    // Lives until the end of the pass because covariance may point into it when the equation is
    // output.
    Packed scaled;
    const double* covariance = CoefficientCovariance(run, i, inverse.data(), k, scaled);
    StoreKalmanMatrix(run, i, covariance, k);
    const double* y = DependentData(e->dependent, run.range);
    std::vector<double> xy(static_cast<std::size_t>(k));
    AccumulateXy(xy.data(), rows, k, row.data(), run.range, y);
    std::vector<double> b(static_cast<std::size_t>(k));
    // Uses the plain inverse, not covariance. With a known variance of 4, covariance is four times
    // the inverse and would make every coefficient four times too large.
    SymPackedTimesVector(inverse.data(), xy.data(), b.data(), k);
    RefineLeastSquaresSolution(inverse.data(), rows, y, k, row.data(), run.range, b.data());

    SystemEquationFit fit;
    fit.equation = e;
    fit.dependent = e->dependent;
    fit.dependentData = y;
    fit.terms = e->terms;
    fit.rows = rows;
    fit.k = k;
    fit.coefficients = b.data();
    // With known variances this matrix already includes the variance, which is why fit.scaled is
    // false in that case.
    fit.inverse = covariance;
    fit.rank = rank;
    fit.rankUsed = rank;
    fit.scaled = !run.knownVariances;
    run.residuals[static_cast<std::size_t>(i)] = OutputSystemEquation(run.out, i, fit, run.last);
    StoreCohistory(run, b.data(), k);
  }
}

// Adds the prior to the normal equations as dummy observations. Each column of P belongs to one
// equation: rows 0 to k-1 hold the weight on each coefficient, and row k holds the target value
// for the equation's own first lag. X'X is accumulated once from the first equation's terms, so
// all equations must share the same regressors in the same order.
void EstimateMixed(EstimateRun& run) {
  SystemDefinition& d = run.def;
  const std::int32_t n = run.n;
  const std::int32_t p = d.LagCount();
  const std::int32_t det = d.deterministicTermCount;
  EQUATION* first = d.equations[0];
  const std::int32_t k = first->termCount;
  const ObsRowSource rows = TermRows(first->terms, k, run.range);
  std::vector<double> row(static_cast<std::size_t>(k) + 1);
  Packed xx(PackedLength(k), 0.0);
  AccumulateXX(xx.data(), nullptr, rows, k, row.data(), run.range, 0);
  // Stored before any prior is added, so it holds the cross products of the data alone.
  if (OptionWritten(kOptCmoment)) StoreSymmetric(OptionField(kOptCmoment), xx.data(), k);

  // X'Y and Y'Y of every dependent variable.
  std::vector<const double*> yData(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i)
    yData[static_cast<std::size_t>(i)] = DependentData(d.equations[static_cast<std::size_t>(i)]->dependent, run.range);
  // Serves both X'Y and Y'Y. It skips the same masked entries as rows, so each row of regressors
  // is paired with the dependents of the same entry.
  ObsRowSource ys = StandardRowSource(yData.data(), n);
  InstallMaskSkip(ys, run.range);
  std::vector<double> yRow(static_cast<std::size_t>(n) + 1);
  std::vector<double> xy(static_cast<std::size_t>(k) * static_cast<std::size_t>(n));
  AccumulateSystemXy(xy.data(), rows, k, row.data(), ys, n, yRow.data(), run.range);
  Packed yy(PackedLength(n), 0.0);
  AccumulateXX(yy.data(), nullptr, ys, n, yRow.data(), run.range, 0);

  const std::size_t pRows = static_cast<std::size_t>(k) + 1;
  std::vector<double> P(pRows * static_cast<std::size_t>(n));
  bool scale = true;
  // A full prior is copied as given and scaled only on request; a prior built from the definition
  // is always scaled.
  if (d.priorType == priortype::kFull) {
    const auto* full = static_cast<const double*>(RequireMatrix(d.fullPrior).GetDataChecked(k + 1, n));
    std::copy(full, full + P.size(), P.begin());
    scale = d.scalePrior != 0;
  } else {
    BuildPriorMatrix(d, p, det, P.data());
  }
  if (scale) {
    std::vector<double> sigma(static_cast<std::size_t>(n));
    // The scales come from the cross products already in hand, so this has to follow their
    // accumulation and come before the loop that uses P.
    OwnLagScales(xx.data(), xy.data(), yy.data(), n, p, det, run.nobs, sigma.data());
    ScalePriorMatrix(P.data(), sigma.data(), n, p, det);
  }
  // Written after scaling, so it is exactly the matrix that the loop below adds to the normal
  // equations.
  if (OptionWritten(kOptDummy)) StoreRectangular(OptionField(kOptDummy), P.data(), k + 1, n);

  Packed inverse(PackedLength(k));
  for (std::int32_t i = 0; i < n; ++i) {
    EQUATION* e = d.equations[static_cast<std::size_t>(i)];
    const double* column = P.data() + pRows * static_cast<std::size_t>(i);
    // A fresh copy for each equation, because the inversion overwrites it and the next equation
    // needs the data's X'X without this one's prior.
    std::copy(xx.begin(), xx.end(), inverse.begin());
    // A dummy observation with a single nonzero regressor w adds w squared to one diagonal element
    // and nothing elsewhere.
    for (std::int32_t r = 0; r < k; ++r) inverse[static_cast<std::size_t>(PackedIndex(r, r))] += column[r] * column[r];
    const std::int32_t rank = SymPackedFactor(inverse.data(), k, kPackedInverse, nullptr, nullptr);
    Packed scaled;
    const double* covariance = CoefficientCovariance(run, i, inverse.data(), k, scaled);
    StoreKalmanMatrix(run, i, covariance, k);
    std::vector<double> rhs(xy.begin() + static_cast<std::ptrdiff_t>(i) * k,
                            xy.begin() + static_cast<std::ptrdiff_t>(i + 1) * k);
    // Variables come first with p lags each, so the own first lag of equation i is term i*p: with
    // p = 4, equation 1 uses term 4. A weight of 5 and a last row of 4.5 add 25 to the diagonal
    // and 22.5 here, which pulls the coefficient towards 0.9. With no lags i*p would be 0 for
    // every equation, so the step is left out.
    if (p != 0) rhs[static_cast<std::size_t>(i) * static_cast<std::size_t>(p)] += column[i * p] * column[k];
    std::vector<double> b(static_cast<std::size_t>(k));
    // The solution includes the prior, so it is not the least squares solution of the rows and
    // gets no least squares refinement.
    SymPackedTimesVector(inverse.data(), rhs.data(), b.data(), k);

    SystemEquationFit fit;
    fit.equation = e;
    fit.dependent = e->dependent;
    fit.dependentData = yData[static_cast<std::size_t>(i)];
    fit.terms = e->terms;
    fit.rows = rows;
    fit.k = k;
    fit.coefficients = b.data();
    fit.inverse = covariance;
    fit.rank = rank;
    // Counts at most the deterministic terms, since the lag coefficients are held by the prior:
    // rank 13 with one constant gives 1. Least squares passes the full rank here.
    fit.rankUsed = std::min(rank, det);
    fit.scaled = !run.knownVariances;
    run.residuals[static_cast<std::size_t>(i)] = OutputSystemEquation(run.out, i, fit, run.last);
    StoreCohistory(run, b.data(), k);
  }
}

// An array indexed by entry over the range, in temporary memory.
double* EntryArray(const EntryRange& range) {
  // The pointer is moved back by range.first so that the entry number is the index. For a range of
  // 5 to 104 it allocates 100 values, and data[5] is the first; nothing outside the range may be
  // touched.
  const std::size_t length = static_cast<std::size_t>(range.last - range.first) + 1;
  return static_cast<double*>(MemAllocTemp(length, sizeof(double))) - range.first;
}

// What error-correction term `number` is, from its normalised equation:
// "EC1 = X - Y" for the equation y = x (its terms with their coefficients
// less its dependent).
std::string ErrorCorrectionDefinition(std::int32_t number, const EQUATION& c) {
  char text[kLabelBytes * 2];
  FormatToBuffer(text, sizeof text, "EC%ld =", static_cast<long>(number));
  std::string line = text;
  // Signs are written apart from magnitudes, and a magnitude of 1 is left out: coefficients 1 and
  // -2.5 on X and Y in the second equation give "EC2 = X - 2.5*Y".
  for (std::int32_t t = 0; t < c.termCount; ++t) {
    const double b = c.Coefficients()[t];
    const char* label = FormatRegressorLabel(nullptr, c.terms[t].variable, c.terms[t].lag);
    if (t == 0) line += b < 0.0 ? " -" : " ";
    else line += b < 0.0 ? " - " : " + ";
    if (std::fabs(b) != 1.0) {
      FormatToBuffer(text, sizeof text, "%.10lg*", std::fabs(b));
      line += text;
    }
    line += label;
  }
  return line;
}

// Regresses each differenced dependent on one shared set of columns, so X'X is inverted once. The
// columns must stay in the order lagged differences, other terms, error-correction terms, because
// alpha and the lag sums are picked out of b by position.
void EstimateCointegrated(EstimateRun& run, const std::vector<EQUATION*>& normalised) {
  SystemDefinition& d = run.def;
  const std::int32_t n = run.n;
  const std::int32_t nv = d.VariableCount();
  const std::int32_t L = d.LagCount();
  const auto r = static_cast<std::int32_t>(normalised.size());
  const EntryRange& range = run.range;
  EQUATION* first = d.equations[0];

  // Regressors: differences below lag L, the other terms as they are, then
  // the lagged error-correction terms.
  std::vector<const double*> columns;
  // One run of fixed-width slots of kLabelBytes each. Resizing can move it, so its address is
  // taken only after the last label is added.
  std::vector<char> labels;
  std::vector<RegressorTerm> terms;
  auto addLabel = [&](const char* text) {
    const std::size_t at = labels.size();
    labels.resize(at + kLabelBytes, '\0');
    FormatToBuffer(labels.data() + at, kLabelBytes, "%s", text);
  };
  for (std::int32_t t = 0; t < first->termCount; ++t) {
    const RegressorTerm& term = first->terms[t];
    const bool onVariable = std::find(d.variables.begin(), d.variables.end(), term.variable) != d.variables.end();
    // L lags in levels become L-1 lags in differences, the dropped level being replaced by the
    // error-correction terms. With L = 3, lags 1 and 2 are kept as differences and lag 3 goes.
    if (onVariable && term.lag >= L) continue;
    terms.push_back(term);
    char text[kLabelBytes * 2];
    if (onVariable) {
      double* data = EntryArray(range);
      // The deepest difference, at lag L-1, reads the level at lag L. The range already allows for
      // that, because it was set from the original terms, lag L included.
      for (std::int32_t e = range.first; e <= range.last; ++e)
        data[e] = TermValueAt(term.variable, e - term.lag) - TermValueAt(term.variable, e - term.lag - 1);
      columns.push_back(data);
      FormatToBuffer(text, sizeof text, "D_%s{%ld}", term.variable->Name(), static_cast<long>(term.lag));
    } else {
      const double* data = nullptr;
      TermDataPointers(&term, 1, &data);
      columns.push_back(data);
      FormatRegressorLabel(text, term.variable, term.lag);
    }
    addLabel(text);
  }
  for (std::int32_t ec = 0; ec < r; ++ec) {
    const EQUATION* c = normalised[static_cast<std::size_t>(ec)];
    const double* b = c->Coefficients();
    double* data = EntryArray(range);
    // The value of the cointegrating relation one entry earlier, hence the extra 1 on every lag
    // here and in SetCointegratedRange.
    for (std::int32_t e = range.first; e <= range.last; ++e) {
      double sum = 0.0;
      for (std::int32_t t = 0; t < c->termCount; ++t)
        sum += b[t] * TermValueAt(c->terms[t].variable, e - 1 - c->terms[t].lag);
      data[e] = sum;
    }
    columns.push_back(data);
    // The record's term for it: the cointegrating equation's dependent.
    terms.push_back({c->dependent, 1});
    char text[kLabelBytes];
    FormatToBuffer(text, sizeof text, "EC%ld{1}", static_cast<long>(ec + 1));
    addLabel(text);
  }
  const auto kp = static_cast<std::int32_t>(columns.size());
  std::vector<std::string> definitions;
  for (std::int32_t ec = 0; ec < r; ++ec)
    definitions.push_back(ErrorCorrectionDefinition(ec + 1, *normalised[static_cast<std::size_t>(ec)]));
  // Points at a local vector for the length of the output loop and is cleared before the function
  // returns.
  run.out.tableNotes = &definitions;

  // beta(j, e): equation e's coefficients on the lag-0 terms of variable j.
  std::vector<double> beta(static_cast<std::size_t>(nv) * static_cast<std::size_t>(r), 0.0);
  // Stored by columns, one per cointegrating equation. Terms on anything but a system variable,
  // such as a constant, have no row and are skipped; a variable listed twice has its coefficients
  // added.
  for (std::int32_t ec = 0; ec < r; ++ec) {
    const EQUATION* c = normalised[static_cast<std::size_t>(ec)];
    for (std::int32_t t = 0; t < c->termCount; ++t) {
      if (c->terms[t].lag != 0) continue;
      const auto at = std::find(d.variables.begin(), d.variables.end(), c->terms[t].variable);
      if (at == d.variables.end()) continue;
      beta[static_cast<std::size_t>(ec) * static_cast<std::size_t>(nv) + static_cast<std::size_t>(at - d.variables.begin())] +=
          c->Coefficients()[t];
    }
  }

  ObsRowSource rows = StandardRowSource(columns.data(), kp);
  InstallMaskSkip(rows, range);
  std::vector<double> row(static_cast<std::size_t>(kp) + 1);
  Packed inverse(PackedLength(kp), 0.0);
  AccumulateXX(inverse.data(), nullptr, rows, kp, row.data(), range, 0);
  // Every equation below uses this one inverse and rank, as they differ only in their dependent.
  const std::int32_t rank = SymPackedFactor(inverse.data(), kp, kPackedInverse, nullptr, nullptr);

  std::vector<double> alpha(static_cast<std::size_t>(n) * static_cast<std::size_t>(r), 0.0);
  std::vector<double> lagSums(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0);
  for (std::int32_t i = 0; i < n; ++i) {
    EQUATION* e = d.equations[static_cast<std::size_t>(i)];
    StoreKalmanMatrix(run, i, inverse.data(), kp);
    double* dy = EntryArray(range);
    for (std::int32_t t = range.first; t <= range.last; ++t)
      dy[t] = TermValueAt(e->dependent, t) - TermValueAt(e->dependent, t - 1);
    std::vector<double> xy(static_cast<std::size_t>(kp));
    AccumulateXy(xy.data(), rows, kp, row.data(), range, dy);
    std::vector<double> b(static_cast<std::size_t>(kp));
    SymPackedTimesVector(inverse.data(), xy.data(), b.data(), kp);
    RefineLeastSquaresSolution(inverse.data(), rows, dy, kp, row.data(), range, b.data());
    // The error-correction columns were added last, so their coefficients are the final r of b:
    // with kp = 10 and r = 2 they are b[8] and b[9].
    for (std::int32_t ec = 0; ec < r; ++ec)
      alpha[static_cast<std::size_t>(ec) * static_cast<std::size_t>(n) + static_cast<std::size_t>(i)] =
          b[static_cast<std::size_t>(kp - r + ec)];
    // Builds row i of the identity less the sum of the lagged-difference coefficients. Each
    // variable owns L-1 consecutive slots of b, so with L = 3 variable 1 contributes b[2] and
    // b[3]. With L = 1 there are no differences and the row stays that of the identity.
    lagSums[static_cast<std::size_t>(i) * static_cast<std::size_t>(n) + static_cast<std::size_t>(i)] = 1.0;
    for (std::int32_t j = 0; j < n; ++j)
      for (std::int32_t q = 0; q < L - 1; ++q)
        lagSums[static_cast<std::size_t>(j) * static_cast<std::size_t>(n) + static_cast<std::size_t>(i)] -=
            b[static_cast<std::size_t>(j * (L - 1) + q)];

    SystemEquationFit fit;
    fit.equation = e;
    fit.dependent = e->dependent;
    fit.dependentData = dy;
    fit.terms = terms.data();
    fit.labels = labels.data();
    fit.rows = rows;
    fit.k = kp;
    fit.coefficients = b.data();
    fit.inverse = inverse.data();
    fit.rank = rank;
    fit.rankUsed = rank;
    // The fit's terms are not the equation's own level terms, so the coefficients are copied by
    // hand below instead.
    fit.storeInEquation = false;
    run.residuals[static_cast<std::size_t>(i)] = OutputSystemEquation(run.out, i, fit, run.last);
    // The error-correction regressors are no terms an equation or a later
    // regression could reuse.
    run.last.capabilities &= ~kReusableAsTerms;
    // The level terms keep the differenced-form estimates first; the
    // slots past them hold 0.
    double* coefficients = e->Coefficients();
    for (std::int32_t j = 0; j < e->termCount; ++j) coefficients[j] = j < kp ? b[static_cast<std::size_t>(j)] : 0.0;
    StoreCohistory(run, b.data(), kp);
  }
  // Forms alpha times beta transposed, the n by n matrix of long-run responses to the lagged
  // levels. Its rank cannot exceed r.
  std::vector<double> pi(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0);
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j < n; ++j)
      for (std::int32_t ec = 0; ec < r; ++ec)
        pi[static_cast<std::size_t>(j) * static_cast<std::size_t>(n) + static_cast<std::size_t>(i)] +=
            alpha[static_cast<std::size_t>(ec) * static_cast<std::size_t>(n) + static_cast<std::size_t>(i)] *
            beta[static_cast<std::size_t>(ec) * static_cast<std::size_t>(nv) + static_cast<std::size_t>(j)];
  // The count of columns actually built, which ExecuteESTIMATE later passes to
  // PublishSystemCoefficients.
  run.maxTerms = kp;
  PublishReservedRectangular("%VECMPI", pi.data(), n, n);
  PublishReservedRectangular("%VECMALPHA", alpha.data(), n, r);
  PublishReservedRectangular("%VARLAGSUMS", lagSums.data(), n, n);
  // definitions is destroyed on return, so the pointer to it must not stay in run.out.
  run.out.tableNotes = nullptr;
}

// Masks the entries where the series at the lag has no value.
void MaskTerm(EntryRange& range, SERIES* series, std::int32_t lag) {
  const RegressorTerm term{series, lag};
  MaskMissingOfTerms(range, &term, 1);
}

// The range of the error-correction form: the first equation's terms and
// every dependent, then each normalised equation's terms one lag further.
void SetCointegratedRange(EstimateRun& run, const std::vector<EQUATION*>& normalised) {
  EntryRange& range = run.range;
  EQUATION* first = run.def.equations[0];
  DefaultRangeOfTerms(range, first->terms, first->termCount);
  for (EQUATION* e : run.def.equations) range.DefaultFromSeries(e->dependent, 0);
  // The regressor at entry e reads each term at e-1-lag, so a term at lag 0 needs data from one
  // entry before the range starts.
  for (EQUATION* c : normalised)
    for (std::int32_t t = 0; t < c->termCount; ++t)
      if (SeriesNumber(c->terms[t].variable) != 0) range.DefaultFromSeries(c->terms[t].variable, c->terms[t].lag + 1);
  range.SetSmplMask(Interpreter().optionValues[kOptSmpl]);
  MaskMissingOfTerms(range, first->terms, first->termCount);
  for (EQUATION* e : run.def.equations) MaskTerm(range, e->dependent, 0);
  for (EQUATION* c : normalised)
    for (std::int32_t t = 0; t < c->termCount; ++t) MaskTerm(range, c->terms[t].variable, c->terms[t].lag + 1);
}

void SetCommonRange(EstimateRun& run) {
  EntryRange& range = run.range;
  // Two passes: the first settles the end points from every equation, and the second masks missing
  // values over that final range. An entry missing in one equation is therefore dropped from all
  // of them.
  for (EQUATION* e : run.def.equations) {
    range.DefaultFromSeries(e->dependent, 0);
    DefaultRangeOfTerms(range, e->terms, e->termCount);
  }
  range.SetSmplMask(Interpreter().optionValues[kOptSmpl]);
  for (EQUATION* e : run.def.equations) {
    MaskMissingOfTerms(range, e->terms, e->termCount);
    MaskTerm(range, e->dependent, 0);
  }
}

// Sigma = sum u u' / total weight over the range; %SIGMA, CVO, SIGMA, the
// model's covariance, %LOGDET and %LOGL.
void PublishResidualCovariance(EstimateRun& run) {
  const std::int32_t n = run.n;
  // The residual series take the place of regressors, so the usual X'X routine yields their cross
  // products.
  std::vector<const double*> columns(run.residuals.begin(), run.residuals.end());
  ObsRowSource rows = StandardRowSource(columns.data(), n);
  InstallMaskSkip(rows, run.range);
  std::vector<double> row(static_cast<std::size_t>(n) + 1);
  Packed sigma(PackedLength(n), 0.0);
  // The divisor has no correction for the number of regressors: 100 unweighted entries divide by
  // 100 whatever the term counts.
  AccumulateXX(sigma.data(), nullptr, rows, n, row.data(), run.range, xxflags::kDivideWeight);
  if (OptionSwitch(kOptSigma)) {
    std::vector<char> labels(static_cast<std::size_t>(n) * kLabelBytes + 1, '\0');
    for (std::int32_t i = 0; i < n; ++i)
      FormatRegressorLabel(labels.data() + static_cast<std::size_t>(i) * kLabelBytes,
                           run.def.equations[static_cast<std::size_t>(i)]->dependent, 0);
    // The report takes a writable pointer, so it gets a copy; sigma itself is still to be stored
    // and published.
    Packed shown = sigma;
    ShowMatrixReport("Covariance\\Correlation Matrix of Residuals", labels.data(), shown.data(), n, 1);
  }
  if (OptionWritten(kOptCvout)) StoreSymmetric(OptionField(kOptCvout), sigma.data(), n);
  if (run.def.model) run.def.model->SetCovarianceData(sigma.data(), n);
  PublishReservedSymmetric("%SIGMA", sigma.data(), n);
  Packed factor = sigma;
  double logdet = 0.0;
  const std::int32_t rank = SymPackedFactor(factor.data(), n, kPackedFactor, &logdet, nullptr);
  // A singular covariance has no usable log determinant, so both %LOGDET and %LOGL become missing.
  if (rank != n) logdet = NAValue;
  PublishReservedReal("%LOGDET", logdet);
  // The Gaussian log likelihood at its own covariance estimate, where the quadratic term reduces
  // to n per entry. With 100 entries, 2 equations and a log determinant of 0 it is about -183.8 -
  // 100 = -283.8.
  const double nobs = run.nobs;
  PublishReservedReal("%LOGL", IsNA(logdet) ? NAValue
                                            : -nobs * n * kHalfLogTwoPi - (n + logdet) * nobs * 0.5);
}

}  // namespace

// The entry range takes up fields 1 and 2, which is why ExecuteESTIMATE reads the residual and
// coefficient series from fields 3 and 4.
constexpr InstructionDeclaration kEstimateDeclaration{
    kCodeEstimate,
    "ESTIMATE",
    {typeid_::kEntryRange, typeid_::kSeriesRealByAddress, typeid_::kSeriesRealByAddress, typeid_::kInteger,
     typeid_::kInteger},
    ZOLT_OPTION_ROWS(ESTIMATE_OPTIONS),
    {{"OUT", "CVO"}},
    {},
    {"LAG", "TIT"}};

void ExecuteESTIMATE() {
  EstimateRun run;
  const bool fromModel = OptionWritten(kOptModel);
  if (fromModel) {
    auto* model = static_cast<MODEL*>(OptionField(kOptModel));
    if (!model) RaiseMissingObject();
    run.def = DefinitionFromModel(model);
  } else {
    run.def = ProcessSystem();
  }
  SystemDefinition& d = run.def;
  // The code below reads equations[0] without a further test, so an empty system has to stop here.
  if (d.state != systemstate::kComplete || d.EquationCount() == 0) RaiseError(1104);
  run.n = d.EquationCount();
  const std::int32_t n = run.n;

  SERIES* residualBase = SeriesField(3);
  // A series whose number is below 1 counts as not given.
  if (residualBase && SeriesNumber(residualBase) < 1) residualBase = nullptr;
  SERIES* coefficientBase = SeriesField(4);
  if (coefficientBase && SeriesNumber(coefficientBase) < 1) coefficientBase = nullptr;
  MATRIX* residualArray = OptionWritten(kOptResids) ? static_cast<MATRIX*>(OptionField(kOptResids)) : nullptr;
  if (residualArray) residualArray->Dimension(n, 1);
  run.cohistory = OptionWritten(kOptCohistory);
  // Each equation would write its coefficients to the same entry of the same series, and only the
  // last would survive, so the request is dropped with a warning when there are several equations.
  if (run.cohistory && n > 1) {
    ReportWarning(1111);
    run.cohistory = false;
  }

  for (EQUATION* e : d.equations) RefuseConstantDependent(e->dependent, "ESTIMATE");
  // The range: the common sample of every equation.
  run.range = RangeFromParameters(1);
  run.range.defaultsPending = 1;
  // The mask starts empty; SetCommonRange or SetCointegratedRange builds it from SMPL and the
  // missing values.
  run.range.mask = nullptr;
  std::vector<EQUATION*> normalised;
  std::int32_t total = 0;
  if (d.hasErrorCorrection) {
    // The order of this list numbers the terms: the first equation becomes EC1, the second EC2.
    for (EQUATION* c : d.errorCorrectionEquations) {
      c->CheckDefined(true);
      normalised.push_back(PrepareCointegratingEquation(*d.model, *c));
    }
    SetCointegratedRange(run, normalised);
    // Each variable's deepest lag gives way to the error-correction terms.
    run.maxTerms = d.equations[0]->termCount - d.VariableCount() + static_cast<std::int32_t>(normalised.size());
    total = n * run.maxTerms;
  } else {
    SetCommonRange(run);
    for (EQUATION* e : d.equations) {
      total += e->termCount;
      run.maxTerms = std::max(run.maxTerms, e->termCount);
    }
  }
  PublishReservedInteger("%NREGSYSTEM", total);
  // Evaluated over the range, so the range must be settled, and before Check() so that entries
  // dropped here are not counted. The modes differ at zero: a zero spread drops the entry, a zero
  // weight does not.
  if (std::int32_t* words = CompileOption(kOptSpread))
    run.range.spread = EvaluateOverRange(run.range, words, evalmode::kDropNonPositive);
  if (std::int32_t* words = CompileOption(kOptWeight))
    run.range.weights = EvaluateOverRange(run.range, words, evalmode::kDropNegative);
  run.nobs = run.range.Check();
  if (run.nobs <= 0) RaiseEmptyRange();
  // A mask that excludes nothing is removed, which spares the row sources a test at each entry.
  if (run.range.mask && !run.range.HasExclusions()) run.range.mask = nullptr;

  const bool print = OptionSwitch(kOptPrint);
  // The tests are on by default but follow printing: with printing off they run only if FTESTS was
  // written.
  const bool tests = d.isVar && OptionSwitch(kOptFtests) && (OptionWritten(kOptFtests) || print);
  run.knownVariances = d.kalmanState != 0 && d.varianceConcentrated == 0;
  run.report = new REGOUT(print ? 1 : 0);
  run.residuals.assign(static_cast<std::size_t>(n), nullptr);
  SystemOutput& out = run.out;
  out.report = run.report;
  out.print = print;
  out.tests = tests && !d.hasErrorCorrection;
  out.range = &run.range;
  out.residualBase = residualBase;
  out.residualArray = residualArray;
  out.coefficientBase = coefficientBase;
  out.dfCorrection = OptionWritten(kOptDfc) ? OptionInteger(kOptDfc) : 0;
  out.lagCount = d.LagCount();
  out.variableCount = d.VariableCount();
  out.variables = d.variables.data();

  // Error correction takes precedence over a prior, and the OLS option sets a prior aside.
  if (d.hasErrorCorrection) {
    out.method = "Cointegrated Least Squares";
    EstimateCointegrated(run, normalised);
  } else if (d.priorType == priortype::kNone || OptionSwitch(kOptOls)) {
    out.method = "Least Squares";
    EstimateLeastSquares(run);
  } else {
    out.method = "Mixed Estimation";
    EstimateMixed(run);
  }
  // Tests asked for by name are shown even when printing is off.
  if (run.report->RowCount() > 0 && (print || tests)) {
    run.report->FitColumns(0, 5);
    OutputReport(run.report, run.report->Title());
  }

  SaveSystemRange(run.range);
  // run.def is a copy, so the new state must be set on the system itself. It is set only once the
  // estimator has filled the Kalman matrices, and not at all for a system taken from a model.
  if (!fromModel && ProcessSystem().kalmanState == 1) ProcessSystem().kalmanState = 2;

  PublishReservedInteger("%NVAR", n);
  // All coefficients plus the distinct elements of the residual covariance: 10 coefficients in 2
  // equations give 10 + 3 = 13. It must be set before the results are published.
  run.last.freeParameters = total + n * (n + 1) / 2;
  PublishRegressionResults(run.last, 0, publishbits::kSaveLast | publishbits::kCounts);
  // EstimateCointegrated has already published %VARLAGSUMS from the differenced form.
  if (!d.hasErrorCorrection) PublishSystemLagSums(d);
  PublishSystemCoefficients(d, run.maxTerms, OptionWritten(kOptCoeffs) ? OptionField(kOptCoeffs) : nullptr,
                            d.hasErrorCorrection ? run.maxTerms : 0);
  if (d.model) {
    d.model->start = run.range.first;
    d.model->end = run.range.last;
  }
  PublishResidualCovariance(run);
}
