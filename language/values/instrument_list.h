#pragma once
// The current list of instruments that the instrumental-variable
// estimators read; INSTRUMENTS sets it and the full reset empties it.
#include <cstdint>
#include <vector>

#include "language/values/regressor_term.h"

std::vector<RegressorTerm>& InstrumentList();
