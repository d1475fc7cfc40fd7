#pragma once
// The date form the import dialog proposes for a date column, from the
// statistics of its date texts' fields: "y", two letters such as "y:q" or
// "m/y", three such as "m/d/y" (y year, q quarter, m month, p period, d
// day), joined by the dates' separator; empty when there is no guess.
#include <string>

#include "dataio/date_fields.h"

std::string GuessDateForm(const DateFieldStatistics& stats);
