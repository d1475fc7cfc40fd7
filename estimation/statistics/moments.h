#pragma once
// Descriptive moments of one series over an instruction's range (mask,
// weights and index map as in rangewalk::ForEachValue), and the sample
// skewness and excess kurtosis with their normal-approximation tests.
#include <cstdint>

#include "language/interpreter/entry_range.h"

// Fills buffer[0..K]: [0] the total weight (the count without weights),
// [1] the weighted mean, [k] for k = 2..K the k-th weighted moment about
// the mean (aboutMean set) or about zero, divided by the total weight.
// Two passes: the mean, then one pass for every higher moment. Returns the
// number of positions used; with none, buffer[0] = buffer[1] = 0.
std::int64_t ComputeMoments(const EntryRange& range, const double* values, int K, int aboutMean,
                            double* buffer);

// out = {0, sum of w, sum of w squared}; returns the positions used.
std::int64_t SumSampleWeights(const double* values, const EntryRange& range, double out[3]);

// 1 with the smallest and largest value when a position is used, else 0
// (outputs untouched).
int SeriesMinMax(const double* values, const EntryRange& range, double* minOut, double* maxOut);

// Bias-corrected skewness G1 from moments (n = [0], m3 = [3]) and the
// standard deviation s, its z statistic and the two-tailed normal level.
// 1 when computed; 0 (outputs untouched) when n < 3 or s = 0.
int SkewnessTest(const double* moments, double s, double* skewOut, double* zOut, double* levelOut);

// Bias-corrected excess kurtosis G2 from moments (n = [0], m2 = [2],
// m4 = [4]) and s, with its z statistic and level. 1 when computed; 0
// (outputs untouched) when n < 4 or s = 0.
int KurtosisTest(const double* moments, double s, double* kurtOut, double* zOut, double* levelOut);
