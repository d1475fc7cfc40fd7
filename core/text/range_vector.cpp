#include "core/text/range_vector.h"

#include <cstddef>

#include "core/memory/ememory.h"

double* NewTempVectorOverRange(std::int32_t first, std::int32_t last) {
  // An empty range still gets a block of one element.
  const std::int64_t count = last >= first ? std::int64_t{last} - first + 1 : 1;
  auto* v = static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(count), sizeof(double)));
  for (std::int64_t i = 0; i < count; ++i) v[i] = 0.0;
  return v - first;
}
