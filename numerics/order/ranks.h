#pragma once
// Sorted pointer arrays over a range and ranks with ties.
#include <cstdint>

#include "numerics/kernels/sample_range.h"

// The pointer array of the range (temporary pool): included entries first,
// NA values among them moved behind the others, then the excluded ones.
// The valid (non-NA included) part is sorted by value, increasing when
// ascending is 1 and decreasing when 0, ties in increasing entry order.
const double** SortEntryPointers(const double* data, const SampleRange& range, int ascending, std::int64_t* included,
                                 std::int64_t* valid);

// For the i-th of the included pointers (1-based): the average rank of the
// run of equal values containing it, or NA when i > valid; written to out
// at the entry of the pointed value.
void RanksFromSorted(double* out, const double* const* sorted, const double* data, std::int64_t included,
                     std::int64_t valid);
