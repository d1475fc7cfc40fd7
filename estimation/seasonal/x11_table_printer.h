#pragma once
// The X11 table catalogue and printer: one table of a working series laid
// out by calendar year (a row per year, a column per period) with its row
// totals or averages, column averages and summary, as the table's layout
// and the print level ask.
#include <cstdint>

// Iteration 1-3 (tables B, C, D), table number 1-20, indices from..to.
void X11PrintTable(std::int32_t iteration, std::int32_t table, const double* x, std::int32_t from,
                   std::int32_t to);
