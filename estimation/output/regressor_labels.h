#pragma once
// Labels of regressors as the estimation output shows them.
#include <cstdint>

#include "language/values/regressor_term.h"

class SERIES;

// The series' name, or "%s{%ld}" with a nonzero lag, into buffer (at least
// 33 bytes), or into a shared buffer when null.
const char* FormatRegressorLabel(char* buffer, const SERIES* series, std::int32_t lag);
// 33-byte labels of the terms, into buffer or a new temporary array.
char* MakeRegressorLabels(const RegressorTerm* terms, std::int32_t n, char* buffer);
