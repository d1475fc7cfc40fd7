#pragma once
// The row of regressors at an entry, as every observation loop asks for it:
// which entries yield no row, how each column's value is found, and an
// optional transform of the filled row.
#include <cstdint>

#include "numerics/kernels/sample_range.h"

struct ObsRowSource {
  // Nonzero: the entry yields no row.
  using SkipTest = int (*)(std::int32_t entry, const void* data);
  using ColumnFunction = double (*)(std::int32_t entry, std::int32_t column, const void* columnData,
                                    const void* extra);
  using RowTransform = void (*)(std::int32_t entry, double* row, std::int32_t count, void* data);

  std::int32_t columnCount = 0;
  // Handed to the column function unchanged; for StandardColumn an array
  // of data pointers indexed by entry (TermDataPointers).
  const void* columnData = nullptr;
  SkipTest skipTest = nullptr;  // null: no entry is skipped
  const void* skipData = nullptr;
  ColumnFunction column = nullptr;  // null: the row transform alone fills the row
  const void* extra = nullptr;
  RowTransform rowTransform = nullptr;  // null: none
  void* rowData = nullptr;
};

// 0 when the skip test rejects the entry; otherwise row[0..count-1] filled
// through the column function, then the row transform, and 1.
int FetchObsRow(const ObsRowSource& source, std::int32_t entry, double* row);

// data[column][entry], or 1 where data[column] is null (the constant).
double StandardColumn(std::int32_t entry, std::int32_t column, const void* columnData, const void* extra);
// Skips an entry that the range (data) masks out.
int MaskSkipTest(std::int32_t entry, const void* data);
// The mask of the range as skip test (none without a mask); no transform.
// The source keeps a pointer to the range.
void InstallMaskSkip(ObsRowSource& source, const SampleRange& range);
// Whether rows may be read from several threads at once: the columns read
// straight from their data, with at most a range's mask as skip test.
bool RowsReadableFromThreads(const ObsRowSource& source);
// A source of n columns read by StandardColumn from the pointers, without
// skip test or transform.
ObsRowSource StandardRowSource(const double* const* pointers, std::int32_t n);
