#pragma once
// The bounds of the lag counts, lags, spans and difference orders that the
// time-series instructions read from their options.
#include <cstdint>

// Lags, spans and difference orders beyond this reach past any series.
inline constexpr std::int32_t kMostLag = 1000000;

// Error 1501 naming `what` unless low <= value <= kMostLag.
void RequireLagInBounds(const char* what, std::int64_t value, std::int64_t low = 0);
