#pragma once
// Ordering the rows of a dense matrix by key columns.
#include <cstdint>

// Row numbers 0..rows-1 of M (held by columns) in sorted order, in an array
// from the temporary pool. keys: keyCount signed 1-based column numbers,
// a negative one sorting its column in decreasing order; keys outside
// 1..columns are skipped. The first key with a difference decides; rows
// equal on every key are never exchanged.
std::int32_t* SortIndexByKeys(const double* M, std::int32_t rows, std::int32_t columns, std::int32_t keyCount,
                              const std::int32_t* keys);
