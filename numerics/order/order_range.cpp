/*
 * Partitions the entries of an OrderRange by its mask into one pointer array, leaving the data
 * themselves unmoved.
 */
#include "numerics/order/order_range.h"

#include "core/memory/ememory.h"

std::int64_t FillEntryPointers(const double* data, const OrderRange& range, const double** work,
                               const double*** made) {
  const std::int64_t length = range.Length() > 0 ? range.Length() : 0;
  if (!work) work = static_cast<const double**>(MemAllocTemp(static_cast<std::size_t>(length) + 1, sizeof(double*)));
  *made = work;
  // With entries 3..6 and 5 masked out, front stops at 3 and slot 3 points to entry 5.
  std::int64_t front = 0, back = length;
  for (std::int64_t e = range.first; e <= range.last; ++e) {
    if (range.Includes(static_cast<std::int32_t>(e)))
      work[front++] = data + e;
    else
      work[--back] = data + e;
  }
  return front;
}
