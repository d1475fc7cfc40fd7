/*
 * Turns a finished estimate into fit statistics, adding them as report lines and publishing them
 * as reserved variables. The functions run after the coefficients and log likelihood are in the
 * regression record. The count-model function also changes that record, so anything that publishes
 * the log likelihood must come after it. Missing log likelihoods are carried through as NA instead
 * of entering the arithmetic.
 */
#include "instructions/choice/choice_fit.h"

#include <cmath>
#include <cstdio>

#include "core/calendar/calendar_scheme.h"
#include "core/text/na_value.h"
#include "estimation/ldv/ldv_work.h"
#include "estimation/output/publish.h"
#include "estimation/output/reg_work.h"
#include "estimation/output/regout.h"
#include "language/values/workspace_calendar.h"
#include "numerics/distributions/chi_squared.h"
#include "numerics/special/gamma_functions.h"

namespace {
enum : int { kFormatGeneral = 0, kFormatFixed = 1 };

void PublishTest(double r2, double lr, double signif, std::int32_t df) {
  PublishReservedReal("%RSQUARED", r2);
  PublishReservedReal("%CDSTAT", lr);
  PublishReservedReal("%SIGNIF", signif);
  PublishReservedInteger("%NDFTEST", df);
}
}  // namespace

void WriteDiscreteChoiceFit(REGOUT* report, RegWork& reg, const std::vector<ChoiceCategory>& table,
                            std::int32_t J, bool includesAll, std::int32_t blocks, double totalWeight) {
  const double L = reg.logLikelihood;
  const double W = totalWeight;
  report->AddStatLine(L, "Log Likelihood", kFormatGeneral);
  // The geometric mean likelihood per unit of weight: L = -50 with W = 100 gives exp(-0.5), about
  // 0.607.
  report->AddStatLine(IsNA(L) ? NAValue : std::exp(L / W), "Average Likelihood", kFormatFixed);
  if (J <= 0) {
    // No base model to test against; an INTEGER has no missing value.
    PublishTest(NAValue, NAValue, NAValue, 0);
    return;
  }
  // The base model predicts each category by its weight share. Weights of 30 and 70 give 30 log
  // 0.3 + 70 log 0.7, about -61.1. Empty categories are skipped because 0 times log 0 would be
  // NaN.
  double L0 = 0.0;
  for (const ChoiceCategory& c : table)
    if (c.weight > 0.0) L0 += c.weight * std::log(c.weight / W);
  // Weights count as repeated rows, here as in L and L0: N is the total
  // weight, the number of rows without weights.
  double r2 = NAValue, lr = NAValue, signif = NAValue;
  if (!IsNA(L)) {
    // L = 0 is a perfect fit and would divide by zero, so it is set to 1. Otherwise L = L0 gives
    // 0, and L0 = -61.1, L = -50, W = 100 gives about 0.22.
    r2 = L == 0.0 ? 1.0 : 1.0 - std::pow(L0 / L, 2.0 * L0 / W);
    lr = 2.0 * (L - L0);
  }
  // Two blocks of four regressors give 8 with includesAll and 6 without.
  const std::int32_t df = blocks * (includesAll ? reg.regressorCount : reg.regressorCount - 1);
  if (!IsNA(lr)) signif = ChiSquaredTail(lr, df);
  report->AddStatLine(r2, "Pseudo-R^2", kFormatFixed);
  report->AddStatLine(L0, "Log Likelihood(Base)", kFormatGeneral);
  char label[64];
  std::snprintf(label, sizeof label, "LR Test of Coefficients(%d)", df);
  report->AddStatLine(lr, label, kFormatGeneral);
  report->AddStatLine(signif, "Significance Level of LR", kFormatFixed);
  PublishTest(r2, lr, signif, df);
}

void WriteCountModelFit(REGOUT* report, RegWork& reg, LdvWork& w, double totalWeight) {
  double S1 = 0.0, S2 = 0.0, SSR = 0.0, P = 0.0, G = 0.0;
  for (std::int32_t r = 0; r < w.Rows(); ++r) {
    const double* xr = w.Regressors(r);
    double t = 0.0;
    for (std::int32_t j = 0; j < w.k; ++j) t += xr[j] * reg.coefficients[j];
    const double mu = std::exp(t), y = w.y[static_cast<std::size_t>(r)], wt = w.WeightOf(r);
    S1 += wt * y;
    S2 += wt * y * y;
    SSR += wt * (y - mu) * (y - mu);
    P += wt * (y - mu) * (y - mu) / mu;
    G += wt * LogGamma(y + 1.0);
  }
  const double W = totalWeight;
  const std::int32_t k = reg.regressorCount;
  // The incoming value lacks the log(y!) terms, whose weighted sum is G. Since the record is
  // overwritten, a second call would subtract G twice.
  const double L = IsNA(reg.logLikelihood) ? NAValue : reg.logLikelihood - G;
  reg.logLikelihood = reg.functionValue = L;
  // The denominator is the weighted sum of squares of y about its mean, obtained from the running
  // sums without another pass.
  const double r2 = 1.0 - SSR / (S2 - S1 * S1 / W);
  const double standardized = P / (W - (k - 1));
  // The constant-only Poisson model fits the mean S1 / W to every row, so its fitted means sum to
  // S1. S1 = 20 and W = 10 give 20 log 2 - 20 - G.
  const double L0 = S1 * std::log(S1 / W) - S1 - G;
  const double lr = IsNA(L) ? NAValue : 2.0 * (L - L0);
  // With fewer than two regressors there are no slopes to test, so the significance is NA and the
  // test lines below are left out.
  const double signif = IsNA(lr) || k < 2 ? NAValue : ChiSquaredTail(lr, k - 1);
  report->AddStatLine(r2, "R^2", kFormatFixed);
  report->AddStatLine(standardized, "Standardized Variance", kFormatFixed);
  report->AddStatLine(L, "Log Likelihood", kFormatGeneral);
  if (k >= 2) {
    char label[64];
    std::snprintf(label, sizeof label, "LR Test (%d)", k - 1);
    report->AddStatLine(L0, "Log Likelihood(Base)", kFormatGeneral);
    report->AddStatLine(lr, label, kFormatGeneral);
    report->AddStatLine(signif, "Significance Level of LR", kFormatFixed);
  }
  PublishTest(r2, lr, signif, k - 1);
  PublishReservedReal("%SEESQ", standardized);
}

void WriteChoiceSetObservationLines(REGOUT* report, const LdvWork& w, RegWork& reg) {
  // The counts are stored before the noOutput exit because the record needs them even when no
  // lines are written.
  reg.observations = w.setsUsed;
  reg.degreesOfFreedom = w.setsUsed - reg.regressorCount;
  reg.skipped = w.setsSeen - w.setsUsed;
  if (reg.noOutput) return;
  const CalendarScheme& calendar = WorkspaceCalendar();
  if (!calendar.IsUndated() && reg.range.last >= reg.range.first)
    report->AddTitleRow(calendar.DescribeRange(reg.range.first, reg.range.last, 2).c_str());
  report->AddIntegerLine(reg.observations, "Usable Observations");
  report->AddIntegerLine(reg.degreesOfFreedom, "Degrees of Freedom");
  if (reg.skipped != 0) report->AddIntegerLine(reg.skipped, "Skipped/Missing");
}
