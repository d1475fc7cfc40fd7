/*
 * Takes one equation's finished estimate, copies it into a regression work record, and derives
 * residuals, fit sums, degrees of freedom and variance from it. Those values then feed the printed
 * tables, the target series, the equation itself and the exclusion tests. The record is the shared
 * state: each step reads what earlier steps put there, so the order inside OutputSystemEquation
 * matters. Equations are meant to be passed in order from 0, because the first one also opens the
 * report.
 */
#include "instructions/var/system_output.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "core/memory/ememory.h"
#include "core/report/report_cell.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "estimation/least_squares/cross_products.h"
#include "estimation/output/publish.h"
#include "estimation/output/regout.h"
#include "estimation/output/regression_targets.h"
#include "estimation/output/regressor_labels.h"
#include "language/values/equation_value.h"
#include "language/values/matrix_value.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"
#include "numerics/distributions/chi_squared.h"
#include "numerics/distributions/f_distribution.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"

namespace {

// F (or chi-squared) tests that every lag of each system variable has a
// zero coefficient.
void PrintBlockExclusionTests(REGOUT* report, const SystemOutput& out, const SystemEquationFit& fit,
                              const RegWork& w) {
  // Each variable's p lags must be contiguous and in the order of out.variables, ahead of other
  // regressors, because positions are computed as j * p + a. With p = 2, variable 1 owns
  // coefficients 2 and 3.
  const std::int32_t p = out.lagCount;
  char text[128];
  FormatToBuffer(text, sizeof text, "F-Tests, Dependent Variable %s", fit.dependent->Name());
  report->AdvanceCurrentRow(1);
  report->AddTitleRow(text);
  // The scaled statistic divides by SEESQ, so a zero variance ends the tests here, before the
  // table headings.
  if (fit.scaled && w.seesq == 0.0) {
    report->AddTitleRow("Variance is Zero. Tests Can't be Done");
    return;
  }
  if (!fit.scaled) report->AddTitleRow(" Note: Statistics are Chi-Squared, Not F");
  std::int32_t row = report->GetCurrentRow();
  report->AddText(row, 0, kCellLeft, "Variable", 0);
  report->AddText(row, 1, kCellRight, "F-Statistic", 0);
  report->AddText(row, 2, kCellRight, "Signif", 0);
  std::vector<double> block(static_cast<std::size_t>(PackedSize(p)));
  std::vector<double> b(static_cast<std::size_t>(p));
  for (std::int32_t j = 0; j < out.variableCount; ++j) {
    for (std::int32_t a = 0; a < p; ++a) {
      b[static_cast<std::size_t>(a)] = fit.coefficients[j * p + a];
      // Only c <= a is copied, which keeps both packed indexes in the lower triangle.
      for (std::int32_t c = 0; c <= a; ++c)
        block[static_cast<std::size_t>(PackedIndex(a, c))] = fit.inverse[PackedIndex(j * p + a, j * p + c)];
    }
    std::int32_t rank = 0;
    // The quadratic form of the block's coefficients in the inverse of their block of the matrix;
    // it is large when the lags matter jointly.
    const double q = SymPackedInvQuadForm(block.data(), b.data(), p, &rank);
    double statistic, signif;
    if (fit.scaled) {
      // Dividing by p as well gives the F form: q = 12, SEESQ = 2 and p = 3 give 2, tested with p
      // and the residual degrees of freedom.
      statistic = q / (w.seesq * p);
      signif = FTestTail(statistic, p, w.degreesOfFreedom);
    } else {
      statistic = q;
      signif = ChiSquaredTail(statistic, p);
    }
    ++row;
    report->AddText(row, 0, kCellLeft, out.variables[j]->Name(), 0);
    report->AddTextF(row, 1, 0, kCellRight, "%12.4lg", statistic);
    report->AddTextF(row, 2, 0, kCellRight, "%10.7lf", signif);
  }
  report->SetCurrentRow(row + 1);
}

}  // namespace

// The base wins when both are given. Array elements count from 1, so equation 0 uses element 1.
SERIES* ResidualTarget(SERIES* base, MATRIX* array, std::int32_t i) {
  if (base) return SeriesAfter(base, i);
  if (array) return static_cast<SERIES*>(array->VectorElement(i + 1));
  return nullptr;
}

double* OutputSystemEquation(const SystemOutput& out, std::int32_t i, const SystemEquationFit& fit, RegWork& w) {
  const EntryRange& range = *out.range;
  const std::int32_t k = fit.k;
  InitRegWork(w);
  w.regressorCount = k;
  // The arrays of w are filled only after this call, and the count is set before it.
  AllocRegWork(w, 0);
  for (std::int32_t j = 0; j < k; ++j) {
    w.terms[j] = fit.terms[j];
    w.coefficients[j] = fit.coefficients[j];
  }
  std::copy(fit.inverse, fit.inverse + PackedSize(k), w.covariance);
  if (fit.labels) std::memcpy(w.labels, fit.labels, static_cast<std::size_t>(k) * kLabelBytes);
  else MakeRegressorLabels(fit.terms, k, w.labels);
  w.dependent = fit.dependent;
  w.dependentData = fit.dependentData;
  w.range = range;
  w.rows = fit.rows;
  w.capabilities = 0x3f;
  w.leastSquaresFit = 1;
  w.hasCovariance = 1;
  w.rank = fit.rank;
  w.testDistribution = fit.scaled ? 1 : 2;
  w.varianceKind = fit.scaled ? 0 : 2;
  // Unscaled (known variances): the degrees of freedom are the observations.
  w.dfCorrection = fit.scaled ? out.dfCorrection : 0;
  // With k = 5 and rankUsed = 4 this is -1 when scaled and -5 when not.
  w.rankAdjustment = fit.scaled ? fit.rankUsed - k : -k;
  w.freeParameters = fit.rank;
  if (i == 0) out.report->WriteHeader(w, out.print ? 1 : 0, "VAR/System", out.method);
  else w.noOutput = out.print ? 0 : 1;

  double* residuals = nullptr;
  if (out.computeResiduals) {
    // An empty range still asks for one element, so the allocation is never of zero length.
    const std::size_t length = range.last >= range.first ? static_cast<std::size_t>(range.last - range.first) + 1 : 1;
    // The pointer is shifted back so that it is indexed by entry: for entries 5 to 10, six values
    // are allocated and residuals[5] is the first. The returned pointer keeps this shift, so it
    // does not point at the start of the block.
    residuals = static_cast<double*>(MemAllocTemp(length, sizeof(double))) - range.first;
    std::vector<double> row(static_cast<std::size_t>(k) + 1);
    ComputeResidualsOverRange(residuals, fit.dependentData, fit.rows, fit.coefficients, k, row.data(), range);
    w.residuals = residuals;
    if (SERIES* target = ResidualTarget(out.residualBase, out.residualArray, i)) FillSeriesOverRange(target, residuals, range);
    // The equation's own residual series is filled as well as the target, not instead of it.
    if (fit.equation && fit.equation->series) FillSeriesOverRange(fit.equation->series, residuals, range);
  }
  ComputeFitSums(w, residuals, fit.dependentData, range);
  if (i == 0) {
    out.report->WriteObservationLines(w, range, degreesrow::kNoDegreesRow);
    // %XX and %NREG come from the first equation only; later equations do not replace them.
    PublishReservedSymmetric("%XX", fit.inverse, k);
    PublishReservedInteger("%NREG", k);
  } else {
    // Later equations write no observation lines, so their counts are set here, before the degrees
    // of freedom are computed. A range of 100 entries with 96 included gives 4 skipped.
    w.observations = range.CountIncluded();
    const std::int32_t length = range.last >= range.first ? range.last - range.first + 1 : 0;
    w.skipped = length - w.observations;
  }
  // Clamped at zero, which the variance below then treats as a case of its own and sets to 0
  // instead of dividing.
  w.degreesOfFreedom = std::max(0, w.ComputeDegreesOfFreedom());
  if (out.print) {
    out.report->AdvanceCurrentRow(1);
    out.report->WriteDependentLine(w, 0);
  }
  // WriteStatistics sets SEESQ; a silent report still needs it.
  w.seesq = w.degreesOfFreedom != 0 ? w.rss / w.degreesOfFreedom : 0.0;
  if (out.print) {
    out.report->WriteStatistics(w);
    if (residuals) out.report->WriteDurbinWatson(residuals, range);
    REGTABLEOUTPUT table;
    FillRegTableOutput(w, table);
    out.report->WriteCoefficientTable(table);
    if (out.tableNotes)
      for (const std::string& note : *out.tableNotes) out.report->AddTitleRow(note.c_str());
  }
  if (fit.equation) {
    // The variance is stored even when storeInEquation is false; that flag guards only the
    // coefficients.
    fit.equation->variance = w.seesq;
    if (fit.storeInEquation) {
      double* b = fit.equation->Coefficients();
      for (std::int32_t j = 0; j < k; ++j) b[j] = fit.coefficients[j];
    }
  }
  // The series after the base are made as needed: none for no coefficients.
  if (out.coefficientBase && k > 0) StoreCoefficientSeries(SeriesAfter(out.coefficientBase, i), fit.coefficients, k);
  // Runs last because it reads SEESQ and the degrees of freedom from w. It depends on out.tests,
  // not on out.print.
  if (out.tests && out.lagCount != 0) PrintBlockExclusionTests(out.report, out, fit, w);
  return residuals;
}
