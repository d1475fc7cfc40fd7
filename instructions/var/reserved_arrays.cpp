/*
 * Copies a block of numbers, stored by columns, into a matrix that is first given the block's
 * size.
 */
#include "instructions/var/reserved_arrays.h"

#include <algorithm>
#include <cstddef>

#include "language/values/matrix_value.h"
#include "language/values/symbols.h"

void StoreRectangular(void* matrix, const double* values, std::int32_t rows, std::int32_t cols) {
  // A null matrix means that no output was asked for, so nothing is done.
  if (!matrix) return;
  auto* data = static_cast<double*>(static_cast<MATRIX*>(matrix)->Dimension(rows, cols));
  std::copy(values, values + static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), data);
}

void PublishReservedRectangular(const char* name, const double* values, std::int32_t rows, std::int32_t cols) {
  SymbolEntry entry{};
  if (!LookupSymbol(name, &entry, symbolscope::kGlobal) || !entry.object) return;
  StoreRectangular(entry.object, values, rows, cols);
}
