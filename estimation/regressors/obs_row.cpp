/*
 * Fills one row of regressors at a time through the function pointers of an ObsRowSource, and
 * supplies the standard pieces for one: columns read from data pointers and a sample mask as skip
 * test.
 */
#include "estimation/regressors/obs_row.h"

int FetchObsRow(const ObsRowSource& source, std::int32_t entry, double* row) {
  // Tested before the row is touched, so a 0 return leaves its former contents in place.
  if (source.skipTest && source.skipTest(entry, source.skipData)) return 0;
  if (source.column)
    for (std::int32_t j = 0; j < source.columnCount; ++j)
      row[j] = source.column(entry, j, source.columnData, source.extra);
  if (source.rowTransform) source.rowTransform(entry, row, source.columnCount, source.rowData);
  return 1;
}

double StandardColumn(std::int32_t entry, std::int32_t column, const void* columnData, const void*) {
  const double* data = static_cast<const double* const*>(columnData)[column];
  return data ? data[entry] : 1.0;
}

int MaskSkipTest(std::int32_t entry, const void* data) {
  const auto* range = static_cast<const SampleRange*>(data);
  return range->mask && range->Flag(entry) == 0;
}

bool RowsReadableFromThreads(const ObsRowSource& source) {
  // Judged by function identity: a different column function or skip test answers false, whatever
  // it does.
  return source.column == StandardColumn && !source.rowTransform &&
         (!source.skipTest || source.skipTest == MaskSkipTest);
}

void InstallMaskSkip(ObsRowSource& source, const SampleRange& range) {
  source.skipTest = range.mask ? MaskSkipTest : nullptr;
  // The range must outlive the use of the source, since MaskSkipTest reads the mask through this
  // pointer.
  source.skipData = range.mask ? &range : nullptr;
  source.rowTransform = nullptr;
  source.rowData = nullptr;
}

ObsRowSource StandardRowSource(const double* const* pointers, std::int32_t n) {
  ObsRowSource source;
  source.columnCount = n;
  source.columnData = pointers;
  source.column = StandardColumn;
  return source;
}
