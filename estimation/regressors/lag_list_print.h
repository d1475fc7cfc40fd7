#pragma once
// Prints a list of terms as one line per series with its lags, runs of
// consecutive lags shown as "a to b".
#include <cstdint>

#include "language/values/regressor_term.h"

// Series in order of first appearance; lags ascending, each once:
// "X                Lag(s) 0 to 2, 5".
void PrintLagList(const RegressorTerm* terms, std::int32_t n);
