#pragma once
// Weighted quantiles over pointers sorted by value.
#include <cstdint>

// out[i] = (sum of the weights of pointers 0..i) / (sum over all n); the
// weight of a pointer is weights[e] for the entry e = pointer - data.
void CumulativeWeights(const double* const* sorted, const double* data, const double* weights, double* out,
                       std::int64_t n);

// The value of the first pointer whose cumulative share reaches p (the
// shares are non-decreasing); the last value when none does; NA for n < 1.
double WeightedQuantileLookup(const double* const* sorted, const double* cumulative, double p, std::int64_t n);
