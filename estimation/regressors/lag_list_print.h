#pragma once
// Prints a list of terms compactly: a line per run of terms of one series,
// consecutive lags shown as "a to b".
#include <cstdint>

#include "language/values/regressor_term.h"

// Terms in their order; a series alone at lag 0 prints its name only:
// "\nX                Lag(s) 0 to 3 5" for lags 0, 1, 2, 3, 5 of X. Every line
// starts with a newline and the list ends with one.
void PrintLagList(const RegressorTerm* terms, std::int32_t n);
