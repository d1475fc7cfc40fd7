/*
 * Copies a block of a loaded cell table into a report grid, moved so that the block's first cell
 * lands at row 0, column 0. The low byte of each cell's kind picks the integer, number or label
 * call. The columns are formatted and fitted once, after the last cell is in, since the shared
 * format depends on the numbers stored.
 */
#include "gui/report/grid_from_cells.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "core/report/spread_report.h"
#include "core/text/na_value.h"
#include "dataio/read_cell_table.h"
#include "dataio/read_records.h"
#include "dataio/table_read.h"

namespace {

// False for NaN too, as both comparisons fail.
bool FitsInt32(double v) {
  return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

void PutReadCells(const ReadCellTable& cells, const CellRect& block, SPREADREPORT& grid) {
  const int lastRow = std::min(block.lastRow, cells.Rows() - 1);
  const int lastColumn = std::min(block.lastColumn, cells.Columns() - 1);
  for (int c = std::max(block.firstColumn, 0); c <= lastColumn; ++c)
    for (int r = std::max(block.firstRow, 0); r <= lastRow; ++r) {
      const CellView cell = cells.Get(r, c);
      // Counted from the unclipped block: with firstRow -2, table row 0 goes to grid row 2.
      const int row = r - block.firstRow, column = c - block.firstColumn;
      switch (cell.kind & 0xFF) {
        case kReadInteger:
          if (FitsInt32(cell.value)) {
            grid.AddInteger(row, column, kCellRight, static_cast<std::int32_t>(cell.value));
            break;
          }
          // An integer beyond 32 bits, such as 3000000000, is kept as a real, since casting it
          // would be undefined.
          [[fallthrough]];
        case kReadReal:
          grid.AddNumber(row, column, kCellRight, cell.value);
          break;
        case kReadMissing:
          grid.AddNumber(row, column, kCellRight, NAValue);
          break;
        case kReadLabel:
          // Without the quotes a reader leaves around a quoted text.
          grid.AddLabel(row, column, kCellLeft, SeriesNameOfLabel(std::string(cell.text).c_str()).c_str());
          break;
        case kReadYearDate:
        case kReadYearPeriodDate:
        case kReadYearMonthDayDate:
        case kReadUnreadable:
          grid.AddLabel(row, column, kCellLeft, std::string(cell.text).c_str());
          break;
        default:  // an empty position
          break;
      }
    }
  grid.FormatColumns(kReportFirst, kReportLast, kReadNumberWidth);
  grid.FitColumn(SPREADREPORT::kAllColumns);
}
