#pragma once
// Rectangular results of the system instructions in reserved arrays.
#include <cstdint>

// rows x cols by columns into the reserved array (left alone when the name
// is missing).
void PublishReservedRectangular(const char* name, const double* values, std::int32_t rows, std::int32_t cols);
// The same into an output array of an option (none when null).
void StoreRectangular(void* matrix, const double* values, std::int32_t rows, std::int32_t cols);
