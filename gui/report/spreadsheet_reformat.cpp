// Report Formatting: one number format for the real cells of a block.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <cstdio>
#include <string>

#include "gui/report/spreadsheet_document.h"
#include "gui/window_dialogs/report_format_dialog.h"

namespace {

// The field width and the precision of a format's printf conversion
// ("%8.3lf" gives 8 and 3); -1 for each the conversion does not give.
void ConversionWidths(const char* format, int* width, int* precision) {
  *width = *precision = -1;
  const char* p = std::strchr(format, '%');
  if (!p) return;
  for (++p; *p && std::strchr("-+ #0", *p); ++p) {
  }
  const auto number = [&p](int* out) {
    if (!std::isdigit(static_cast<unsigned char>(*p))) return;
    *out = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) *out = std::min(*out * 10 + (*p - '0'), 9999);
  };
  number(width);
  if (*p != '.') return;
  ++p;
  *precision = 0;
  number(precision);
}

}  // namespace

int ESpreadSheetDocument::ChangeLayout() {
  const CellRect b = SelectedBlock();
  // The widest width and the most decimals the block's formats give.
  int width = -1, decimals = -1;
  for (int row = b.firstRow; row <= b.lastRow; ++row)
    for (int column = b.firstColumn; column <= b.lastColumn; ++column) {
      ReportCell cell;
      if (!grid_->GetCell(row, column, cell) || cell.format < 0) continue;
      int w = -1, d = -1;
      ConversionWidths(grid_->PoolString(cell.format), &w, &d);
      width = std::max(width, w);
      decimals = std::max(decimals, d);
    }
  if (!RunReportFormatDialog(Host(), &width, &decimals)) return 0;

  if (decimals == -1) {
    grid_->FormatBlock(b.firstRow, b.lastRow, b.firstColumn, b.lastColumn, width);
  } else {
    char format[32];
    if (width == -1) std::snprintf(format, sizeof format, "%%.%dlf", decimals);
    else std::snprintf(format, sizeof format, "%%%d.%dlf", width, decimals);
    grid_->SetFormat(b.firstRow, b.lastRow, b.firstColumn, b.lastColumn, format);
  }
  grid_->FitColumns(b.firstColumn, b.lastColumn);
  SetModified();
  GridChanged();
  return 1;
}
