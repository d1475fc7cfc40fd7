#pragma once
// Cell references of a worksheet: column letters (A to XFD and on) and the
// row number.
#include <cstdint>
#include <string>

// Letters of the column with index `column` counted from 0: 0 A, 25 Z, 26 AA,
// 701 ZZ, 702 AAA.
std::string ColumnLetters(std::int32_t column);
// "B3" for column 1, row 3 (rows count from 1).
std::string CellReference(std::int32_t column, std::int32_t row);
