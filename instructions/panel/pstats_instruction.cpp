// PSTATS: analysis of variance of a series by individuals, periods or
// both (exact for unbalanced panels), moment estimates of the variance
// components and the test of equal variances across individuals.
#include <cmath>
#include <cstdint>
#include <string>

#include "core/messages/errors.h"
#include "core/report/number_formatter.h"
#include "core/report/output_report.h"
#include "core/report/spread_report.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "estimation/output/publish.h"
#include "estimation/panel/panel_filter.h"
#include "estimation/panel/panel_work.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/panel/panel_dimensions.h"
#include "instructions/panel/panel_instructions.h"
#include "language/statements/instruction_declaration.h"
#include "language/values/series_value.h"
#include "numerics/distributions/chi_squared.h"
#include "numerics/distributions/f_distribution.h"

namespace {

// Splits the variation of a series over individuals, periods or both into effect and error sums of
// squares, tests the effects and publishes the results as reserved variables. ExecutePSTATS masks
// and checks the range, lays the panel out in a PanelWork and accumulates group sums, from which
// Decompose takes one split per dimension. The EFFECTS choice then combines the splits into the
// error term and a list of effect rows. That list feeds the optional table and the default test,
// so its order matters: the last row is the one whose F test is published.
#define PSTATS_OPTIONS(X) \
  X(kPstatsOrg, "ORG", kChoiceOption, 1, "IND TIM") \
  X(kPstatsBlock, "BLO", typeid_::kInteger, 0) \
  X(kPstatsSmpl, "SMP", typeid_::kFormulaReal, 0) \
  X(kTest, "TES", kSwitchOption, 0) \
  X(kPstatsSpread, "SPR", kSwitchOption, 0) \
  X(kPstatsEffects, "EFF", kChoiceOption, 1, "IND TIM BOT") \
  X(kPstatsGroup, "GRO", typeid_::kFormulaReal, 0) \
  X(kPstatsAr1, "AR1", kSwitchOption, 0) \
  X(kPstatsDfc, "DFC", typeid_::kInteger, 0)
// The enum and the declaration's option rows both expand from the list above, so an option added
// there gets its number and its row together.
ZOLT_OPTION_ENUM(PstatsOption, PSTATS_OPTIONS);

// Eight values of PanelVarianceComponents: between and within about the
// overall mean.
struct Decomposition {
  // The fields stand in the order of the eight output slots, because Decompose fills them by
  // position; moving one would silently swap values.
  double within = 0, withinDf = 0, between = 0, betweenDf = 0, total = 0, totalDf = 0, squaredCounts = 0, n = 0;
};

Decomposition Decompose(const double* data, std::int32_t dimension, PanelWork& work, std::int32_t k,
                        const SampleRange& range) {
  double out[8];
  PanelVarianceComponents(data, dimension, work, pvcflags::kBetween | pvcflags::kWithin | pvcflags::kCentred, k,
                          out, range);
  return {out[0], out[1], out[2], out[3], out[4], out[5], out[6], out[7]};
}

struct EffectRow {
  const char* label;
  double ss, df;
};

// The analysis-of-variance table; the F test of the last effect row goes
// to the test results.
void PrintTable(const char* name, const std::vector<EffectRow>& effects, double error, double errorDf,
                double sigma2, const Decomposition& d1, const Decomposition& d2) {
  auto* report = new SPREADREPORT_TEMP(1);
  report->AddTextF(0, 0, 5, kCellSpans | kCellLeft, "Analysis of Variance for Series %.16s", name);
  const char* heads[] = {"Source", "Sum of Squares", "Degrees", "Mean Square", "F-Statistic", "Signif Level"};
  for (int c = 0; c < 6; ++c) report->AddText(1, c, c == 0 ? kCellLeft : kCellRight, heads[c], kReportNoSpan);
  char format[16];
  // One format is picked from the sums of squares and reused for the mean squares, so both columns
  // show the same decimals.
  ChooseFixedFormatV(15, format, d1.between, d1.within, d2.between, d2.within, d1.between + d1.within);
  std::int32_t row = 2;
  const auto line = [&](const char* label, double ss, double df, bool test) {
    report->AddText(row, 0, kCellLeft, label, kReportNoSpan);
    report->AddNumber(row, 1, kCellRight, ss);
    report->SetCellFormat(row, 1, format);
    report->AddInteger(row, 2, kCellRight, static_cast<std::int32_t>(df));
    if (df != 0) {
      report->AddNumber(row, 3, kCellRight, ss / df);
      report->SetCellFormat(row, 3, format);
    }
    if (test) {
      // The effect's mean square over the error variance: 30 on 3 degrees with sigma2 = 2 gives F
      // = 5.
      const double f = ss / df / sigma2;
      report->AddNumber(row, 4, kCellRight, f);
      report->SetCellFormat(row, 4, "%12.3lf");
      report->AddNumber(row, 5, kCellRight, FTestTail(f, df, errorDf));
      report->SetCellFormat(row, 5, "%8.6lf");
    }
    ++row;
  };
  for (const EffectRow& e : effects) line(e.label, e.ss, e.df, true);
  line("ERROR", error, errorDf, false);
  // d1 serves even when periods alone are analysed, since the total about the overall mean does
  // not depend on the grouping.
  line("TOTAL", d1.total, d1.totalDf, false);
  report->SetCurrentRow(row);
  report->FitColumns(0, 5);
  OutputReport(report, report->Title());
}

}  // namespace

constexpr InstructionDeclaration kPstatsDeclaration{
    kCodePstats, "PSTATS", {typeid_::kSeriesReal, typeid_::kEntryRange}, ZOLT_OPTION_ROWS(PSTATS_OPTIONS), {},
    {},          {"AR1"}};

void ExecutePSTATS() {
  SERIES* series = SeriesField(1);
  if (!series) RaiseError(403, "PSTATS", "series");
  EntryRange range = SeriesRange(series, 2, kPstatsSmpl);
  // Missing entries leave the range first, so the check is made on what remains.
  range.MaskMissing(series, 0);
  range.Check();
  series->MakeRangeAvailable({range.first, range.last}, "Using");
  const double* data = series->RealData();

  PanelWork work;
  SetupPanelDimensions(work, range, {kPstatsOrg, kPstatsBlock, kPstatsGroup, -1}, "PSTATS", "BLOCK or GROUP or panel CALENDAR");
  const bool grouped = OptionWritten(kPstatsGroup);
  const std::int32_t effects = OptionChoice(kPstatsEffects);
  // A grouping series gives individuals only: no period sums.
  if (grouped && effects != 1) RaiseError(210, "PSTATS", "BLOCK or panel CALENDAR");
  AccumulatePanelGroupSums(data, work, range);
  const std::int32_t dfc = OptionWritten(kPstatsDfc) ? OptionInteger(kPstatsDfc) : 0;
  const Decomposition d1 = Decompose(data, 1, work, dfc, range);
  // With a grouping series only effects = 1 gets this far, so the zeros stand in d2 without
  // entering a result; PrintTable merely passes them to the choice of format.
  const Decomposition d2 = grouped ? Decomposition{} : Decompose(data, 2, work, dfc, range);

  double error = 0, errorDf = 0;
  std::vector<EffectRow> rows;
  if (effects == 1) {
    error = d1.within;
    errorDf = d1.withinDf;
    rows.push_back({"INDIV", d1.between, d1.betweenDf});
  } else if (effects == 2) {
    error = d2.within;
    errorDf = d2.withinDf;
    rows.push_back({"TIME", d2.between, d2.betweenDf});
  } else {
    if (IsBalancedRange(work, range)) {
      // In a balanced panel the two effects are orthogonal and their squares subtract: total 100,
      // individuals 40 and periods 25 give 60 - 25 = 35.
      error = d1.within - d2.between;
    } else {
      work.single = data;
      // Unbalanced effects overlap, so subtraction would be wrong. The series alone goes through
      // the panel filter with both effects, and its one cross product is the sum of squares left
      // over.
      SizePanelEffects(1, work, 3, nullptr, 3);
      ResetPanelAccumulators(work, 1.0, NAValue, NAValue);
      AccumulatePanelCrossProducts(work, range);
      error = work.crossProducts[0];
    }
    errorDf = d1.withinDf - d2.betweenDf;
    // Each effect is credited with what it removes once the other is already in. With the balanced
    // figures 100, 40 and 25 this is 75 - 35 = 40 for individuals, 60 - 35 = 25 for periods and 65
    // jointly; unbalanced, the first two need not add up to the third.
    rows.push_back({"INDIV", d2.within - error, d1.betweenDf});
    rows.push_back({"TIME", d1.within - error, d2.betweenDf});
    rows.push_back({"JOINT", d1.total - error, d1.betweenDf + d2.betweenDf});
  }
  const double sigma2 = errorDf != 0 ? error / errorDf : NAValue;
  // The negated comparison rejects a NaN as well as zero or a negative value. It stands before the
  // first publication, so a failed run publishes nothing, and the divisions by sigma2 below have a
  // positive divisor.
  if (!(sigma2 > 0)) RaiseError(1407);

  PublishReservedReal("%RSS", error);
  PublishReservedReal("%SSERROR", error);
  PublishReservedInteger("%NDF", static_cast<std::int32_t>(errorDf));
  if (effects == 1) {
    PublishReservedReal("%SSINDIV", d1.between);
    PublishReservedReal("%NDFINDIV", d1.betweenDf);
    PublishReservedReal("%NDFTIME", 0.0);
  } else if (effects == 2) {
    PublishReservedReal("%SSTIME", d2.between);
    PublishReservedReal("%NDFTIME", d2.betweenDf);
    PublishReservedReal("%NDFINDIV", 0.0);
  } else {
    PublishReservedReal("%SSINDIV", rows[0].ss);
    PublishReservedReal("%SSTIME", rows[1].ss);
    PublishReservedReal("%NDFINDIV", d1.betweenDf);
    PublishReservedReal("%NDFTIME", d2.betweenDf);
  }
  if (OptionSwitch(kTest)) PrintTable(series->Name(), rows, error, errorDf, sigma2, d1, d2);

  // Moment estimates of the components.
  const auto oneWay = [&](const Decomposition& d) {
    // Solves E(total) = totalDf * sigma2 + (n - squaredCounts / n) * component. Ten groups of 5
    // have n = 50 and squared counts 250, so a total of 139 on 49 degrees with sigma2 = 1 gives 90
    // * 50 / 2250 = 2.
    return (d.total - d.totalDf * sigma2) * d.n / (d.n * d.n - d.squaredCounts);
  };
  PublishReservedReal("%VRANDOM", sigma2);
  // With both effects, the mean square within periods still holds the individual component, so
  // sigma2 is taken off it; %VTIME mirrors this. The difference is not floored and can be
  // negative.
  PublishReservedReal("%VINDIV", effects == 1 ? oneWay(d1) : effects == 2 ? 0.0 : d2.within / d2.withinDf - sigma2);
  PublishReservedReal("%VTIME", effects == 2 ? oneWay(d2) : effects == 1 ? 0.0 : d1.within / d1.withinDf - sigma2);

  double statistic = 0, significance = 0;
  std::int32_t degrees = 0;
  if (OptionSwitch(kPstatsSpread)) {
    // This test replaces the F test in %CDSTAT, %SIGNIF and %NDFTEST, and compares individuals
    // whatever EFFECTS says.
    PanelGroupDeviations(data, work.byIndividual, statistic, degrees, work, range);
    significance = ChiSquaredTail(statistic, degrees);
    PrintOutput("\nTest of Equal Variances for Series %.16s\n", series->Name());
    PrintOutput("Chi-Squared(%ld)=%14.6lg with Significance Level %9.8lf\n", static_cast<long>(degrees), statistic,
                significance);
    PrintOutput("\n");
  } else {
    // The last effect row's F test, whether or not the table is printed.
    const EffectRow& last = rows.back();
    statistic = last.ss / last.df / sigma2;
    significance = FTestTail(statistic, last.df, errorDf);
    degrees = static_cast<std::int32_t>(last.df);
  }
  PublishReservedReal("%CDSTAT", statistic);
  PublishReservedReal("%SIGNIF", significance);
  PublishReservedInteger("%NDFTEST", degrees);
  PublishReservedInteger("%NGROUP", work.nonEmpty1);
}
