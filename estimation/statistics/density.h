#pragma once
// Quantile-based bandwidth, histogram density over bin centres and kernel
// density (with its slope) at grid points, for one series over a range.
// Missing values are skipped everywhere.
#include <cstdint>

#include "language/interpreter/entry_range.h"
#include "numerics/kernels/sample_range.h"

// n^(-1/3) 0.5 (q.75 - q.25) when the quartiles differ, else
// n^(-1/3) 0.03125 (q.99 - q.01) when those differ, else 1 (also for no
// values). The quantiles interpolate as QuantileFromSorted does. Leaves
// the valid values' pointers, sorted ascending (temporary pool), in
// *sorted and their count in *n.
double QuantileBandwidth(const double* data, const SampleRange& range, const double*** sorted, std::int64_t* n);

// Bins around centres c[0..m-1] (ascending): edges e[0] = 1.5 c0 - 0.5 c1,
// e[k] = (c[k-1] + c[k]) / 2, e[m] = 1.5 c[m-1] - 0.5 c[m-2], in a new
// temporary array of m + 1 left in *edges. A value x counts in bin k when
// e[k] <= x < e[k+1], with its weight (weights by entry, null for 1).
// density[k] is the weighted count when counts is set, else the count
// divided by (bin width x total counted weight); NA when nothing was
// counted. Fewer than two centres form no bins: every count is 0 (and the
// edges are c[0]) without reading past c[m-1].
void HistogramDensity(const double* data, const SampleRange& range, const double* centres, std::int64_t m,
                      double* density, double** edges, const double* weights, int counts);

// Kernel density at grid points g[0..G-1] with bandwidth h and kernel code
// (kernel_functions.h); the range's mask, index map and weights (by data
// index) apply. derivative (optional) gets the slope of the density at each
// point for GAU and LOG, and NA for the other kernels, which have no
// smooth slope. Every output is NA when no value is usable.
void KernelDensity(const double* data, const EntryRange& range, const double* grid, std::int64_t G, double* density,
                   double* derivative, int kernelCode, double h);
