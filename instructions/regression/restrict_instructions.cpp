// RESTRICT and MRESTRICT: the Wald test of linear restrictions R b = r on
// the last regression, the restricted coefficients and covariance, and the
// restricted regression recomputed from its data.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/report/output_report.h"
#include "core/text/na_value.h"
#include "estimation/least_squares/composite_regressors.h"
#include "estimation/least_squares/cross_products.h"
#include "estimation/output/last_regression.h"
#include "estimation/output/publish.h"
#include "estimation/output/reg_work.h"
#include "estimation/output/regout.h"
#include "estimation/output/regression_targets.h"
#include "estimation/regressors/obs_row.h"
#include "estimation/regressors/term_data.h"
#include "estimation/regressors/term_ranges.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/regression/coefficient_selection.h"
#include "instructions/regression/regression_instructions.h"
#include "instructions/regression/test_statistic.h"
#include "language/interpreter/supplementary_cards.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/equation_value.h"
#include "language/values/frml_value.h"
#include "language/values/matrix_value.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/matrix/sym_packed_products.h"

namespace {

// RESTRICT and MRESTRICT.
#define RESTRICT_OWN_OPTIONS(X) \
  X(kRestrictCoeffs, "COE", typeid_::kVarVectorReal, 0) \
  X(kRestrictCovmat, "COV", typeid_::kVarSymmetricReal, 0) \
  X(kRestrictReplace, "REP", kSwitchOption, 0) \
  X(kRestrictCreate, "CRE", kSwitchOption, 0) \
  X(kRestrictDefine, "DEF", typeid_::kEquationByAddress, 0) \
  X(kRestrictVcv, "VCV", kSwitchOption, 0) \
  X(kRestrictFrml, "FRM", typeid_::kVarFrmlReal, 0) \
  X(kRestrictUnravel, "UNR", kSwitchOption, 0) \
  X(kRestrictVector, "VEC", kSwitchOption, 0)
// The slots continue after the shared test options, so RESTRICT_OPTIONS must list
// TEST_STATISTIC_OPTIONS first; otherwise the enum values and the option rows of the declarations
// would no longer line up.
ZOLT_OPTION_ENUM_AFTER(RestrictOption, RESTRICT_OWN_OPTIONS, testoption::kLeadingCount);
#define RESTRICT_OPTIONS(X) TEST_STATISTIC_OPTIONS(X) RESTRICT_OWN_OPTIONS(X)

constexpr std::int32_t kRestrictedPublish = 0x6f;

// Entries in the lower triangle of an n x n symmetric matrix stored by rows. It also serves as the
// offset of row n, so element (i, j) with j <= i is at Packed(i) + j: Packed(3) is 6, and (2, 1)
// is at 3 + 1 = 4.
std::size_t Packed(std::int32_t n) { return static_cast<std::size_t>(n) * static_cast<std::size_t>(n + 1) / 2; }

// The restrictions: R (k x nreg, by rows) and r.
struct Restrictions {
  std::int32_t k = 0;
  // Row i of R starts at i * nreg, and r[i] is the value its combination of coefficients is held
  // to.
  std::vector<double> R, r;
};

// True when the instruction itself writes PRINT and switches it on; a default that is on does not
// count. Recompute tests the plain switch instead, so its report follows the default as well.
bool PrintGivenOn() { return OptionWritten(testoption::kPrint) && OptionSwitch(testoption::kPrint); }

// The report of the restricted regression: header and dependent line.
REGOUT* StartReport(RegWork& w, bool print) {
  // The caller must pass the returned report to FinishReport, which hands it to OutputReport when
  // it is printed and deletes it otherwise.
  auto* report = new REGOUT(print ? 1 : 0);
  report->WriteHeader(w, print ? 1 : 0, "Linear Model", "Restricted Regression");
  return report;
}

// Without CREATE the coefficients in w are replaced but its covariance is not, so that caller
// passes false to keep a mismatched covariance out of the table.
void FinishReport(REGOUT* report, RegWork& w, bool withCovariance) {
  REGTABLEOUTPUT table;
  FillRegTableOutput(w, table);
  if (!withCovariance) table.hasCovariance = 0;
  table.zeroRowReason = zerorow::kRestricted;
  report->WriteCoefficientTable(table);
  if (report->PrintFlag()) {
    report->FitColumns(0, 5);
    OutputReport(report, report->Title());
  } else {
    delete report;
  }
}

// The whole restricted regression from the data: residuals, fit, report,
// publishing and the outputs the instruction names.
void Recompute(std::int32_t firstOutput, std::int32_t rank, const double* coefficients, const double* covariance) {
  RegWork w;
  InitRegWork(w);
  RestoreLastRegression(w);
  // Kept from before any expansion: the arrays passed in are counted by the regressors as fitted,
  // and they must be in w before ExpandCompositeRegressors restates it and possibly changes
  // regressorCount.
  const std::int32_t fitted = w.regressorCount;
  for (std::int32_t i = 0; i < fitted; ++i) w.coefficients[i] = coefficients[i];
  for (std::size_t i = 0; i < Packed(fitted); ++i) w.covariance[i] = covariance[i];
  // Restated in the series the encoded regressors were made of; an entry
  // where one of those has no data any more gives no residual.
  if (OptionSwitch(kRestrictUnravel) && ExpandCompositeRegressors(w))
    MaskMissingOfTerms(w.range, w.terms, w.regressorCount);
  const std::int32_t k = w.regressorCount;
  // Remembered because the rescaling further down needs to know how the restored covariance was
  // expressed before the form chosen now replaces it.
  const std::int32_t oldDistribution = w.testDistribution;
  w.testDistribution = TestUsesFForm() ? 1 : 2;
  w.varianceKind = w.testDistribution == 1 ? 0 : 2;
  // The unrestricted degrees of freedom plus the restrictions' rank.
  w.rankAdjustment += fitted - k - rank;
  w.rank = fitted - rank;
  // A least-squares fit stays one under its restrictions (the working
  // arrays' allocation cleared the mark): its R-squared, regression F and
  // likelihood are those of the restricted residuals, the likelihood
  // computed afresh from them.
  w.leastSquaresFit = LastRegressionImage().leastSquaresFit;
  w.logLikelihood = NAValue;
  w.hasCovariance = 1;

  // The row source is set up after the expansion, since it has to match the final terms and their
  // count.
  TermDataPointers(w.terms, k, w.columnData);
  w.rows = StandardRowSource(w.columnData, k);
  InstallMaskSkip(w.rows, w.range);
  w.dependent->MakeRangeAvailable({w.range.first, w.range.last}, "Using");
  w.dependentData = w.dependent->RealData();
  const std::size_t length = static_cast<std::size_t>(w.range.last - w.range.first) + 1;
  auto* block = static_cast<double*>(MemAllocTemp(length, sizeof(double)));
  // Shifted so that residuals are indexed by entry number: for a range of 5 to 104 the block holds
  // 100 values and residuals[5] is block[0].
  double* residuals = block - static_cast<std::ptrdiff_t>(w.range.first);
  ComputeResidualsOverRange(residuals, w.dependentData, w.rows, w.coefficients, k, w.tableStdErrors, w.range);
  w.residuals = residuals;

  const bool print = OptionSwitch(testoption::kPrint);
  REGOUT* report = StartReport(w, print);
  report->WriteDependentLine(w, 0);
  // Comes before the rescaling of the covariance, which reads w.seesq.
  ComputeFitSums(w, residuals, w.dependentData, w.range);
  // The covariance keeps its meaning when the form changes how it is read:
  // stored without SEESQ for small-sample statistics, whole otherwise.
  if (oldDistribution == 1 && w.testDistribution == 2) {
    // With a seesq of 4, a stored 0.5 becomes 2 here, and the opposite change of form turns 2 back
    // into 0.5. That division is skipped when seesq is zero, as with a perfect fit.
    for (std::size_t i = 0; i < Packed(k); ++i) w.covariance[i] *= w.seesq;
  } else if (oldDistribution != 1 && w.testDistribution == 1 && w.seesq > 0.0) {
    for (std::size_t i = 0; i < Packed(k); ++i) w.covariance[i] /= w.seesq;
  }
  report->WriteObservationLines(w, w.range, degreesrow::kDegreesRow);
  report->WriteStatistics(w);
  report->WriteLogLikelihood(w);
  report->WriteDurbinWatson(residuals, w.range);
  FinishReport(report, w, true);
  PublishRegressionResults(w, OptionSwitch(kRestrictVcv) ? 1 : 0, kRestrictedPublish);

  if (OptionWritten(kRestrictDefine))
    StoreRegressionInEquation(w, static_cast<EQUATION*>(OptionField(kRestrictDefine)), residuals);
  if (OptionWritten(kRestrictFrml))
    if (auto* frml = static_cast<FRML*>(OptionField(kRestrictFrml))) StoreRegressionInFrml(w, frml);
  // firstOutput is the parameter number of the residual series and the next one that of the
  // coefficient series: 2 and 3 for RESTRICT, 4 and 5 for MRESTRICT, whose two matrices come
  // before them.
  SetResidualSeries(w, SeriesField(firstOutput), residuals, w.range);
  StoreCoefficientSeries(SeriesField(firstOutput + 1), w.coefficients, k);
}

// Computes the test first, then as much of the restricted estimate as the options call for, writes
// it back to the last regression if asked, prints the test and finally reports or recomputes the
// regression. c.k must be at least 1, which both callers check.
void RunRestrictedRegression(Restrictions& c, std::int32_t firstOutput) {
  const RegWork& saved = LastRegressionImage();
  const std::int32_t nreg = saved.regressorCount, k = c.k;
  // The three flags build on one another: an update needs the covariance, and the covariance goes
  // with the coefficients. With none of these options given, the work stops at the test statistic.
  const bool update = OptionSwitch(kRestrictCreate) || OptionSwitch(kRestrictReplace);
  const bool wantCov = update || OptionWritten(kRestrictCovmat);
  const bool wantCoef = wantCov || OptionWritten(kRestrictCoeffs) || PrintGivenOn();
  const double* b = saved.coefficients;
  const double* V = saved.covariance;

  // A = R V R', W = R V (row i = V R_i'), e = r - R b.
  std::vector<double> A(Packed(k) + 1), W(static_cast<std::size_t>(k) * nreg + 1), e(static_cast<std::size_t>(k));
  std::vector<double> work(static_cast<std::size_t>(nreg) + 1), reference(Packed(k) + 1, 0.0);
  SymPackedCrossProducts(V, c.R.data(), A.data(), work.data(), nreg, k);
  for (std::int32_t i = 0; i < k; ++i) {
    const double* row = c.R.data() + static_cast<std::size_t>(i) * nreg;
    SymPackedTimesVector(V, row, W.data() + static_cast<std::size_t>(i) * nreg, nreg);
    double rb = 0.0;
    for (std::int32_t j = 0; j < nreg; ++j) rb += row[j] * b[j];
    // The shortfall of the restriction at the unrestricted estimate. For b = (0.4, 0.9), R = (1,
    // 1) and r = 1 it is 1 - 1.3 = -0.3.
    e[i] = c.r[i] - rb;
    // Packed(i) + i is the diagonal position; the off-diagonal entries of reference stay zero.
    reference[Packed(i) + i] = c.r[i] * c.r[i] + e[i] * e[i];
  }
  // A is overwritten with its inverse, which the quadratic form and the loops for M below rely on.
  // The rank can be below k when restrictions repeat one another, and it is this rank that later
  // corrects the degrees of freedom.
  const std::int32_t rank = SymPackedFactor(A.data(), k, kPackedInverse, nullptr, reference.data());
  // The Wald statistic e' A^-1 e. Continuing with V the identity, A is 2, its inverse 0.5, and the
  // statistic 0.09 * 0.5 = 0.045.
  const double statistic = SymPackedQuadForm(A.data(), e.data(), k);
  // A direction exists for a single restriction alone: -1 when R b exceeds r, as with e = -0.3.
  // With several restrictions the sign is +1.
  const double sign = k == 1 && e[0] < 0.0 ? -1.0 : 1.0;

  // Copies, so that writing to the last regression below cannot disturb the values later given to
  // the reports and to Recompute.
  std::vector<double> restricted(b, b + nreg), restrictedCov(V, V + Packed(nreg));
  if (wantCoef) {
    // M = A^-1 W; b_r = b + M' e; V_r = V - M' W.
    std::vector<double> M(static_cast<std::size_t>(k) * nreg + 1, 0.0), column(static_cast<std::size_t>(k));
    // Solves for M one regressor at a time. In the example W is (1, 1) and M is (0.5, 0.5).
    for (std::int32_t j = 0; j < nreg; ++j) {
      for (std::int32_t i = 0; i < k; ++i) column[i] = W[static_cast<std::size_t>(i) * nreg + j];
      for (std::int32_t i = 0; i < k; ++i) {
        double s = 0.0;
        for (std::int32_t l = 0; l < k; ++l) s += PackedAt(A.data(), i, l) * column[l];
        M[static_cast<std::size_t>(i) * nreg + j] = s;
      }
    }
    for (std::int32_t j = 0; j < nreg; ++j) {
      double s = 0.0;
      for (std::int32_t i = 0; i < k; ++i) s += M[static_cast<std::size_t>(i) * nreg + j] * e[i];
      // Both example coefficients move by 0.5 * -0.3 = -0.15, giving 0.25 and 0.75, which now add
      // up to the required 1.
      restricted[j] += s;
    }
    if (wantCov) {
      // V_r is symmetric, so the lower triangle in packed order is enough. In the example the
      // variances fall from 1 to 0.5 and the covariance becomes -0.5.
      for (std::int32_t p = 0; p < nreg; ++p)
        for (std::int32_t q = 0; q <= p; ++q) {
          double s = 0.0;
          for (std::int32_t i = 0; i < k; ++i)
            s += M[static_cast<std::size_t>(i) * nreg + p] * W[static_cast<std::size_t>(i) * nreg + q];
          restrictedCov[Packed(p) + q] -= s;
        }
    }
    // UNRAVEL asks for the estimate restated in other terms: these
    // targets, counted by the regressors as fitted, are left alone.
    const bool fillTargets = !OptionSwitch(kRestrictUnravel);
    if (fillTargets && OptionWritten(kRestrictCoeffs)) {
      auto* out = static_cast<double*>(RequireMatrix(static_cast<MATRIX*>(OptionField(kRestrictCoeffs))).Dimension(nreg, 1));
      for (std::int32_t j = 0; j < nreg; ++j) out[j] = restricted[j];
    }
    if (fillTargets && wantCov && OptionWritten(kRestrictCovmat)) {
      auto* out =
          static_cast<double*>(RequireMatrix(static_cast<MATRIX*>(OptionField(kRestrictCovmat))).Dimension(nreg, nreg));
      for (std::size_t j = 0; j < Packed(nreg); ++j) out[j] = restrictedCov[j];
    }
  }
  // CREATE and REPLACE both store the restricted values in the last regression. This has to follow
  // the computations above, which read b and V directly from it.
  if (update) {
    RegWork w;
    InitRegWork(w);
    RestoreLastRegression(w);
    for (std::int32_t j = 0; j < nreg; ++j) w.coefficients[j] = restricted[j];
    for (std::size_t j = 0; j < Packed(nreg); ++j) w.covariance[j] = restrictedCov[j];
    CopyArraysToLastRegression(w);
    PublishRegressionResults(w, 0, publishbits::kCoefficients);
  }

  // Printed on every path, ahead of the report of the restricted regression.
  PrintTestStatistic(TestTitle(), statistic, sign, k, rank);

  // Without CREATE there is at most a table of restricted coefficients, and that needs PRINT
  // written on the instruction as well as the saved regression's capability bit 8.
  if (!OptionSwitch(kRestrictCreate)) {
    if (PrintGivenOn() && (saved.capabilities & 8)) {
      RegWork w;
      InitRegWork(w);
      RestoreLastRegression(w);
      for (std::int32_t j = 0; j < nreg; ++j) w.coefficients[j] = restricted[j];
      REGOUT* report = StartReport(w, true);
      report->WriteDependentLine(w, 0);
      FinishReport(report, w, false);
    }
    return;
  }
  // If the last regression lacks this capability bit, CREATE has still updated its coefficients
  // and covariance above, but no residuals, fit or output series are produced.
  if (saved.capabilities & 0x20) Recompute(firstOutput, rank, restricted.data(), restrictedCov.data());
}

}  // namespace

constexpr InstructionDeclaration kRestrictDeclaration{
    kCodeRestrict,
    "RESTRICT",
    {typeid_::kInteger, typeid_::kSeriesRealByAddress, typeid_::kSeriesRealByAddress},
    ZOLT_OPTION_ROWS(RESTRICT_OPTIONS),
    {},
    {},
    {"VEC"}};

// Takes two supplementary cards per restriction: the coefficient numbers, then one weight for each
// and the value r. Cards "2 3" and "1 1 1" state that coefficients 2 and 3 add up to 1.
void ExecuteRESTRICT() {
  if (!FieldGiven(1)) RaiseError(403, "RESTRICT", "restrictions");
  Restrictions c;
  c.k = IntegerParameter(1, 0);
  if (c.k < 1) RaiseError(1502, "restrictions parameter", c.k, "positive");
  const RegWork& w = UsableLastRegression(0);
  const std::int32_t nreg = w.regressorCount;
  c.R.assign(static_cast<std::size_t>(c.k) * nreg + 1, 0.0);
  c.r.assign(static_cast<std::size_t>(c.k), 0.0);
  for (std::int32_t i = 0; i < c.k; ++i) {
    std::int32_t count = 0;
    const std::int32_t* numbers = ReadCardNumberList(0, count, typeid_::kInteger, true);
    // A copy of the list, because the conversion to column positions changes it in place and it is
    // still needed after the next card has been read.
    std::vector<std::int32_t> index(numbers, numbers + count);
    ToCoefficientIndices(index, nreg);
    std::int32_t read = 0;
    const auto* weights =
        static_cast<const double*>(ReadSupplementaryCard(count + 1, read, typeid_::kReal, false));
    // Weights add up when a coefficient is listed twice: 2 and 2 with weights 1 and 0.5 put 1.5 in
    // its column.
    for (std::int32_t j = 0; j < count; ++j) c.R[static_cast<std::size_t>(i) * nreg + index[j]] += weights[j];
    c.r[i] = weights[count];
  }
  RunRestrictedRegression(c, 2);
}

constexpr InstructionDeclaration kMrestrictDeclaration{
    kCodeMrestrict,
    "MRESTRICT",
    {typeid_::kInteger, typeid_::kRectangularReal, typeid_::kVectorReal, typeid_::kSeriesRealByAddress,
     typeid_::kSeriesRealByAddress},
    ZOLT_OPTION_ROWS(RESTRICT_OPTIONS),
    {},
    {},
    {"VEC"}};

// Takes the restrictions from matrices instead of cards; R is required, r may be left out.
void ExecuteMRESTRICT() {
  if (!FieldGiven(1)) RaiseError(403, "MRESTRICT", "restrictions");
  if (!FieldGiven(2)) RaiseError(403, "MRESTRICT", "R Matrix");
  Restrictions c;
  c.k = IntegerParameter(1, 0);
  // The matrices need the regression's size.
  const RegWork& w = UsableLastRegression(0);
  const std::int32_t nreg = w.regressorCount;
  if (c.k < 1) RaiseError(1502, "restrictions parameter", c.k, "positive");
  const auto* R = static_cast<const double*>(RequireMatrix(static_cast<MATRIX*>(ObjectField(2))).GetDataChecked(c.k, nreg));
  c.R.assign(static_cast<std::size_t>(c.k) * nreg + 1, 0.0);
  // The matrix is stored by columns and Restrictions by rows, so the loop transposes the layout.
  // With k = 2 and nreg = 3, row 0 of column 2 is read at 2 * 2 + 0 = 4 and written at 2.
  for (std::int32_t i = 0; i < c.k; ++i)
    for (std::int32_t j = 0; j < nreg; ++j)
      c.R[static_cast<std::size_t>(i) * nreg + j] = R[static_cast<std::size_t>(j) * c.k + i];
  // Stays zero when parameter 3 is omitted, so the test is then of R b = 0.
  c.r.assign(static_cast<std::size_t>(c.k), 0.0);
  if (FieldGiven(3)) {
    const auto* r = static_cast<const double*>(RequireMatrix(static_cast<MATRIX*>(ObjectField(3))).GetDataChecked(c.k, 1));
    for (std::int32_t i = 0; i < c.k; ++i) c.r[i] = r[i];
  }
  RunRestrictedRegression(c, 4);
}
