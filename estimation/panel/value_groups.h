#pragma once
// The distinct values of a grouping series over a range, kept sorted: the
// clusters of the clustered covariance and the value groupings of panels.
#include <cstdint>
#include <vector>

#include "core/memory/ehandle.h"
#include "numerics/kernels/sample_range.h"

// One distinct value: how many entries hold it, the first and last, and how
// often a GROUPSEARCH answered with it.
struct ValueGroupRecord {
  double value = 0.0;
  std::int32_t count = 0;
  std::int32_t hits = 0;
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

// Finds the record of a value in a table, or collects values into a new
// sorted table with their counts.
class GROUPSEARCH {
 public:
  // Over an existing table (hit counts cleared by Reset).
  explicit GROUPSEARCH(const ValueGroupTable& table);
  // As a collector with an empty table.
  GROUPSEARCH() = default;

  // Index of the record holding the value, -1 for none or a missing value;
  // the record's hit count rises.
  std::int32_t FindGroup(double value);
  // Hit counts to 0, no cached record.
  void Reset();
  // Adds one value (missing ones are ignored and give 0); returns the
  // value's count after adding.
  std::int32_t AddValue(double value);
  void AddValues(const double* values, std::int32_t n);
  // Hit count of the cached record (0 when none).
  std::int32_t HitCount() const;

  std::int32_t Count() const { return static_cast<std::int32_t>(records_.size()); }
  const ValueGroupRecord& Record(std::int32_t g) const { return records_[static_cast<std::size_t>(g)]; }

 private:
  std::vector<ValueGroupRecord> records_;
  double cachedValue_ = 0.0;
  std::int32_t cached_ = -1;
  std::int32_t current_ = -1;
};
