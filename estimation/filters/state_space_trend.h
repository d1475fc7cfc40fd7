#pragma once
// The smooth (Hodrick-Prescott) trend through the state-space smoother.
#include "numerics/kernels/sample_range.h"

// The trend over the range of the model tau(t) = 2 tau(t-1) - tau(t-2) + eta,
// data = tau + noise, var(noise) / var(eta) = lambda, smoothed from a fully
// diffuse start: the g minimising sum (data - g)^2 + lambda sum (second
// difference of g)^2 over the present values. Missing or excluded data
// drop their fit term only. Writes out[first..last]; all NA when fewer than
// two values fix the trend; nothing when last < first.
void SmoothTrend(const double* data, double* out, double lambda, const SampleRange& range);
