#pragma once
// Smoothers of y on x evaluated at grid points: Nadaraya-Watson kernel
// regression, the mean of the nearest neighbours, and a local linear fit
// with tricube weights (one LOWESS pass, no robustness iterations).
#include <cstdint>

#include "language/interpreter/entry_range.h"

// fitted[j] = sum K((x_t - g_j)/h) w_t y_t / sum K w_t over the entries the
// range admits (weights by entry from range.weights, 1 without), kernel by
// code (kernel_functions.h). NA when the kernel sum is 0 or nothing is
// admitted. A missing x or y where the kernel is non-zero makes the value
// NA: missing data inside the range are not skipped.
void KernelRegression(const double* x, const double* y, const EntryRange& range, double* fitted, const double* grid,
                      std::int64_t gridCount, int kernelCode, double h);

// The admitted entries with valid x sorted by x, and the window of
// k = max(1, int(n f)) of them that each grid point slides right to (it
// never moves left, so the grid points are visited in ascending order).
// fitted[j] = the mean of y over the window; NA when no x is valid and at
// a missing grid point.
void NearestNeighbourMean(const EntryRange& range, double* fitted, const double* grid, std::int64_t gridCount,
                          double f, const double* y, const double* x);

// The same windows; fitted[j] = the value at g_j of the line fitted by
// least squares with tricube weights (1 - (|x - g|/d)^3)^3, d the window's
// largest distance from g (all weights 1 when d is 0). A window whose
// weighted points share one x gives their weighted mean of y.
void LocalLinearFit(const double* x, const double* y, const EntryRange& range, double* fitted, const double* grid,
                    std::int64_t gridCount, double f);
