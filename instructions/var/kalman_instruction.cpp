// KALMAN: moves the system's estimates by one observation with the Kalman
// filter, the coefficients of each equation being the state: the entry
// after the range (or before it), an entry dropped, or a given observation.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/report/output_report.h"
#include "core/text/na_value.h"
#include "estimation/output/last_regression.h"
#include "estimation/output/regout.h"
#include "estimation/regressors/obs_row.h"
#include "estimation/regressors/term_data.h"
#include "estimation/regressors/term_ranges.h"
#include "estimation/var/kalman_update.h"
#include "estimation/var/saved_range.h"
#include "estimation/var/system_definition.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/var/system_estimates.h"
#include "instructions/var/system_output.h"
#include "instructions/var/var_instructions.h"
#include "language/interpreter/integer_parameter.h"
#include "language/statements/instruction_declaration.h"
#include "language/values/equation_value.h"
#include "language/values/matrix_value.h"
#include "language/values/model_value.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"
#include "numerics/matrix/sym_packed.h"

namespace {

// Moves the coefficients and packed covariance matrix of each equation by a single observation.
// The call first settles the entry t and the new range, then takes the equations in order: it
// assembles x, y and the variance v, gets f and w from KalmanCovarianceUpdate, and shifts the
// coefficients by the scaled prediction error. When there are fewer covariance matrices than
// equations, the later equations reuse the last f, w and sigma. The system must be complete; its
// saved range and kalmanState carry the position from one call to the next, except under TEMP,
// which works on copies.
#define KALMAN_OPTIONS(X) \
  X(kKalmanPrint, "PRI", kSwitchOption, 0) \
  X(kKalmanFtests, "FTE", kSwitchOption, 0) \
  X(kKalmanBack, "BAC", kSwitchOption, 0) \
  X(kKalmanRtype, "RTY", kChoiceOption, 1, "ALL CUR ONE REC") \
  X(kKalmanStartup, "STA", typeid_::kEntryNumber, 0) \
  X(kKalmanSmpl, "SMP", typeid_::kFormulaReal, 0) \
  X(kKalmanDrop, "DRO", typeid_::kEntryNumber, 0) \
  X(kKalmanAdd, "ADD", typeid_::kEntryNumber, 0) \
  X(kKalmanChange, "CHA", typeid_::kVarVectorReal, 0) \
  X(kKalmanTemp, "TEM", kSwitchOption, 0) \
  X(kKalmanResids, "RES", typeid_::kVarVectorSeriesReal, 0) \
  X(kKalmanCoeffs, "COE", typeid_::kVarRectangularReal, 0) \
  X(kKalmanCohistory, "COH", typeid_::kVarVectorSeriesReal, 0) \
  X(kKalmanTitle, "TIT", typeid_::kString, 0) \
  X(kKalmanY, "Y", typeid_::kVectorReal, 0) \
  X(kKalmanX, "X", typeid_::kVectorReal, 0) \
  X(kKalmanV, "V", typeid_::kVectorReal, 0) \
  X(kKalmanDiscount, "DIS", typeid_::kReal, 0)
// The same list makes the enum here and the option rows of the declaration, so an option is added,
// removed or moved in one place and the two stay in step.
ZOLT_OPTION_ENUM(KalmanOption, KALMAN_OPTIONS);

// Residual types of RTYPE.
enum ResidualType : int { kAll = 1, kCurrent = 2, kOneStep = 3, kRecursive = 4 };

// A SYMMETRIC matrix of the system, k x k (615, 601, 605).
double* SystemMatrix(MATRIX* m, std::int32_t k) {
  return static_cast<double*>(RequireMatrix(m).GetDataChecked(k, k));
}

}  // namespace

// The two integers are positional forms of PRINT and FTESTS: a nonzero third or fourth parameter
// turns the switch on.
constexpr InstructionDeclaration kKalmanDeclaration{
    kCodeKalman,
    "KALMAN",
    {typeid_::kSeriesRealByAddress, typeid_::kSeriesRealByAddress, typeid_::kInteger, typeid_::kInteger},
    ZOLT_OPTION_ROWS(KALMAN_OPTIONS),
    {},
    {},
    {"SMP", "TIT"}};

void ExecuteKALMAN() {
  SystemDefinition& s = ProcessSystem();
  if (s.state != systemstate::kComplete) RaiseError(1104);
  const bool given = OptionWritten(kKalmanX);
  const bool add = OptionWritten(kKalmanAdd);
  const bool drop = OptionWritten(kKalmanDrop);
  const bool startup = OptionWritten(kKalmanStartup);
  // State 1 means that no observation has been taken in since KFSET or STARTUP, so there is no
  // entry to step on from. The call must then name one by STARTUP or ADD, or bring its own X.
  if (s.kalmanState == 1 && !startup && !add && !given) RaiseError(1107);
  const std::int32_t n = s.EquationCount();
  bool cohistory = OptionWritten(kKalmanCohistory);
  // COHISTORY has one series for each coefficient of one equation, so with several equations it is
  // dropped with a warning and the update goes on.
  if (cohistory && n > 1) {
    ReportWarning(1111);
    cohistory = false;
  }
  const bool print = OptionSwitch(kKalmanPrint) || IntegerParameter(3, 0) != 0;
  const bool tests = (OptionSwitch(kKalmanFtests) || IntegerParameter(4, 0) != 0) && s.isVar;
  SERIES* residualBase = SeriesField(1);
  if (residualBase && SeriesNumber(residualBase) < 1) residualBase = nullptr;
  SERIES* coefficientBase = SeriesField(2);
  if (coefficientBase && SeriesNumber(coefficientBase) < 1) coefficientBase = nullptr;
  MATRIX* residualArray = OptionWritten(kKalmanResids) ? static_cast<MATRIX*>(OptionField(kKalmanResids)) : nullptr;
  if (residualArray) residualArray->Dimension(n, 1);
  const bool wantResiduals = print || tests || residualBase || residualArray;
  if (drop && add) RaiseError(1109);

  // The entry and the new range.
  const SavedSystemRange& saved = SavedRangeOfSystem();
  std::int32_t start = saved.first, end = saved.last;
  bool hasEntry = false;
  std::int32_t t = 0;
  // With a saved range of 10 to 50, a plain call takes t = 51, BACK takes 9, and DROP accepts 10
  // to 50 only. X without ADD has no entry at all, so the range and kalmanState stay as they were.
  if (!given) {
    hasEntry = true;
    if (drop) {
      t = OptionInteger(kKalmanDrop);
      if (t < start || t > end) RaiseError(1110, t, start, end);
    } else if (add) {
      t = OptionInteger(kKalmanAdd);
    } else if (startup) {
      s.kalmanState = 1;
      t = OptionInteger(kKalmanStartup);
    } else if (OptionSwitch(kKalmanBack)) {
      t = start - 1;
      start = t;
    } else {
      t = end + 1;
      end = t;
    }
  } else if (add) {
    hasEntry = true;
    t = OptionInteger(kKalmanAdd);
  }
  if (hasEntry) {
    // A filter that is just starting has no earlier entries, so the range shrinks to t alone
    // before the widening below.
    if (s.kalmanState == 1) start = end = t;
    end = std::max(end, t);
    // An entry added before the range widens it as one added after does.
    if (!drop) start = std::min(start, t);
    // Dropping an end of the range shortens it: 10 to 50 without 10 becomes 11 to 50. Dropping the
    // sole entry leaves start above end, and the residual output further down is then skipped.
    if (drop && t == start) start = t + 1;
    else if (drop && t == end) end = t - 1;
  }

  // Checked before any equation moves, so that a matrix of the wrong shape stops the call with the
  // estimates untouched.
  if (s.likelihoodMatrix) s.likelihoodMatrix->GetDataChecked(2, std::max(1, n));
  double* likelihood = s.likelihoodMatrix ? static_cast<double*>(s.likelihoodMatrix->Data()) : nullptr;
  const std::int32_t k0 = n > 0 ? s.equations[0]->termCount : 0;
  const double* xGiven = given ? static_cast<const double*>(
                                     RequireMatrix(static_cast<MATRIX*>(OptionField(kKalmanX))).GetDataChecked(k0, 1))
                               : nullptr;
  const double* yGiven = OptionWritten(kKalmanY) ? static_cast<const double*>(
                                                    RequireMatrix(static_cast<MATRIX*>(OptionField(kKalmanY))).GetDataChecked(n, 1))
                                              : nullptr;
  const double* vGiven = OptionWritten(kKalmanV) ? static_cast<const double*>(
                                                    RequireMatrix(static_cast<MATRIX*>(OptionField(kKalmanV))).GetDataChecked(n, 1))
                                              : nullptr;
  const bool temporary = OptionSwitch(kKalmanTemp);
  const double discount = OptionRealValue(kKalmanDiscount, 1.0);
  const std::int32_t rtype = OptionChoice(kKalmanRtype);

  EntryRange range = RangeFromSaved(saved, start, end);
  auto* report = new REGOUT(print ? 1 : 0);
  SystemOutput out;
  out.report = report;
  out.method = "Kalman Filter";
  out.print = print;
  out.tests = tests;
  out.range = &range;
  // Only RTYPE=ALL lets the output routine write residuals over the whole range. The other types
  // write the single entry t in the loop, so the targets are withheld here.
  out.residualBase = rtype == kAll ? residualBase : nullptr;
  out.residualArray = rtype == kAll ? residualArray : nullptr;
  out.coefficientBase = coefficientBase;
  out.lagCount = s.LagCount();
  out.variableCount = s.VariableCount();
  out.variables = s.variables.data();
  out.computeResiduals = wantResiduals;

  const auto kalmanCount = static_cast<std::int32_t>(s.kalmanMatrices.size());
  const auto tvaryingCount = static_cast<std::int32_t>(s.tvaryingMatrices.size());
  // These live outside the equation loop on purpose: a plain VAR may have one covariance matrix,
  // and its equations after the first read the w, f and sigma left by the first.
  std::vector<double> w, sigmaCopy, x;
  double f = 0.0;
  const double* sigma = nullptr;
  bool wroteOutput = false;
  RegWork record;
  for (std::int32_t i = 0; i < n; ++i) {
    EQUATION* e = s.equations[static_cast<std::size_t>(i)];
    const std::int32_t k = e->termCount;
    const bool scaled = s.varianceConcentrated != 0;
    double* ownSigma = nullptr;
    const double* noise = nullptr;
    if (i < kalmanCount) {
      ownSigma = SystemMatrix(s.kalmanMatrices[static_cast<std::size_t>(i)], k);
      // The noise of TVARYING belongs to a step in time, so an observation given by X without an
      // entry gets none.
      if (tvaryingCount > 0 && hasEntry)
        noise = SystemMatrix(s.tvaryingMatrices[static_cast<std::size_t>(std::min(i, tvaryingCount - 1))], k);
    }
    // The variance comes from V first, then from the constants or series of KFSET. It stays 1 when
    // the variance is concentrated out, and also when it is a series but there is no entry to read
    // it at.
    double v = 1.0;
    if (vGiven) v = vGiven[i];
    else if (!s.varianceConcentrated) {
      if (s.constantVariances) v = s.variances[static_cast<std::size_t>(i)];
      else if (hasEntry) v = TermValueAt(s.varianceSeries[static_cast<std::size_t>(i)], t);
    }

    // The observation.
    x.assign(static_cast<std::size_t>(k), 0.0);
    double y = 0.0;
    bool valid;
    if (given) {
      std::copy(xGiven, xGiven + k, x.begin());
      y = yGiven ? yGiven[i] : 0.0;
      // X without Y is allowed: the covariance step still receives x, but there is no prediction
      // error and the coefficients stay put.
      valid = yGiven && !IsNA(y);
    } else {
      y = TermValueAt(e->dependent, t);
      valid = !IsNA(y);
      // Stops at the first missing regressor. One NA makes the whole observation invalid for this
      // equation, and the entries of x after it stay zero.
      for (std::int32_t j = 0; j < k && valid; ++j) {
        const RegressorTerm& term = e->terms[j];
        x[static_cast<std::size_t>(j)] = TermValueAt(term.variable, t - term.lag);
        valid = !IsNA(x[static_cast<std::size_t>(j)]);
      }
    }

    if (i < kalmanCount) {
      double* target = ownSigma;
      // The update writes through step.sigma, so TEMP gives it a copy. The copy is declared
      // outside the loop because sigma still points to it when later equations are handled.
      if (temporary) {
        sigmaCopy.assign(ownSigma, ownSigma + PackedSize(k));
        target = sigmaCopy.data();
      }
      w.assign(static_cast<std::size_t>(k), 0.0);
      KalmanStep step;
      step.v = v;
      step.discount = discount;
      step.sigma = target;
      step.noise = noise;
      step.w = w.data();
      step.x = x.data();
      step.k = k;
      step.drop = drop;
      // Called for an invalid observation too, with the flag passed on, so the covariance step
      // itself decides what a missing observation changes.
      KalmanCovarianceUpdate(step, valid);
      f = step.f;
      sigma = target;
    }

    std::vector<double> bCopy;
    double* b = e->Coefficients();
    // Copying b here means that the change, the residuals and the history below show the moved
    // coefficients while the equation keeps its own.
    if (temporary) {
      bCopy.assign(b, b + k);
      b = bCopy.data();
    }
    double predictionError = 0.0, change = 0.0;
    if (valid) {
      // With x = (1, 2), b = (0.5, 1) and y = 4 the fit is 2.5 and the error 1.5. If f = 3 and w =
      // (2, 1), change is 0.5 and b becomes (1.5, 1.5). DROP reverses the sign, and an f that is
      // not positive leaves b alone.
      for (std::int32_t j = 0; j < k; ++j) predictionError += x[static_cast<std::size_t>(j)] * b[j];
      predictionError = y - predictionError;
      change = f > 0.0 ? predictionError / f : 0.0;
      if (drop) change = -change;
      for (std::int32_t j = 0; j < k; ++j) b[j] += change * w[static_cast<std::size_t>(j)];
    }
    if (OptionWritten(kKalmanChange))
      if (auto* cha = static_cast<MATRIX*>(OptionField(kKalmanChange))) {
        auto* data = static_cast<double*>(cha->Dimension(k, 1));
        for (std::int32_t j = 0; j < k; ++j) data[j] = valid ? change * w[static_cast<std::size_t>(j)] : 0.0;
      }
    // Column i collects the sum of log f and the sum of squared errors over f; an error of 2 with
    // f = 4 adds log 4 and 1. KFSET zeroes the matrix, and TEMP calls add nothing.
    if (likelihood && valid && hasEntry && !temporary && f > 0.0) {
      likelihood[2 * i] += std::log(f);
      likelihood[2 * i + 1] += predictionError * predictionError / f;
    }
    if (rtype != kAll && hasEntry)
      if (SERIES* target = ResidualTarget(residualBase, residualArray, i)) {
        double value = NAValue;
        if (valid) {
          // CURRENT uses b after the update, while ONE keeps the error made before it. RECURSIVE
          // divides that error by the root of f: 1.5 with f = 2.25 gives 1. A missing observation
          // stores NA.
          if (rtype == kCurrent) {
            double fit = 0.0;
            for (std::int32_t j = 0; j < k; ++j) fit += x[static_cast<std::size_t>(j)] * b[j];
            value = y - fit;
          } else if (rtype == kOneStep) {
            value = predictionError;
          } else {
            value = f > 0.0 ? predictionError / std::sqrt(f) : NAValue;
          }
        }
        // The pointer is indexed by entry number, so t is used as it is, without subtracting the
        // start of the series.
        auto* data = reinterpret_cast<double*>(target->PrepareForWrite({t, t}));
        data[t] = value;
      }

    // Residuals over the range are computed afresh from the moved coefficients, so this block has
    // to follow the update of b.
    if (wantResiduals && sigma && range.first >= 1 && range.last >= range.first) {
      auto** columns = static_cast<const double**>(MemAllocTemp(static_cast<std::size_t>(k) + 1, sizeof(double*)));
      TermDataPointers(e->terms, k, columns);
      SystemEquationFit fit;
      fit.equation = e;
      fit.dependent = e->dependent;
      e->dependent->MakeRangeAvailable({range.first, range.last}, "Using");
      fit.dependentData = e->dependent->RealData();
      fit.terms = e->terms;
      fit.rows = StandardRowSource(columns, k);
      // Entries without data give no row.
      MaskMissingOfTerms(range, e->terms, k);
      const RegressorTerm dependentTerm{e->dependent, 0};
      MaskMissingOfTerms(range, &dependentTerm, 1);
      InstallMaskSkip(fit.rows, range);
      fit.k = k;
      fit.coefficients = b;
      // The filter's covariance matrix takes the place of the inverse that a regression would
      // supply.
      fit.inverse = sigma;
      fit.rank = k;
      fit.rankUsed = k;
      fit.scaled = scaled;
      // The output must not write back into the equation: under TEMP b is only a copy.
      fit.storeInEquation = false;
      OutputSystemEquation(out, i, fit, record);
      wroteOutput = true;
    }
    if (cohistory) {
      auto* list = static_cast<MATRIX*>(OptionField(kKalmanCohistory));
      if (list) {
        list->Dimension(k, 1);
        for (std::int32_t j = 0; j < k; ++j)
          if (auto* series = static_cast<SERIES*>(list->VectorElement(j + 1))) {
            auto* data = reinterpret_cast<double*>(series->PrepareForWrite({end, end}));
            data[end] = b[j];
          }
      }
    }
  }
  if (s.model && !temporary && hasEntry) {
    s.model->start = start;
    s.model->end = end;
  }
  // The equations share one report, so it is sized and shown once, after the last of them.
  if (wroteOutput && (print || tests)) {
    report->FitColumns(0, 5);
    OutputReport(report, report->Title());
  }
  if (s.isVar) {
    std::int32_t rows = 0;
    // Equations may differ in length, so the longest sets the number of rows.
    for (EQUATION* e : s.equations) rows = std::max(rows, e->termCount);
    PublishSystemCoefficients(s, rows, OptionWritten(kKalmanCoeffs) ? OptionField(kKalmanCoeffs) : nullptr);
    PublishSystemLagSums(s);
  }
  // This is what lets the next plain KALMAN go on from the new end without STARTUP. TEMP skips it,
  // so repeated temporary calls start from the same range.
  if (!temporary && hasEntry) {
    SaveSystemRange(range);
    if (LastRegressionExists()) SetLastRegressionRange(start, end);
    s.kalmanState = 2;
  }
}
