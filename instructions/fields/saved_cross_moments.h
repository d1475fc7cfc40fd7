#pragma once
// The program-wide store of cross moments that CMOM and MCO.. fill and
// LINREG with CMO reads: the packed matrix of a list of terms over a
// range, its means, the terms, and the range with permanent copies of its
// exclusions, spread and weights. A full reset forgets it.
#include <cstdint>

#include "language/interpreter/entry_range.h"
#include "language/values/regressor_term.h"

struct SavedCrossMoments {
  std::int32_t n = 0;      // terms
  std::int32_t size = 0;   // n, or n x r for MCO.. with r residual series
  std::int64_t rows = 0;   // of the last accumulation
  double* matrix = nullptr;  // packed size x size
  double* means = nullptr;   // size
  EntryRange range{};
  RegressorTerm* terms = nullptr;
  std::int32_t valid = 0;  // usable by LINREG(CMO)
  std::int32_t capacity = 0;
  std::int32_t minimumCapacity = 0;
  std::int32_t* exclusions = nullptr;  // permanent, 0-terminated
  double* spread = nullptr;            // permanent, indexed by entry
  double* weights = nullptr;           // permanent, indexed by entry
};

SavedCrossMoments& CrossMomentStore();
