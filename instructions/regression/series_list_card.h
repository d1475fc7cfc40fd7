#pragma once
// A supplementary card of series read as terms at lag 0.
#include <cstdint>
#include <vector>

#include "language/values/regressor_term.h"

std::vector<RegressorTerm> ReadSeriesListCard();
