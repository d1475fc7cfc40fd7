/*
 * Turns a Wald statistic measured against the last regression's stored covariance into a reported
 * test result. The statistic is divided by the scale of that covariance, shown as F or chi-squared
 * according to the options, and published with its significance level and rank. A zero rank or a
 * zero scale ends the work before publishing, so the reserved scalars are then left as they were.
 */
#include "instructions/regression/test_statistic.h"

#include <cmath>

#include "core/messages/errors.h"
#include "core/text/format.h"
#include "estimation/output/last_regression.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "language/values/symbols.h"
#include "numerics/distributions/chi_squared.h"
#include "numerics/distributions/f_distribution.h"

namespace {

void Publish(double statistic, double level, std::int32_t degrees) {
  SetReservedScalar("%CDSTAT", &statistic);
  SetReservedScalar("%SIGNIF", &level);
  SetReservedScalar("%NDFTEST", &degrees);
}

}  // namespace

std::string TestTitle() {
  return OptionWritten(testoption::kTitle) ? OptionText(testoption::kTitle) : std::string();
}

bool TestUsesFForm() {
  // A written FORM wins over SCALE, so the CHI choice gives chi-squared even after a small-sample
  // fit.
  if (OptionWritten(testoption::kForm)) return OptionChoice(testoption::kForm) == 1;
  return OptionSwitch(testoption::kScale) && LastRegressionImage().testDistribution == 1;
}

double StoredCovarianceScale() {
  const RegWork& w = LastRegressionImage();
  return w.testDistribution == 1 ? w.seesq : 1.0;
}

void PrintTestStatistic(const std::string& title, double wald, double sign, std::int32_t count,
                        std::int32_t rank) {
  const bool print = OptionSwitch(testoption::kPrint);
  if (print && !title.empty()) PrintOutput("\n%s\n", title);
  if (rank != count) ReportWarning(1213, rank, count);
  if (rank == 0) return;
  // The stored covariance of a small-sample fit leaves out SEESQ, whichever
  // form the result is shown in.
  const RegWork& w = LastRegressionImage();
  const double scale = StoredCovarianceScale();
  if (scale == 0.0) {
    ReportWarning(1407);
    return;
  }
  // With wald 24, scale 2 and rank 3 this is 12, and the F form below shows 12 / 3 = 4.
  const double chiSquare = wald / scale;
  const std::int32_t df = w.degreesOfFreedom;
  if (TestUsesFForm()) {
    const double f = chiSquare / rank;
    const double level = FTestTail(f, rank, df);
    if (print) {
      // Squaring loses the direction of a single difference, so sign puts it back: f = 6.25 with
      // sign -1 is shown as t = -2.5.
      if (count == 1)
        PrintOutput("t(%ld)=%11.6lg or F(1,%ld)=%11.6lg with Significance Level %9.8lf\n", df, sign * std::sqrt(f), df,
                    f, level);
      else
        PrintOutput("F(%ld,%ld)=%13.5lg with Significance Level %9.8lf\n", rank, df, f, level);
      PrintOutput("\n");
    }
    Publish(f, level, rank);
    return;
  }
  const double level = ChiSquaredTail(chiSquare, rank);
  if (print) {
    if (rank == 1)
      PrintOutput("Chi-Squared(%ld)=%14.6lg with Significance Level %9.8lf\n", rank, chiSquare, level);
    else
      PrintOutput("Chi-Squared(%ld)=%14.6lg or F(%ld,*)=%13.5lg with Significance Level %9.8lf\n", rank, chiSquare,
                  rank, chiSquare / rank, level);
    PrintOutput("\n");
  }
  Publish(chiSquare, level, rank);
}
