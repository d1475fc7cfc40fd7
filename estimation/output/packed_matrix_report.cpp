/*
 * Prints a packed symmetric matrix as a labelled grid, the stored elements in the lower triangle
 * and correlations derived from them in the upper. A format fitted to the stored elements is
 * chosen first, then the column titles and the body are placed downwards from the row the report
 * has reached.
 */
#include "estimation/output/packed_matrix_report.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/report/number_formatter.h"
#include "core/report/spread_report.h"
#include "estimation/output/reg_work.h"
#include "numerics/matrix/sym_packed.h"

void WritePackedMatrixReport(SPREADREPORT* report, const char* labels, const double* packed, std::int32_t n) {
  constexpr int kWidth = 11;
  const std::size_t count = static_cast<std::size_t>(PackedSize(n));
  char format[16];
  ChooseFixedFormat(packed, nullptr, 1, static_cast<int>(count), kWidth, format);
  std::int32_t row = report->AdvanceCurrentRow(1);
  std::size_t longest = 0;
  for (std::int32_t j = 0; j < n; ++j)
    longest = std::max(longest, std::strlen(labels + static_cast<std::ptrdiff_t>(j) * kLabelBytes));
  // Long labels alternate between two header rows so neighbours never meet.
  const bool twoRows = longest + 1 > static_cast<std::size_t>(kWidth);
  // Column 0 belongs to the row labels, so matrix column j is report column j + 1. A label of 11
  // or more characters brings in the second title row, which takes the odd j.
  for (std::int32_t j = 0; j < n; ++j)
    report->AddText(row + (twoRows && (j % 2) == 1 ? 1 : 0), j + 1, 8,
                    labels + static_cast<std::ptrdiff_t>(j) * kLabelBytes, kReportNoSpan);
  row += twoRows ? 2 : 1;
  for (std::int32_t i = 0; i < n; ++i, ++row) {
    report->AddText(row, 0, kCellLeft, labels + static_cast<std::ptrdiff_t>(i) * kLabelBytes, kReportNoSpan);
    for (std::int32_t j = 0; j < n; ++j) {
      if (j <= i) {
        report->AddNumber(row, j + 1, kCellRight, packed[PackedIndex(i, j)]);
        report->SetCellFormat(row, j + 1, format);
      } else {
        // Variances 4 and 9 with a covariance of 3 give 3 / 6 = 0.5. A product that is not
        // positive shows 0, which avoids a zero divisor.
        const double product = packed[PackedIndex(i, i)] * packed[PackedIndex(j, j)];
        report->AddNumber(row, j + 1, kCellRight, product > 0.0 ? packed[PackedIndex(i, j)] / std::sqrt(product) : 0.0);
        report->SetCellFormat(row, j + 1, "%8.5lf");
      }
    }
  }
  report->SetCurrentRow(report->RowCount());
}
