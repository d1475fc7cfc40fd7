#pragma once
// Quantiles with interpolation and the median-based robust scale over the
// entries of a series within a range. For N values and probability p the
// position is b = (N - 1) p + 1e-10, k = floor(b), f = b - k - 1e-10; the
// quantile is x(k) when f <= 1e-11, else (1 - f) x(k) + f x(k+1), with
// x(0) the smallest value.
#include <cstdint>

#include "numerics/kernels/sample_range.h"

// The p-quantile of the included entries, found by selection. work: a
// pointer array of the range's length, or null. NA when no entry is
// included, when an included value is NA, or when p is outside [0, 1].
double SampleQuantile(const double* data, const double** work, double p, const SampleRange& range);

// The p-quantile from n pointers already in increasing order of value; NA
// when n < 1 or p is outside [0, 1].
double QuantileFromSorted(const double* const* sorted, std::int64_t n, double p);
// The same from n values already in increasing order.
double QuantileOfSortedValues(const double* sorted, std::int64_t n, double p);

// The median times 1.4825796886582654 (the normal-consistent scale). With
// absolute given, absolute[e] = |data[e]| for every entry of the range and
// the median is that of those; otherwise of the data themselves.
double MadScale(const double* data, double* absolute, const double** work, const SampleRange& range);

// Puts the pointers whose value is not above value first and returns how
// many there are, at most n - 1: when every value qualifies, a largest one
// is moved to the end instead. 0 for n < 2.
std::int64_t PartitionPointers(const double** pointers, std::int64_t n, double value);
