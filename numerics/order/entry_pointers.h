#pragma once
// The pointer array an order statistic runs over.
#include <cstdint>

#include "numerics/kernels/sample_range.h"

// Pointers to the range's entries of data: the included ones first in
// entry order, the excluded ones after them, filled from the end
// backwards. Returns the count of included entries. work holds the
// range's length, or is null (then it comes from the temporary pool and
// *made receives it).
std::int64_t FillEntryPointers(const double* data, const SampleRange& range, const double** work,
                               const double*** made);
