#pragma once
// The distinct values of a grouping series over a range, kept sorted: the
// clusters of the clustered covariance.
#include <cstdint>

#include "core/memory/ehandle.h"
#include "numerics/kernels/sample_range.h"

// One distinct value: how many entries hold it and the first and last.
struct ValueGroupRecord {
  double value = 0.0;
  std::int32_t count = 0;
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
