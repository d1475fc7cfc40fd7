/*
 * Prints the prior of a system as a table, with a column for each equation and a row for each
 * variable plus a last row of means, and then stores the same numbers in %PRIOR. Both parts read
 * their values through PriorWeight, where index nv selects the mean.
 */
#include "instructions/var/prior_summary.h"

#include <cstddef>
#include <vector>

#include "core/report/output_report.h"
#include "core/report/report_cell.h"
#include "core/report/spread_report.h"
#include "estimation/var/system_definition.h"
#include "estimation/output/publish.h"
#include "language/values/series_value.h"

void PrintPriorSummary(const SystemDefinition& s) {
  const std::int32_t nv = s.VariableCount();
  auto* report = new SPREADREPORT_TEMP(1);
  report->SetTitle("Summary of Prior");
  // An empty variable list still needs a span of one column for the heading lines.
  const std::int32_t spanEnd = nv > 0 ? nv : 1;
  report->AddText(0, 0, kCellSpans | kCellLeft, "Summary of the Prior...", spanEnd);
  report->AddTextF(1, 0, spanEnd, kCellSpans | kCellLeft, "Tightness Parameter %lf", s.tightness);
  report->AddTextF(2, 0, spanEnd, kCellSpans | kCellLeft, "%s Lag Decay with Parameter %lf",
                   s.lagType == 2 ? "Geometric" : "Harmonic", s.decay);
  report->AddText(3, 0, kCellSpans | kCellLeft, "Standard Deviations as Fraction of Tightness and Prior Means",
                  spanEnd);
  report->AddText(4, 0, kCellSpans | kCellLeft, "Listed Under the Dependent Variable", spanEnd);
  for (std::int32_t i = 0; i < nv; ++i)
    report->AddText(5, i + 1, kCellRight, s.variables[static_cast<std::size_t>(i)]->Name(), 0);
  for (std::int32_t j = 0; j <= nv; ++j) {
    // Rows 0 to 4 hold the heading and row 5 the equation names, so the weights start at row 6 and
    // the means fall on row 6 + nv.
    const std::int32_t row = 6 + j;
    report->AddText(row, 0, kCellLeft, j < nv ? s.variables[static_cast<std::size_t>(j)]->Name() : "Mean", 0);
    for (std::int32_t i = 0; i < nv; ++i) report->AddNumber(row, i + 1, kCellRight, s.PriorWeight(i, j));
  }
  report->FormatBlock(6, 6 + nv, 1, nv, 10);
  report->FitColumns(0, nv);
  OutputReport(report, "Summary of Prior");

  // Column i is equation i: its weights, then its mean.
  std::vector<double> prior(static_cast<std::size_t>(nv + 1) * static_cast<std::size_t>(nv));
  for (std::int32_t i = 0; i < nv; ++i)
    for (std::int32_t j = 0; j <= nv; ++j)
      prior[static_cast<std::size_t>(i) * static_cast<std::size_t>(nv + 1) + static_cast<std::size_t>(j)] =
          s.PriorWeight(i, j);
  PublishReservedRectangular("%PRIOR", prior.data(), nv + 1, nv);
}
