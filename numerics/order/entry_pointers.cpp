/*
 * Splits a range's entries into included and excluded pointers in one pass, with two cursors
 * filling one array from opposite ends until they meet.
 */
#include "numerics/order/entry_pointers.h"

#include <algorithm>

#include "core/memory/ememory.h"

std::int64_t FillEntryPointers(const double* data, const SampleRange& range, const double** work,
                               const double*** made) {
  const std::int64_t length = std::max<std::int64_t>(static_cast<std::int64_t>(range.last) - range.first + 1, 0);
  if (!work) work = static_cast<const double**>(MemAllocTemp(static_cast<std::size_t>(length) + 1, sizeof(double*)));
  *made = work;
  std::int64_t front = 0, back = length;
  // A 64-bit counter can step past last even when last is the largest 32-bit value.
  for (std::int64_t e = range.first; e <= range.last; ++e) {
    if (range.mask == nullptr || range.Flag(static_cast<std::int32_t>(e)) != 0)
      work[front++] = data + e;
    else
      work[--back] = data + e;
  }
  return front;
}
