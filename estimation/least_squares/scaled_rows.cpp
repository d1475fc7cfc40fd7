/*
 * Turns an entry range into blocks of weighted rows, so that plain sums over a block are weighted
 * sums. Each call to Next goes on from where the last one stopped. An unfiltered range over
 * standard columns is copied column by column; otherwise entries are tested and fetched one at a
 * time. The source and the range are held by reference and must outlive the object.
 */
#include "estimation/least_squares/scaled_rows.h"

#include <algorithm>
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
  // A null column stands for the constant.
  for (std::int32_t j = 0; j < k; ++j) row[j] = columns_[j] ? columns_[j][d] : 1.0;
  return true;
}

std::int32_t ScaledRows::NextContiguous(double* block, std::int32_t capacity, double* yOut) {
  const std::int32_t k = source_.columnCount;
  const std::int32_t first = next_;
  // For entries 5 to 2000 and a capacity of 1024, successive calls return 1024, 972 and then 0.
  const std::int32_t count = static_cast<std::int32_t>(
      std::min<std::int64_t>(capacity, static_cast<std::int64_t>(range_.last) - first + 1));
  if (count <= 0) return 0;
  next_ = first + count;
  for (std::int32_t j = 0; j < k; ++j) {
    double* out = block + static_cast<std::int64_t>(j) * capacity;
    if (const double* in = columns_[j]) {
      std::copy(in + first, in + first + count, out);
    } else {
      std::fill(out, out + count, 1.0);
    }
  }
  if (yOut) {
    if (y_) {
      std::copy(y_ + first, y_ + first + count, yOut);
    } else {
      std::fill(yOut, yOut + count, 0.0);
    }
  }
  if (range_.weights || range_.spread) {
    for (std::int32_t i = 0; i < count; ++i) {
      const std::int32_t d = first + i;
      double f = range_.weights ? range_.weights[d] : 1.0;
      if (range_.spread) f /= range_.spread[d];
      // Weight 8 with spread 2 gives the factor 2, so a squared value counts 4 times.
      f = std::sqrt(f);
      for (std::int32_t j = 0; j < k; ++j) block[static_cast<std::int64_t>(j) * capacity + i] *= f;
      if (yOut) yOut[i] *= f;
    }
  }
  rows_ += count;
  return count;
}

std::int32_t ScaledRows::Next(double* block, std::int32_t capacity, double* yOut) {
  // Every entry a row, read straight from the columns.
  if (columns_ && !range_.mask && !range_.indexMap && !source_.skipTest) return NextContiguous(block, capacity, yOut);
  const std::int32_t k = source_.columnCount;
  double* r = row_.data();
  std::int32_t count = 0;
  while (count < capacity && next_ <= range_.last) {
    const std::int32_t e = next_++;
    if (range_.mask && range_.Flag(e) == 0) continue;
    // The mask goes by entry, but the weights, the spread and y go by the data index.
    const std::int32_t d = range_.indexMap ? range_.indexMap[e] : e;
    // A refused row uses up its entry but no slot in the block, so with a positive capacity 0
    // means the range is exhausted.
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
