#pragma once
// Walks over the REAL series table and look-ups by name and pattern. The
// walk cursor is process-wide: one walk at a time.
#include <cstdint>
#include <vector>

class SERIES;

// The first live series from the slot on; warning 501 and null without a table.
SERIES* StartSeriesIteration(std::int32_t slot);
// The next live series of the walk, null at the end.
SERIES* NextSeries();
// The k-th (from 0) live, non-hidden series after "Constant".
SERIES* FirstUserSeries(int k);
// Numbers of the live, non-hidden series whose display name matches the
// wildcard pattern (16 characters compared, case-insensitive).
std::vector<std::int32_t> SeriesNumbersMatching(const char* pattern);
// The SERIES[REAL] variable of the name, made when missing; 101 when the
// name is bound to something else.
SERIES* SeriesVariableByName(const char* name);
