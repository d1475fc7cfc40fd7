#pragma once
// The usable rows of a weighted least-squares problem, each multiplied by
// sqrt(weight/spread), handed out in blocks: the observation loop (mask,
// index map, the source's skip test) over an entry range.
#include <cstdint>
#include <vector>

#include "estimation/regressors/obs_row.h"
#include "language/interpreter/entry_range.h"

class ScaledRows {
 public:
  // y is the dependent data (read at the data index), or null.
  ScaledRows(const ObsRowSource& source, const EntryRange& range, const double* y);
  // Up to `capacity` further rows: column j of the block at
  // block[j * capacity], the scaled dependent values in yOut. Returns the
  // count, 0 when the range is exhausted.
  std::int32_t Next(double* block, std::int32_t capacity, double* yOut);
  // Back to the first entry.
  void Rewind() { next_ = range_.first; }
  std::int64_t RowsSoFar() const { return rows_; }

 private:
  // The row at data index d into row[]; false when the source gives none.
  bool Fetch(std::int32_t d, double* row);
  std::int32_t NextContiguous(double* block, std::int32_t capacity, double* yOut);

  const ObsRowSource& source_;
  const EntryRange& range_;
  const double* y_;
  const double* const* columns_ = nullptr;  // direct reads for the standard column function
  std::int32_t next_;
  std::int64_t rows_ = 0;
  std::vector<double> row_;
};
