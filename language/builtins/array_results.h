#pragma once
// Array arguments and results of the built-in functions over REAL arrays:
// new temporary results of a shape, and dense copies of argument views.
#include <cstdint>
#include <vector>

#include "language/expressions/operand_view.h"
#include "language/expressions/value_cell.h"

class MATRIX;

namespace builtin {

inline MATRIX* MatrixArgument(const ValueCell& c) { return static_cast<MATRIX*>(c.value.object); }
inline OperandView ViewArgument(const ValueCell& c) { return MakeOperandView(MatrixArgument(c)); }

// New temporary REAL results (zeroed) and their data.
MATRIX* NewRealVector(std::int32_t n, double** data);
MATRIX* NewRealRectangular(std::int32_t rows, std::int32_t cols, double** data);
MATRIX* NewRealSymmetric(std::int32_t n, double** data);
MATRIX* NewIntegerVector(std::int32_t n, std::int32_t** data);

// The view's elements column by column (rows x cols).
std::vector<double> DenseColumns(const OperandView& v);
// A SYMMETRIC (or 1 x 1) argument as its packed lower triangle; other
// kinds raise error 607 (name, "SYMMETRIC").
std::vector<double> PackedCopy(const OperandView& v, const char* name);
// Element count of a view (rows x cols).
inline std::int64_t ViewLength(const OperandView& v) { return std::int64_t{v.rows} * v.cols; }

}  // namespace builtin
