#include "estimation/least_squares/scaled_rows.h"

#include <cmath>

ScaledRows::ScaledRows(const ObsRowSource& source, const EntryRange& range, const double* y)
    : source_(source), range_(range), y_(y), next_(range.first),
      row_(static_cast<std::size_t>(source.columnCount > 0 ? source.columnCount : 0) + 1) {
  if (source.column == StandardColumn && !source.rowTransform)
    columns_ = static_cast<const double* const*>(source.columnData);
}

bool ScaledRows::Fetch(std::int32_t d, double* row) {
  if (!columns_) return FetchObsRow(source_, d, row) != 0;
  if (source_.skipTest && source_.skipTest(d, source_.skipData)) return false;
  const std::int32_t k = source_.columnCount;
  for (std::int32_t j = 0; j < k; ++j) row[j] = columns_[j] ? columns_[j][d] : 1.0;
  return true;
}

std::int32_t ScaledRows::Next(double* block, std::int32_t capacity, double* yOut) {
  const std::int32_t k = source_.columnCount;
  double* r = row_.data();
  std::int32_t count = 0;
  while (count < capacity && next_ <= range_.last) {
    const std::int32_t e = next_++;
    if (range_.mask && range_.Flag(e) == 0) continue;
    const std::int32_t d = range_.indexMap ? range_.indexMap[e] : e;
    if (!Fetch(d, r)) continue;
    double f = 1.0;
    if (range_.weights) f = range_.weights[d];
    if (range_.spread) f /= range_.spread[d];
    if (range_.weights || range_.spread) f = std::sqrt(f);
    for (std::int32_t j = 0; j < k; ++j) block[static_cast<std::int64_t>(j) * capacity + count] = f * r[j];
    if (yOut) yOut[count] = y_ ? f * y_[d] : 0.0;
    ++count;
  }
  rows_ += count;
  return count;
}
