/*
 * Converts between columns or rows and pixels for scrolling and painting. Every column query first
 * calls EnsureSums and then searches the cached sums, where entry c is the left edge of column c.
 */
#include "gui/table/table_scrollers.h"

#include <algorithm>
#include <limits>

int ClampToInt(std::int64_t pixels) {
  constexpr std::int64_t kMax = std::numeric_limits<int>::max();
  // The lower limit is -kMax, so a result can be negated without overflow.
  return static_cast<int>(std::clamp(pixels, -kMax, kMax));
}

void HTableScroll::EnsureSums() {
  const int count = std::max(0, HViewScroll::End() + 1);
  // A cleared cache has size 0 and never matches, since even no columns need one entry. A changed
  // width with the same column count goes unnoticed without ForgetColumnWidths.
  if (sums_.size() == static_cast<std::size_t>(count) + 1) return;
  sums_.assign(static_cast<std::size_t>(count) + 1, 0);
  // Negative widths count as 0, which keeps the sums in the ascending order the binary searches
  // need.
  for (int c = 0; c < count; ++c) sums_[c + 1] = sums_[c] + std::max(0, GetColumnWidth(c));
}

std::int64_t HTableScroll::ColumnOffset(int column) {
  EnsureSums();
  const int count = static_cast<int>(sums_.size()) - 1;
  if (column <= 0) return 0;
  if (column <= count) return sums_[column];
  // Columns past the last have no width.
  return sums_[count];
}

// Widths 50, 0, 30 give sums 0, 50, 50, 80: offset 50 answers column 2, passing over the empty
// column, and offset 80 answers 3, the count.
int HTableScroll::ColumnAtOffset(std::int64_t offset) {
  EnsureSums();
  // The first column whose right edge lies beyond the offset.
  const auto it = std::upper_bound(sums_.begin() + 1, sums_.end(), offset);
  return static_cast<int>(it - sums_.begin()) - 1;
}

// With four columns of 50, position 4 and a view of 120, the start must be at 80 or later; that is
// column 2, so the page is 2.
int HTableScroll::PageBack(int position) {
  EnsureSums();
  const std::int64_t right = ColumnOffset(position);
  // The first column from which the columns up to position - 1 fit.
  const auto it = std::lower_bound(sums_.begin(), sums_.begin() + std::clamp<std::int64_t>(position, 0, sums_.size() - 1) + 1,
                                   right - HViewScroll::ViewExtent());
  return std::max(1, position - static_cast<int>(it - sums_.begin()));
}

int HTableScroll::PageForward(int position) {
  EnsureSums();
  const std::int64_t left = ColumnOffset(position);
  // The last column end that stays within one view width from position.
  const auto it = std::upper_bound(sums_.begin(), sums_.end(), left + HViewScroll::ViewExtent());
  return std::max(1, static_cast<int>(it - sums_.begin()) - 1 - position);
}

int HTableScroll::UnitsToPixels(int n) { return ClampToInt(ColumnOffset(n)); }

int HTableScroll::DistanceInPixels(int from, int to) { return ClampToInt(ColumnOffset(to) - ColumnOffset(from)); }

int VTableScroll::UnitsToPixels(int n) { return ClampToInt(RowOffset(n)); }

int VTableScroll::PositionToPixels(int position) {
  // The division comes first and drops the remainder: with a step of 3, position 7 is 2 units.
  return ClampToInt(static_cast<std::int64_t>(position / VViewScroll::Step()) * PixelsPerUnit());
}
