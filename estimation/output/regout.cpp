/*
 * Builds the regression report piece by piece, from title and fit statistics to residual tests and
 * the coefficient table, and publishes many of the same values in reserved variables. The work
 * record carries the intermediate results: the fit sums come first, then the observation count and
 * degrees of freedom, and from these the variances, R-squares and likelihood. Lines are placed at
 * the report's current row, which then moves on. When output is off, several steps skip their
 * lines but still update the record and publish. A flag raised for a fit without degrees of
 * freedom later silences the coefficient table's warning about zero standard errors.
 */
#include "estimation/output/regout.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "core/messages/errors.h"
#include "core/report/number_formatter.h"
#include "core/report/output_report.h"
#include "core/text/na_value.h"
#include "estimation/correlation/autocorrelations.h"
#include "estimation/output/publish.h"
#include "estimation/output/reg_work.h"
#include "language/interpreter/entry_range.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"
#include "language/values/workspace_calendar.h"
#include "numerics/distributions/chi_squared.h"
#include "numerics/distributions/f_distribution.h"
#include "numerics/distributions/student_t.h"
#include "numerics/special/log_two_pi.h"

namespace {

// Indexed by AddStatLine's formatIndex: 0 and 3 show four significant digits, 1 and 2 seven
// decimals.
constexpr const char* kStatFormats[] = {"%12.4lg", "%10.7lf", "%10.7lf", "%12.4lg"};
constexpr std::int32_t kLastColumn = 5;
// A sum of squared residuals at most this share of the dependent
// variable's is the rounding of an exact fit's residuals (each within some
// thousand units of rounding of the data).
constexpr double kExactFitShare = 1e3 * 1e3 * DBL_EPSILON * DBL_EPSILON;

// Whether an entry of the range takes part (the mask, when there is one).
bool Admitted(const SampleRange& range, std::int32_t t) { return !range.mask || range.Flag(t) != 0; }

// The same test with the mask held in locals: the loops over residuals
// below would otherwise reload it at every entry, as the residuals they
// read might alias the range.
struct AdmittedEntries {
  explicit AdmittedEntries(const SampleRange& range) : flags(range.mask), base(range.maskBase) {}
  // The flag of entry t sits at t - base, so with a base of 10 entry 12 reads flags[2]. Without a
  // mask all entries pass.
  bool operator()(std::int32_t t) const { return !flags || flags[static_cast<std::int64_t>(t) - base] != 0; }
  const std::int32_t* flags;
  std::int64_t base;
};

// Residuals are indexed by the range's own entry t, but the data, weights and spreads by the
// mapped entry this returns.
std::int32_t DataIndex(const EntryRange& range, std::int32_t t) { return range.indexMap ? range.indexMap[t] : t; }

}  // namespace

// Returning 0 means that no heading row goes above the coefficient. The table reads the buffer
// just after a nonzero return, so an implementation that returns nonzero must have filled it.
int REGTABLEOUTPUT::RowHeading(std::int32_t, char*) { return 0; }

void REGOUT::AddTitleRow(const char* text) {
  AddText(GetCurrentRow(), 0, kCellSpans | kCellLeft, text, kLastColumn);
  AdvanceCurrentRow(1);
}

// Each newline ends a row, and so does the terminating NUL: "a\nb" gives two rows, a trailing
// newline adds an empty one, and an empty string still gives one row.
void REGOUT::AddTextLines(const char* text) {
  std::string line;
  for (const char* p = text;; ++p) {
    if (*p == '\n' || *p == '\0') {
      AddTitleRow(line.c_str());
      line.clear();
      if (*p == '\0') break;
    } else {
      line.push_back(*p);
    }
  }
}

// The label spans columns 0 and 1 and the number stands in column 2, the column that also holds
// the coefficients in the table below.
void REGOUT::AddStatLineWithFormat(double value, const char* label, const char* format) {
  const std::int32_t row = GetCurrentRow();
  AddText(row, 0, kCellSpans | kCellLeft, label, 1);
  AddNumber(row, 2, kCellRight, value);
  SetCellFormat(row, 2, format);
  AdvanceCurrentRow(1);
}

void REGOUT::AddStatLine(double value, const char* label, int formatIndex) {
  // An index outside 0 to 3 takes the nearest format instead of reading past the table.
  AddStatLineWithFormat(value, label, kStatFormats[std::clamp(formatIndex, 0, 3)]);
}

void REGOUT::AddIntegerLine(std::int32_t value, const char* label) {
  const std::int32_t row = GetCurrentRow();
  AddText(row, 0, kCellSpans | kCellLeft, label, 1);
  AddInteger(row, 2, kCellRight, value);
  AdvanceCurrentRow(1);
}

// Runs before the other steps, because they read the noOutput it sets. The title row itself is
// written either way. With a method, the row gets the longer "Estimation by" wording and the
// report's title the shorter one; a null and an empty method are treated alike.
void REGOUT::WriteHeader(RegWork& w, int printFlag, const char* title, const char* method) {
  w.noOutput = printFlag == 0;
  char text[kDisplayBytes];
  if (method && *method) {
    FormatToBuffer(text, sizeof text, "%s - Estimation by %s", title, method);
    AddTitleRow(text);
    FormatToBuffer(text, sizeof text, "%s - %s", title, method);
    SetTitle(text);
  } else {
    AddTitleRow(title);
    SetTitle(title);
  }
}

void REGOUT::WriteStdErrorType(const RegWork& w, const char* classical) {
  if (!printFlag_) return;
  // Without a robust covariance there is just the caller's classical wording, and no row at all if
  // that is null.
  if (!w.robustRequested) {
    if (classical) AddTitleRow(classical);
    return;
  }
  static constexpr const char* kWindowNames[] = {"Flat", "Newey-West/Bartlett", "Newey-West/Bartlett", "Damped",
                                                 "Parzen", "Quadratic Spectral", "Flat", "Panel Cluster",
                                                 "White", "Flat"};
  const LagWindowSpec& s = w.lagWindow;
  char text[kDisplayBytes];
  // Clustering and the two DM types are recognised before the lag count is looked at, so they get
  // their own wording even with no lags.
  if (s.windowType == 7 || s.windowType == -2) {
    AddTitleRow("With Clustered Standard Error Calculations");
  } else if (s.windowType == 9) {
    AddTitleRow("With DM(1) Standard Error Calculations");
  } else if (s.windowType == 10) {
    AddTitleRow("With DM(2) Standard Error Calculations");
  } else if (s.lagCount != 0) {
    if (s.windowType == 5) {
      FormatToBuffer(text, sizeof text, "With Quadratic Spectral Standard Errors, Bandwidth %8.3lf", s.lagValue);
    } else {
      // The bounds test guards the name table: -1 stands for user weights, and other types outside
      // it are called Flat.
      const char* name = s.windowType == -1 ? "User Input"
                         : s.windowType >= 0 && s.windowType <= 9 ? kWindowNames[s.windowType]
                                                                  : "Flat";
      FormatToBuffer(text, sizeof text, "HAC Standard Errors with %s Window and %ld Lags", name, s.lagCount);
    }
    AddTitleRow(text);
  } else if (w.leastSquaresFit) {
    // Reached for a robust covariance with no lags, where the wording depends on whether the fit
    // is least squares.
    AddTitleRow("With Heteroscedasticity-Consistent (Eicker-White) Standard Errors");
  } else {
    AddTitleRow("With Heteroscedasticity/Misspecification Adjusted Standard Errors");
  }
}

// The order of the steps matters. The statistics need the sums and the observation count, the log
// likelihood may be computed by the statistics step, and one kind of J statistic is scaled by the
// residual variance set there. A caller that leaves out a step must have filled those fields
// already.
void REGOUT::WriteSummary(RegWork& w, const double* residuals, const double* dependentData, std::int32_t flags) {
  using namespace summarybits;
  if (flags & kDependent) WriteDependentLine(w, flags);
  if (flags & kFitSums) ComputeFitSums(w, residuals, dependentData, w.range);
  if (flags & kObservations)
    WriteObservationLines(w, w.range, (flags & kNoDegrees) != 0 ? degreesrow::kNoDegreesRow : degreesrow::kDegreesRow);
  if (flags & kFunctionValue) WriteFunctionValue(w);
  if (flags & kStatistics) WriteStatistics(w);
  if (flags & kLogLikelihood) WriteLogLikelihood(w);
  if (flags & kJSpecification) WriteJSpecification(w);
  if (flags & kDurbinWatson) WriteDurbinWatson(residuals, w.range);
}

void REGOUT::WriteDependentLine(const RegWork& w, std::int32_t flags) {
  // Comes before the test for a dependent variable, so the extra row is added even when there is
  // none to name.
  if (flags & summarybits::kNoDegrees) AddRows(1);
  if (!w.dependent) return;
  char text[kDisplayBytes];
  FormatToBuffer(text, sizeof text, "Dependent Variable %.16s", w.dependent->Name());
  AddTitleRow(text);
}

// Missing residuals or an empty range leave all the sums at 0. An entry whose residual is NA is
// left out of the dependent variable's sums too, so both sets of sums cover the same entries.
void ComputeFitSums(RegWork& w, const double* residuals, const double* dependentData, const EntryRange& range) {
  // The sums in locals: stores into w inside the loop would wait on each
  // other, as the data might alias them.
  double rss = 0.0, residualSum = 0.0, dependentSum = 0.0, dependentSumSquares = 0.0, sumLogWeights = 0.0;
  bool moves = false;  // a residual or dependent value that is not 0
  const AdmittedEntries admitted(range);
  // The direct loop requires that there is no spread, no weight and no index map, since each of
  // these changes the factor or the entry to read.
  if (range.last >= range.first && residuals && !range.spread && !range.weights && !range.indexMap) {
    // Unscaled entries read in place: the sums of the loop below with f = 1.
    for (std::int32_t t = range.first; t <= range.last; ++t) {
      const double e = residuals[t];
      if (!admitted(t) || IsNA(e)) continue;
      residualSum += e;
      rss += e * e;
      moves = moves || e != 0.0;
      if (dependentData) {
        const double y = dependentData[t];
        dependentSum += y;
        dependentSumSquares += y * y;
        moves = moves || y != 0.0;
      }
    }
  } else if (range.last >= range.first && residuals) {
    for (std::int32_t t = range.first; t <= range.last; ++t) {
      if (!Admitted(range, t) || IsNA(residuals[t])) continue;
      const std::int32_t d = DataIndex(range, t);
      double f = 1.0;
      // A spread of 4 and a weight of 9 give f = 0.5 * 3 = 1.5, so a residual of 2 adds 3 to the
      // residual sum and 9 to the sum of squares.
      if (range.spread) {
        f = 1.0 / std::sqrt(range.spread[d]);
        // Taken before the weight is multiplied in, so the spread alone enters the log sum that
        // the likelihood later adds.
        sumLogWeights += std::log(f);
      }
      if (range.weights) f *= std::sqrt(range.weights[d]);
      const double e = f * residuals[t];
      residualSum += e;
      rss += e * e;
      moves = moves || e != 0.0;
      if (dependentData) {
        const double y = f * dependentData[d];
        dependentSum += y;
        dependentSumSquares += y * y;
        moves = moves || y != 0.0;
      }
    }
  }
  w.rss = rss;
  w.residualSum = residualSum;
  w.dependentSum = dependentSum;
  w.dependentSumSquares = dependentSumSquares;
  w.sumLogWeights = sumLogWeights;
  // Squares past the largest double would report an infinite fit as NA
  // statistics beside coefficients that look right.
  if (!std::isfinite(w.rss) || !std::isfinite(w.dependentSumSquares))
    RaiseError(2100, "sums of squares of the fit");
  // Squares below the smallest full-precision double keep few digits or
  // none: standard errors shown as 0 or wrong in their leading digits.
  const bool residualsUnderflow = w.rss < DBL_MIN && w.rss != 0.0;
  // The moves flag tells true zeros from squares that vanished: a residual of 1e-170 squares to 0
  // in a double, yet it is not 0. An exact fit to data of ordinary size gives no warning, as the
  // dependent variable's squares are then large enough.
  if (moves && (residualsUnderflow || (w.rss == 0.0 && w.dependentSumSquares < DBL_MIN)))
    ReportWarning(3371);
  // Uses the observation count the record holds at this point. WriteObservationLines counts again
  // and WriteStatistics then recomputes the variance, so a caller using this function alone must
  // set the count first.
  w.degreesOfFreedom = w.ComputeDegreesOfFreedom();
  w.seesq = w.degreesOfFreedom != 0 ? w.rss / w.degreesOfFreedom : 0.0;
}

// The flag limits the warning to one per report and also tells WriteCoefficientTable that its zero
// standard errors have been explained.
void REGOUT::NoteNoDegreesOfFreedom(std::int32_t count) {
  if (!exactFit_) ReportWarning(3440, static_cast<long>(count));
  exactFit_ = true;
}

// The count comes from the mask alone; residuals are not consulted. It replaces the count in the
// record, and the degrees of freedom follow from it.
void REGOUT::WriteObservationLines(RegWork& w, const EntryRange& range, int degrees) {
  std::int32_t count = 0;
  for (std::int32_t t = range.first; t <= range.last; ++t)
    if (Admitted(range, t)) ++count;
  w.observations = count;
  // With 3 observations, 5 regressors and no corrections this is -2, and the count less this gives
  // back the 5 that the error below reports.
  w.degreesOfFreedom = w.ComputeDegreesOfFreedom();
  // As many parameters as observations fit them exactly: the estimate
  // stands (a rolling loop over short windows goes on), only its standard
  // errors and tests have nothing to stand on. More parameters than that
  // are not identified.
  if (degrees == degreesrow::kDegreesRow && w.degreesOfFreedom < 0)
    RaiseError(3211, static_cast<long>(count), static_cast<long>(count - w.degreesOfFreedom));
  if (degrees == degreesrow::kDegreesRow && w.degreesOfFreedom == 0) NoteNoDegreesOfFreedom(count);
  const bool noDegrees = degrees == degreesrow::kNoDegreesRow;
  const std::int32_t length = range.last >= range.first ? range.last - range.first + 1 : 0;
  // Entries 1 to 10 with 8 admitted leave 2 skipped. A range whose last entry precedes its first
  // has length 0.
  w.skipped = length - count;
  // The record is complete by now, so suppressing the lines does not affect later steps.
  if (w.noOutput) return;
  const CalendarScheme& calendar = WorkspaceCalendar();
  if (!calendar.IsUndated() && range.last >= range.first)
    AddTitleRow(calendar.DescribeRange(range.first, range.last, 2).c_str());
  AddIntegerLine(w.observations, "Usable Observations");
  if (!noDegrees) AddIntegerLine(w.degreesOfFreedom, "Degrees of Freedom");
  if (w.skipped != 0) {
    char text[kDisplayBytes];
    FormatToBuffer(text, sizeof text, "Skipped/Missing (from %ld)", length);
    AddIntegerLine(w.skipped, text);
  }
}

void REGOUT::WriteFunctionValue(const RegWork& w) {
  AddStatLineWithFormat(w.functionValue, "Function Value", "%15.8lg");
  PublishReservedReal("%FUNCVAL", w.functionValue);
}

// Takes the sums and counts already in the record and writes back the residual variance, sigmaSq
// unless it was given, and a log likelihood where none was supplied. R-squares, likelihood and the
// F test are for least squares fits; the mean and the error lines are for all.
void REGOUT::WriteStatistics(RegWork& w) {
  const double n = w.observations;
  const double mean = n > 0 ? w.dependentSum / n : 0.0;
  // Variation about the mean: for 1, 2, 3 it is 14 - 6 * 2 = 2. With no correction g is 2, so the
  // variance v is 1.
  const double tss = w.dependentSumSquares - w.dependentSum * mean;
  const double g = n - w.dfCorrection - 1.0;
  double v = g != 0.0 ? tss / g : 0.0;
  const std::int32_t df = w.degreesOfFreedom;
  w.seesq = df != 0 ? w.rss / df : 0.0;
  const double see = std::sqrt(w.seesq);
  // A given sigmaSq is an input to the likelihood and must survive; otherwise it is the sum of
  // squares over n, not over the degrees of freedom.
  if (w.varianceKind != 1) w.sigmaSq = n > 0 ? w.rss / n : 0.0;
  double r2 = 0.0, rbar2 = 0.0, ur2 = 0.0;
  // A positive v means that tss is not 0, so both divisions are defined. With tss = 2, rss = 0.5,
  // v = 1 and one degree of freedom, r2 is 0.75 and rbar2 is 0.5. A dependent variable without
  // variation keeps both at 0.
  if (v > 0.0) {
    r2 = 1.0 - w.rss / tss;
    rbar2 = 1.0 - w.seesq / v;
  } else {
    v = 0.0;
  }
  const bool hasSquares = w.dependentSumSquares > 0.0;
  // Measured against the raw squares, without removing the mean, so it stays meaningful for a fit
  // without a constant.
  if (hasSquares) ur2 = 1.0 - w.rss / w.dependentSumSquares;
  if (w.leastSquaresFit) {
    if (hasSquares) {
      if (!w.noOutput) {
        AddStatLine(r2, "Centered R^2", 2);
        AddStatLine(rbar2, "R-Bar^2", 2);
        AddStatLine(ur2, "Uncentered R^2", 2);
      }
      // The two products of n and an R-square are published for use as test statistics, even when
      // the lines above are suppressed.
      PublishReservedReal("%TRSQ", n * ur2);
      PublishReservedReal("%TRSQUARED", n * r2);
      PublishReservedReal("%RBARSQ", rbar2);
      PublishReservedReal("%RSQUARED", r2);
    }
    // A likelihood the estimator supplied is kept; only a missing one is computed, by the way the
    // variance was treated.
    if (IsNA(w.logLikelihood) && n > 0) {
      switch (w.varianceKind) {
        // Here the variance is replaced by its estimate rss / n, which turns the sum-of-squares
        // term into the constant n / 2.
        case 0:
          // An exact fit's likelihood is unbounded: NA, whether its sum of
          // squares is 0 or the rounding of the residuals.
          if (w.rss > kExactFitShare * w.dependentSumSquares)
            w.logLikelihood = w.sumLogWeights - n / 2.0 * (1.0 + kLogTwoPi + std::log(w.rss / n));
          break;
        // With a variance of 1 the log of the variance drops out and the squares enter directly.
        case 2:
          w.logLikelihood = w.sumLogWeights - w.rss / 2.0 - n * kHalfLogTwoPi;
          break;
        default:
          // Uses the given variance; one that is not positive has no logarithm, so the likelihood
          // stays NA.
          if (w.sigmaSq > 0.0)
            w.logLikelihood = -w.rss / (2.0 * w.sigmaSq) - n / 2.0 * (kLogTwoPi + std::log(w.sigmaSq));
          break;
      }
    }
  }
  PublishReservedReal("%MEAN", mean);
  PublishReservedReal("%VARIANCE", v);
  if (!w.noOutput) {
    char format[16];
    if (hasSquares) {
      // One format fitted to all three values keeps their decimals aligned. Without squares of the
      // dependent variable, the standard error alone decides it.
      ChooseFixedFormatV(12, format, mean, see, std::sqrt(v));
      AddStatLineWithFormat(mean, "Mean of Dependent Variable", format);
      AddStatLineWithFormat(std::sqrt(v), "Std Error of Dependent Variable", format);
    } else {
      ChooseFixedFormatV(12, format, see);
    }
    AddStatLineWithFormat(see, "Standard Error of Estimate", format);
    ChooseFixedFormatV(12, format, w.rss);
    AddStatLineWithFormat(w.rss, "Sum of Squared Residuals", format);
  }
  // The number of slopes tested: 20 observations and 3 regressors without corrections give g = 19
  // and df = 17, hence q = 2.
  const double q = g - df;
  // The F test compares the fit with a constant alone, so it needs residuals that sum to about 0,
  // as they do when the regressors include or span a constant. The other conditions keep the
  // divisors below from being 0.
  if (w.testDistribution == 1 && v != 0.0 && df > 0 && w.leastSquaresFit &&
      std::fabs(w.residualSum) < 1e-4 * std::sqrt(w.rss) && q != 0.0 && r2 < 1.0) {
    // With r2 = 0.5, df = 17 and q = 2 this is 8.5 / 1 = 8.5.
    const double f = df * r2 / ((1.0 - r2) * q);
    const double signif = FTestTail(f, q, df);
    PublishReservedReal("%FSTAT", f);
    PublishReservedReal("%FSIGNIF", signif);
    if (!w.noOutput) {
      char label[kDisplayBytes];
      FormatToBuffer(label, sizeof label, "Regression F(%ld,%ld)", static_cast<std::int32_t>(q), df);
      AddStatLine(f, label, 0);
      AddStatLine(signif, "Significance Level of F", 1);
    }
  }
}

void REGOUT::WriteLogLikelihood(const RegWork& w) {
  if (!IsNA(w.logLikelihood) && !w.noOutput) AddStatLine(w.logLikelihood, "Log Likelihood", 3);
  // Published even when NA, so that an earlier model's likelihood does not remain.
  PublishReservedReal("%LOGL", w.logLikelihood);
}

// The kind says how complete the statistic is: 0 means there is none, -2 that it still needs
// dividing by the residual variance, and 2 that its significance was supplied with it. Other kinds
// need just the chi-squared tail.
void REGOUT::WriteJSpecification(RegWork& w) {
  // Without degrees of freedom there is nothing to test, so both values are cleared and no line
  // appears.
  if (w.jDegrees == 0.0) w.jKind = 0;
  switch (w.jKind) {
    case 0:
      w.jStatistic = w.jSignificance = 0.0;
      break;
    case -2:
      // The scaled statistic replaces the stored one, so running this step twice on a record would
      // scale it twice.
      if (w.seesq != 0.0) w.jStatistic /= w.seesq;
      w.jSignificance = ChiSquaredTail(w.jStatistic, w.jDegrees);
      break;
    case 2:
      break;
    default:
      w.jSignificance = ChiSquaredTail(w.jStatistic, w.jDegrees);
      break;
  }
  if (w.jKind != 0 && !w.noOutput) {
    char label[kDisplayBytes];
    FormatToBuffer(label, sizeof label, "J-Specification(%ld)", static_cast<std::int32_t>(w.jDegrees));
    AddStatLine(w.jStatistic, label, 0);
    if (w.jDegrees > 0) AddStatLine(w.jSignificance, "Significance Level of J", 1);
  }
  PublishReservedReal("%JSTAT", w.jStatistic);
  PublishReservedReal("%JSIGNIF", w.jSignificance);
  PublishReservedInteger("%NDFJ", static_cast<std::int32_t>(w.jDegrees));
}

// Squared changes between successive residuals over their sum of squares: 1, -1, 1 gives 8 / 3,
// about 2.67. Skipped entries do not reset the previous residual, so a difference can reach across
// a gap.
void REGOUT::WriteDurbinWatson(const double* residuals, const SampleRange& range) {
  double differences = 0.0, squares = 0.0, previous = 0.0;
  bool havePrevious = false;
  // On a panel calendar each individual's residuals are a series of their
  // own: the first of one individual follows no residual of another.
  const CalendarScheme& calendar = WorkspaceCalendar();
  const std::int32_t periods = calendar.panelKind == kPanelIndividuals ? calendar.panelSize : 0;
  std::int32_t previousIndividual = 0;
  const AdmittedEntries admitted(range);
  if (residuals && range.last >= range.first && periods == 0) {
    // One series of residuals: the loop below without its individuals.
    for (std::int32_t t = range.first; t <= range.last; ++t) {
      const double e = residuals[t];
      if (!admitted(t) || IsNA(e)) continue;
      if (havePrevious) differences += (e - previous) * (e - previous);
      squares += e * e;
      previous = e;
      havePrevious = true;
    }
  } else if (residuals && range.last >= range.first) {
    for (std::int32_t t = range.first; t <= range.last; ++t) {
      if (!Admitted(range, t) || IsNA(residuals[t])) continue;
      const double e = residuals[t];
      if (periods > 0) {
        // Entries count from 1, so with 10 periods entries 1 to 10 belong to individual 0 and
        // entry 11 starts individual 1.
        const std::int32_t individual = (t - 1) / periods;
        // Dropping the previous residual keeps the jump between two individuals out of the
        // differences, while the squares still add up over all of them.
        if (individual != previousIndividual) havePrevious = false;
        previousIndividual = individual;
      }
      if (havePrevious) differences += (e - previous) * (e - previous);
      squares += e * e;
      previous = e;
      havePrevious = true;
    }
  }
  const double dw = squares > 0.0 ? differences / squares : 0.0;
  PublishReservedReal("%DURBIN", dw);
  // The usual approximation to first-order autocorrelation: a statistic of 2 gives 0, and 1 gives
  // 0.5.
  PublishReservedReal("%RHO", 1.0 - dw / 2.0);
  AddStatLine(dw, "Durbin-Watson Statistic", 0);
}

// Does nothing on a panel of individuals or with fewer than 4 entries, and the reserved variables
// then keep what they held.
void REGOUT::WriteLjungBoxQ(const double* residuals, const SampleRange& range, std::int32_t armaCount) {
  if (WorkspaceCalendar().panelKind == kPanelIndividuals) return;
  const std::int32_t n = range.last - range.first + 1;
  if (n < 4) return;
  // The smaller of 3 * sqrt(n) and n / 4, held to 1 to 36: 100 entries give min(30, 25) = 25 lags,
  // and 400 give min(60, 100), cut to 36. The upper limit matches the array below, which holds
  // lags 0 to 36.
  const std::int32_t lags =
      std::clamp(std::min(static_cast<std::int32_t>(3.0 * std::sqrt(static_cast<double>(n))), n / 4), 1, 36);
  double acf[37];
  std::int32_t usable = 0;
  ComputeAutocorrelations(residuals, range, lags, 1, acf, nullptr, nullptr, 0, &usable);
  // With fewer than half of the entries usable the test is dropped without a line.
  if (usable < n / 2) return;
  acf[0] = 1.0;
  double significance = 0.0;
  const double q = LjungBoxQ(acf, 1, lags, usable, armaCount, &significance);
  char label[kDisplayBytes];
  FormatToBuffer(label, sizeof label, "Q(%ld-%ld)", lags, armaCount);
  AddStatLine(q, label, 0);
  AddStatLine(significance, "Significance Level of Q", 1);
  PublishReservedReal("%QSTAT", q);
  PublishReservedReal("%QSIGNIF", significance);
  PublishReservedInteger("%NARMA", armaCount);
  // The estimated ARMA terms use up degrees of freedom: 25 lags and 2 terms leave 23, shown in the
  // label as 25-2.
  PublishReservedInteger("%NDFQ", lags - armaCount);
}

// The caller supplies the finished statistic; this finds its chi-squared tail and publishes both
// under the general test names.
void REGOUT::WriteHausmanTest(double statistic, std::int32_t degrees) {
  const double significance = ChiSquaredTail(statistic, degrees);
  char label[kDisplayBytes];
  FormatToBuffer(label, sizeof label, "Hausman Test(%ld)", degrees);
  AddStatLineWithFormat(statistic, label, "%12.6lf");
  AddStatLine(significance, "Significance Level", 1);
  PublishReservedReal("%CDSTAT", statistic);
  PublishReservedReal("%SIGNIF", significance);
  PublishReservedInteger("%NDFTEST", degrees);
}

// The table borrows the record's arrays rather than copying them, so the record must outlive it.
// The scale is passed along in all cases but takes effect only under t and F testing.
void FillRegTableOutput(const RegWork& w, REGTABLEOUTPUT& table) {
  table.coefficients = w.coefficients;
  table.covariance = w.covariance;
  table.stdErrorOut = w.tableStdErrors;
  table.scale = w.seesq;
  table.indexMap = nullptr;
  table.labels = w.labels;
  table.dependent = w.dependent;
  table.rowCount = w.regressorCount;
  table.degreesOfFreedom = w.degreesOfFreedom;
  table.trailingRows = 0;
  table.testDistribution = w.testDistribution;
  table.noOutput = w.noOutput;
  table.hasCovariance = w.hasCovariance;
  // A reason stored in the record takes precedence; otherwise the kind of fit decides.
  table.zeroRowReason = w.zeroRowReason ? w.zeroRowReason : w.leastSquaresFit ? zerorow::kCollinear : zerorow::kNoEffect;
}

// Fields the caller set in the table are overwritten from the record here. The table is written
// even when nothing is to be printed, because that also fills the standard errors.
void FinishCoefficientReport(REGOUT* report, const RegWork& w, REGTABLEOUTPUT& table, bool print) {
  FillRegTableOutput(w, table);
  report->WriteCoefficientTable(table);
  if (!print) return;
  report->FitColumns(0, 5);
  OutputReport(report, report->Title());
}

void FinishCoefficientReport(REGOUT* report, const RegWork& w, bool print) {
  REGTABLEOUTPUT table;
  FinishCoefficientReport(report, w, table, print);
}

// Works in two passes: the first collects the coefficients and standard errors to settle a common
// format, the second writes the rows. With output off, it stops after filling the standard errors
// and touches no cells.
void REGOUT::WriteCoefficientTable(REGTABLEOUTPUT& table) {
  const std::int32_t n = table.rowCount;
  // A row i of the table shows term i, unless an index map picks or reorders the terms.
  auto termOf = [&](std::int32_t i) { return table.indexMap ? table.indexMap[i] : i; };
  auto variance = [&](std::int32_t m) {
    const double v = table.covariance[static_cast<std::int64_t>(m) * (m + 1) / 2 + m];
    return table.testDistribution == 1 ? v * table.scale : v;
  };
  double* se = table.stdErrorOut;
  if (table.noOutput) {
    // A report nobody sees: only the standard errors asked for.
    if (se && table.hasCovariance)
      for (std::int32_t i = 0; i < n; ++i) se[i] = StandardErrorOf(variance(termOf(i)), table.coefficients[termOf(i)]);
    return;
  }
  if (n == 0) AddTitleRow("NO ESTIMATED COEFFICIENTS");
  AdvanceCurrentRow(1);
  const std::int32_t header = GetCurrentRow();
  AddText(header, 0, 0x4008, "   ", kReportNoSpan);
  AddText(header, 1, 0x4004, "Variable", kReportNoSpan);
  AddText(header, 2, 0x4008, "Coeff", kReportNoSpan);
  if (table.hasCovariance) {
    AddText(header, 3, 0x4008, "Std Error", kReportNoSpan);
    AddText(header, 4, 0x4008, " T-Stat", kReportNoSpan);
    AddText(header, 5, 0x4008, "Signif", kReportNoSpan);
  }
  SetMinimumWidth(0, 0, 3);
  SetMinimumWidth(1, 1, 28);
  SetMinimumWidth(2, 4, 12);
  SetMinimumWidth(5, 5, 11);

  // Coefficients and standard errors share one format, so their decimals line up across the two
  // columns.
  std::vector<double> both;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t m = termOf(i);
    const double b = table.coefficients[m];
    both.push_back(b);
    if (table.hasCovariance) {
      const double s = StandardErrorOf(variance(m), b);
      // Stored by table row i, while the coefficient and variance are read by term m; the two
      // differ when there is an index map.
      if (se) se[i] = s;
      both.push_back(s);
    }
  }
  char format[16];
  ChooseFixedFormat(both.data(), nullptr, 1, static_cast<int>(both.size()), 12, format);

  std::int32_t row = header + 1;
  char heading[kDisplayBytes];
  std::string zeroRows;  // the rows shown with a standard error of 0
  std::int32_t zeroCount = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    if (table.RowHeading(i, heading)) {
      AddText(row, 0, kCellSpans | kCellLeft, heading, kLastColumn);
      ++row;
    }
    const std::int32_t m = termOf(i);
    // Marks the first of the trailing rows, which gets other cell flags: with 5 rows and 2
    // trailing ones that is i = 3.
    const bool ruled = table.trailingRows > 0 && i == n - table.trailingRows;
    const std::int32_t labelFlags = ruled ? 0x20004 : kCellLeft;
    const std::int32_t numberFlags = ruled ? 0x20002 : kCellRight;
    char number[16];
    // Shows the term's own number, not its place in the table, so a mapped table keeps the
    // numbering of the full model.
    FormatToBuffer(number, sizeof number, "%ld.", m + 1);
    AddText(row, 0, labelFlags, number, kReportNoSpan);
    AddText(row, 1, labelFlags, table.labels + static_cast<std::int64_t>(m) * kLabelBytes, kReportNoSpan);
    const double b = table.coefficients[m];
    AddNumber(row, 2, numberFlags, b);
    SetCellFormat(row, 2, format);
    if (table.hasCovariance) {
      double s = StandardErrorOf(variance(m), b);
      double t = 0.0, signif = 0.0;
      if (IsNA(s)) {
        t = signif = NAValue;
      } else if (s == 0.0 || (std::fabs(s) <= 1e-7 && std::fabs(s) <= 1e-7 * std::fabs(b))) {
        // A coarser cut than StandardErrorOf makes: for a coefficient of 0.5, an error of 1e-8
        // lies below 5e-8 and is shown as 0. The output array filled in the first pass keeps the
        // uncut value.
        s = 0.0;
        zeroRows += (zeroRows.empty() ? "" : ", ") + std::string(table.labels + static_cast<std::int64_t>(m) * kLabelBytes);
        ++zeroCount;
      } else {
        t = b / s;
        // Squaring t and using one degree of freedom gives the two-sided normal probability.
        signif = table.testDistribution == 1 ? TTestTwoTailed(t, table.degreesOfFreedom) : ChiSquaredTail(t * t, 1);
      }
      AddNumber(row, 3, numberFlags, s);
      SetCellFormat(row, 3, format);
      AddNumber(row, 4, numberFlags, t);
      SetCellFormat(row, 4, "%12.5lg");
      AddNumber(row, 5, numberFlags, signif);
      SetCellFormat(row, 5, "%9.8lf");
    }
    ++row;
  }
  // The loop advanced a local row, so the report's own position has to catch up before more lines
  // are added.
  CurrentRowToEnd();
  // A t of 0 with a significance of 0 reads as a sure rejection: say that
  // these rows were not tested, and why (once for a report's equal tables).
  // An exact fit is no such case: SEESQ is 0 (or rounding) and every t is
  // infinite there; one without degrees of freedom has said so (3440).
  const bool exactFit = exactFit_ || (table.testDistribution == 1 && (table.scale == 0.0 || zeroCount == n));
  if (!zeroRows.empty() && !table.noOutput && !exactFit) {
    // Comparing the list of labels lets a repeated table with the same zero rows pass in silence,
    // while a different set warns again.
    if (zeroRows != zeroRowsWarned_) ReportWarning(3321, zeroRows.c_str(), table.zeroRowReason);
    zeroRowsWarned_ = std::move(zeroRows);
  }
}
