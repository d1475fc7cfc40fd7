#pragma once
// The distinct values of a grouping series over a range, kept sorted, and
// the skip test that admits only the entries of one value. The clustered
// covariance walks the groups this way.
#include <cstdint>

#include "core/memory/ehandle.h"
#include "numerics/kernels/sample_range.h"

// One distinct value: how many entries hold it and the first and last.
struct ValueGroupRecord {
  double value = 0.0;
  std::int32_t count = 0;
  std::int32_t hits = 0;  // kept by searchers over the table
  std::int32_t first = 0;
  std::int32_t last = 0;
};

// Records of ValueGroupRecord in ascending value, in the temporary pool.
using ValueGroupTable = ETempHandle;

// The table of the values data[e] over the included entries of the range;
// missing values form no group. Comparisons are exact.
ValueGroupTable* BuildValueGroupTable(const double* data, const SampleRange& range);

inline const ValueGroupRecord* ValueGroupRecords(const ValueGroupTable& table) {
  return reinterpret_cast<const ValueGroupRecord*>(table.Buffer());
}

// What EntryOutsideValueGroup tests: the range's mask, the grouping series
// (indexed by entry, null for none) and the wanted value.
struct ValueGroupTest {
  const SampleRange* range = nullptr;
  const double* series = nullptr;
  double wanted = 0.0;
};

// Skip test of an ObsRowSource (data: a ValueGroupTest): 1 when the mask
// excludes the entry or its value is not the wanted one; 0 otherwise, and
// 0 without a series.
int EntryOutsideValueGroup(std::int32_t entry, const void* test);
