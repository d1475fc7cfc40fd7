/*
 * Lays a packed symmetric matrix out as a labelled table and sends it to the output. Both entry
 * points create a report, let FillMatrix write the cells, then fit the columns and pass the report
 * to OutputReport. ShowMatrixReport fills from a temporary copy because its input is const, while
 * ShowCoefficientVCV hands over the work record's own matrix, which FillMatrix may scale in place.
 */
#include "estimation/output/regvcv.h"

#include <cmath>
#include <cstddef>

#include "core/report/number_formatter.h"
#include "core/report/output_report.h"
#include "core/memory/ememory.h"
#include "core/text/format.h"
#include "estimation/output/publish.h"
#include "estimation/output/reg_work.h"

namespace {
double& At(double* packed, std::int32_t i, std::int32_t j) {
  // Row i starts after i(i+1)/2 values, so (2, 1) and (1, 2) both land on 3 + 1 = 4.
  return i >= j ? packed[static_cast<std::int64_t>(i) * (i + 1) / 2 + j] : packed[static_cast<std::int64_t>(j) * (j + 1) / 2 + i];
}
}  // namespace

void REGVCV::FillMatrix(const char* title, const char* labels, double* packed, std::int32_t n, const double* scale,
                        int correlation) {
  SetTitle(title);
  AddText(0, 0, kCellSpans | kCellLeft, title, n > 0 ? n : 1);
  std::int32_t row = 1;
  if (n <= 0) {
    AddText(row++, 0, kCellSpans | kCellLeft, "NO ESTIMATED COEFFICIENTS", 1);
    SetCurrentRow(row);
    return;
  }
  const std::size_t count = static_cast<std::size_t>(n) * static_cast<std::size_t>(n + 1) / 2;
  // Scaling comes before the format is chosen, so the format suits the values shown.
  if (scale)
    for (std::size_t i = 0; i < count; ++i) packed[i] *= *scale;
  char format[16];
  ChooseFixedFormat(packed, nullptr, 1, static_cast<int>(count), 12, format);
  char correlationFormat[16];
  // This builds the format %12.8lf for the correlations.
  FormatToBuffer(correlationFormat, sizeof correlationFormat, "%%%ld.%ldlf", 12, 8);
  for (std::int32_t j = 0; j < n; ++j)
    AddText(row, j + 1, 8, labels + static_cast<std::ptrdiff_t>(j) * kLabelBytes, kReportNoSpan);
  ++row;
  for (std::int32_t i = 0; i < n; ++i, ++row) {
    AddText(row, 0, kCellLeft, labels + static_cast<std::ptrdiff_t>(i) * kLabelBytes, kReportNoSpan);
    for (std::int32_t j = 0; j < n; ++j) {
      if (j <= i) {
        AddNumber(row, j + 1, kCellRight, At(packed, i, j));
        SetCellFormat(row, j + 1, format);
      } else if (correlation) {
        const double product = At(packed, i, i) * At(packed, j, j);
        // A zero or negative product gives 0 instead of a failed root or division. A positive
        // scale cancels out: variances 4 and 9 with covariance 3 give 3 / 6 = 0.5.
        AddNumber(row, j + 1, kCellRight, product > 0.0 ? At(packed, i, j) / std::sqrt(product) : 0.0);
        SetCellFormat(row, j + 1, correlationFormat);
      }
    }
  }
  if (scale && *scale != 0.0)
    for (std::size_t i = 0; i < count; ++i) packed[i] /= *scale;
  SetCurrentRow(row);
}

void ShowMatrixReport(const char* title, const char* labels, const double* packed, std::int32_t n, int correlation) {
  auto* report = new REGVCV();
  const std::size_t count = static_cast<std::size_t>(n > 0 ? n : 0) * static_cast<std::size_t>(n + 1) / 2;
  auto* copy = static_cast<double*>(MemAllocTemp(count + 1, sizeof(double)));
  for (std::size_t i = 0; i < count; ++i) copy[i] = packed[i];
  report->FillMatrix(title, labels, copy, n, nullptr, correlation);
  report->FitColumns(0, n);
  OutputReport(report, title);
}

void ShowCoefficientVCV(const RegWork& w) {
  const char* title = "Covariance\\Correlation Matrix of Coefficients";
  auto* report = new REGVCV();
  const double scale = w.seesq;
  // The covariances are multiplied by w.seesq only for testDistribution 1; otherwise they appear
  // as stored.
  report->FillMatrix(title, w.labels, w.covariance, w.regressorCount, w.testDistribution == 1 ? &scale : nullptr, 1);
  report->FitColumns(0, w.regressorCount);
  OutputReport(report, title);
}
