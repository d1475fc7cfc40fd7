#pragma once
// Inside the report grid: a storage row's two arrays and the walk over the
// cell records of a block. Only the grid's own sources include this.
#include <algorithm>

#include "core/report/spread_report.h"

// Per storage column the byte offset of its cell record in `data` (-1
// none), and the records one after another. A row's first room is small
// (a handful of cells): a table of 10^5 rows would otherwise take room for
// hundreds of cells in each; wider rows grow by doubling.
struct SPREADREPORT::RowCells {
  static constexpr long kIndexStep = 16;
  static constexpr long kDataStep = 256;

  explicit RowCells(EObject* owner) : index(owner, 4), data(owner, 1) {
    index.Prepare(kIndexStep);
    data.Prepare(kDataStep);
  }
  ReportArray index;
  ReportArray data;
};

// Calls f(record, row, column) for every cell record of the block.
template <class F>
void SPREADREPORT::ForEachRecord(std::int32_t startRow, std::int32_t endRow, std::int32_t firstColumn,
                                 std::int32_t lastColumn, F f) const {
  if (!ClipBlock(startRow, endRow, firstColumn, lastColumn)) return;
  for (std::int32_t r = startRow; r <= endRow; ++r)
    for (std::int32_t c = firstColumn; c <= lastColumn; ++c)
      if (char* record = CellRecord(r, c)) f(record, r, c);
}
