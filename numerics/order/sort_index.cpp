/*
 * Sorts row numbers instead of rows: SortIndexByKeys starts from the identity order and lets
 * ShellSort compare rows through RowGoesAfter, which reads M but never moves it.
 */
#include "numerics/order/sort_index.h"

#include <cstdlib>

#include "core/memory/ememory.h"
#include "numerics/order/shell_sort.h"

namespace {

// True when row a belongs after row b.
bool RowGoesAfter(const double* M, std::int64_t rows, std::int32_t columns, std::int32_t keyCount,
                  const std::int32_t* keys, std::int32_t a, std::int32_t b) {
  // Keys {2, -1} order by column 2 increasing and consult column 1, decreasing, only for rows
  // equal in column 2.
  for (std::int32_t k = 0; k < keyCount; ++k) {
    const std::int32_t column = std::abs(keys[k]);
    if (column < 1 || column > columns) continue;
    const double* values = M + (column - 1) * rows;
    const double difference = values[a] - values[b];
    if (difference != 0.0) return keys[k] > 0 ? difference > 0.0 : difference < 0.0;
  }
  return false;
}

}  // namespace

std::int32_t* SortIndexByKeys(const double* M, std::int32_t rows, std::int32_t columns, std::int32_t keyCount,
                              const std::int32_t* keys) {
  // A negative row count is treated as zero and gives an empty index.
  const std::int32_t count = rows > 0 ? rows : 0;
  auto* index = static_cast<std::int32_t*>(MemAllocTemp(static_cast<std::size_t>(count) + 1, sizeof(std::int32_t)));
  for (std::int32_t i = 0; i < count; ++i) index[i] = i;
  ShellSort(index, count, [&](std::int32_t a, std::int32_t b) {
    return RowGoesAfter(M, rows, columns, keyCount, keys, a, b);
  });
  return index;
}
