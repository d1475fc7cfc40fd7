/*
 * Builds a column's letters from last to first, then reverses them.
 */
#include "xlsx/cell_reference.h"

#include <algorithm>

std::string ColumnLetters(std::int32_t column) {
  std::string letters;
  std::uint32_t c = column < 0 ? 0 : static_cast<std::uint32_t>(column);
  letters += static_cast<char>('A' + c % 26);
  while (c / 26 != 0) {
    // No letter stands for zero, hence the minus 1: column 26 gives A, then 0, A again.
    c = c / 26 - 1;
    letters += static_cast<char>('A' + c % 26);
  }
  std::reverse(letters.begin(), letters.end());
  return letters;
}

std::string CellReference(std::int32_t column, std::int32_t row) { return ColumnLetters(column) + std::to_string(row); }
