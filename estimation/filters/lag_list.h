#pragma once
// The sparse lag polynomial shared by filters, difference operators and
// ARMA parts: out(t) = sum over terms of weights[j] x(t - lags[j]), a
// negative lag being a lead. Terms stay in the order built; equal lags are
// not merged. It is the same record the equation instructions build.
#include "language/values/filter_weights.h"

using LagList = FilterWeights;

// Records the smallest and largest lag of the list (0 and 0 when empty).
void RecordLagExtremes(LagList& list);
