#pragma once
// Sorting the values of a range in place, in the order of the sorted entry
// pointers of an unmasked range.
#include <cstdint>

// The values that are not NA, increasing (or decreasing), equal ones in
// the order they came (a -0 and a 0 compare equal), then the NA values in
// the order they came. A stable radix sort: time linear in n, and a
// buffer as large as the values.
void SortValuesKeepingTies(double* values, std::int64_t n, bool ascending);
