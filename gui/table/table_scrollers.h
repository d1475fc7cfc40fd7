#pragma once
// The two scrollers of a table: columns (of varying widths) and rows (of
// one height). Column offsets come from cached sums of the widths, so
// paging and pixel distances cost a search, not a walk over the columns,
// also with very many columns; offsets are 64-bit.
#include <cstdint>
#include <vector>

#include "gui/framework/view_scroll.h"

class HTableScroll : public virtual HViewScroll {
 public:
  // A column's width in pixels; the table answers it.
  virtual int GetColumnWidth(int column) { return 0; }

  // Columns that fit one view width ending just before position, and
  // starting at position; at least 1.
  int PageBack(int position) override;
  int PageForward(int position) override;
  // The widths of the first n columns.
  int UnitsToPixels(int n) override;
  // The widths of the columns between from and to; positive when from < to.
  int DistanceInPixels(int from, int to) override;

  // The sum of the widths of the columns before column (0 for column 0).
  std::int64_t ColumnOffset(int column);
  // The column containing the offset (counted from column 0); the column
  // count when it lies past the last column.
  int ColumnAtOffset(std::int64_t offset);
  // The widths changed (or the column count): the sums are made again on
  // their next use.
  void ForgetColumnWidths() { sums_.clear(); }

 private:
  // Sums for the columns 0..end + 1 of the scroller.
  void EnsureSums();
  std::vector<std::int64_t> sums_;
};

class VTableScroll : public virtual VViewScroll {
 public:
  // n times the row height.
  int UnitsToPixels(int n) override;
  // Rows to pixels in 64 bits, so that a jump through a long table is a
  // long jump, never a wrapped short one.
  int PositionToPixels(int position) override;
  // The top of a row, counted from row 0.
  std::int64_t RowOffset(int row) const { return static_cast<std::int64_t>(row) * PixelsPerUnit(); }
};

// Pixel counts that reach the layer's int interfaces: an offset beyond
// the int range is further than any view and scrolls as a long jump.
int ClampToInt(std::int64_t pixels);
