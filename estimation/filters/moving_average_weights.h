#pragma once
// Weights of the moving-average filters, each summing to 1.
#include <cstdint>

#include "estimation/filters/lag_list.h"

// The convolution of a width-term and a by-term equal-weight average (by
// below 1 read as 1). Unless both lengths are even, an even one becomes
// n+1 terms with half weights at both ends. Centred lags.
LagList FlatFilterWeights(std::int32_t width, std::int32_t by);
// The published Spencer weights of 21 terms for width 21, else of 15 terms.
LagList SpencerFilterWeights(std::int32_t width);
// The Henderson weights of `width` terms at lags -(width-1)/2 upwards.
LagList HendersonFilterWeights(std::int32_t width);
// max(width, 1) weights 1/n at lags 0 .. n-1.
LagList TrailingAverageWeights(std::int32_t width);
