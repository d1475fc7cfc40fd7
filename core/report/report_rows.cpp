// Reordering, inserting and merging rows. Rows move by permuting the row
// map; cells never move.
#include <algorithm>
#include <vector>

#include "core/report/report_storage.h"
#include "core/text/na_value.h"
#include "core/text/sorting.h"

namespace {

struct SortItem {
  double value;            // the row's real value in the sort column, NA when none
  std::int32_t mapEntry;   // its storage row
};

// NA (also text and empty cells) before every number; numbers ascend.
int CompareRowsByColumn(const void* a, const void* b, void*) {
  const double x = static_cast<const SortItem*>(a)->value;
  const double y = static_cast<const SortItem*>(b)->value;
  const bool xMissing = IsNA(x), yMissing = IsNA(y);
  if (xMissing || yMissing) return xMissing == yMissing ? 0 : (xMissing ? -1 : 1);
  return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace

void SPREADREPORT::SortRows(std::int32_t column, std::int32_t firstRow, std::int32_t endRow) {
  if (firstRow < 0) firstRow = 0;
  if (endRow == kReportLast || endRow > rows_) endRow = rows_;
  if (endRow - firstRow < 2) return;
  std::vector<SortItem> items;
  items.reserve(static_cast<std::size_t>(endRow - firstRow));
  for (std::int32_t r = firstRow; r < endRow; ++r) {
    ReportCell cell;
    const bool real = GetCell(r, column, cell) && cell.BaseKind() == kCellReal;
    items.push_back({real ? cell.real : NAValue, rowMap_.Int(r)});
  }
  HeapSort(items.data(), items.size(), sizeof(SortItem), CompareRowsByColumn, nullptr);
  for (std::size_t i = 0; i < items.size(); ++i)
    rowMap_.SetInt(firstRow + static_cast<std::int32_t>(i), items[i].mapEntry);
  modified_ = 1;
}

void SPREADREPORT::ReverseRows(std::int32_t first, std::int32_t last) {
  first = std::max(first, 0);
  last = std::min(last, rows_ - 1);
  for (; first < last; ++first, --last) {
    const std::int32_t a = rowMap_.Int(first);
    rowMap_.SetInt(first, rowMap_.Int(last));
    rowMap_.SetInt(last, a);
  }
  modified_ = 1;
}

void SPREADREPORT::InsertRows(std::int32_t row, std::int32_t n) {
  row = std::clamp(row, 0, rows_);
  if (n > 0) {
    // New storage rows are empty: move them from the end to `row`.
    const std::int32_t oldRows = rows_;
    EnsureSize(rows_ + n, columns_);
    std::vector<std::int32_t> fresh(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) fresh[static_cast<std::size_t>(i)] = rowMap_.Int(oldRows + i);
    for (std::int32_t r = oldRows - 1; r >= row; --r) rowMap_.SetInt(r + n, rowMap_.Int(r));
    for (std::int32_t i = 0; i < n; ++i) rowMap_.SetInt(row + i, fresh[static_cast<std::size_t>(i)]);
    if (usedRows_ > row) usedRows_ += n;
  } else if (n < 0) {
    // The rows above `row` go; the grid shrinks by as many.
    const std::int32_t removed = std::min(-n, row);
    for (std::int32_t r = row; r < rows_; ++r) rowMap_.SetInt(r - removed, rowMap_.Int(r));
    rows_ -= removed;
    rowMap_.SetCount(rows_);
    usedRows_ = std::min(usedRows_, rows_);
    if (currentRow_ > rows_) currentRow_ = rows_;
    modified_ = 1;
  }
}

int SPREADREPORT::Merge(const SPREADREPORT& other, std::int32_t rowOffset, std::int32_t columnOffset) {
  for (std::int32_t r = 0; r < other.rows_; ++r)
    for (std::int32_t c = 0; c < other.columns_; ++c) {
      ReportCell cell;
      if (!other.GetCell(r, c, cell)) continue;
      // The record's own row is where it was added; rows may have moved since.
      cell.row = r + rowOffset;
      cell.column = c + columnOffset;
      if (cell.spanEnd != kReportNoSpan && cell.spanEnd != kReportLast) cell.spanEnd += columnOffset;
      // Format indexes belong to the other report's pool.
      if (cell.format >= 0) cell.format = AddPoolString(other.PoolString(cell.format));
      AddCell(std::move(cell));
    }
  return 1;
}
