#pragma once
// Numbered series made together as the columns of one permanent block, so
// that a matrix can show them all at once (ALL.. and %X, SCR.. and its
// MATRIX option).
#include <cstdint>

#include "language/values/series_value.h"

// How the series hold their column.
enum class SeriesColumnLink {
  // The series stay on the block: growing one is refused (1548), so the
  // matrix over it always shows the series.
  kPinned,
  // A series that grows moves its values to storage of its own, and the
  // block keeps what it held then.
  kMovable,
};

// Creates `number` REAL series over `span`, series k (from 0) on column k
// of a block of number x span-length values, every value NA. Returns the
// block (null when number is 0); `first` receives the first new number.
double* CreateSeriesBlock(std::int32_t number, EntrySpan span, SeriesColumnLink link, std::int32_t& first);
