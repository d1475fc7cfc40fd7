#pragma once
// Operand views: one way for matrix operators and functions to read a
// matrix whatever its storage kind and transposed flag, a shape check, and
// the store of a view into a matrix variable.
#include <cstdint>

class MATRIX;

struct OperandView {
  MATRIX* matrix = nullptr;
  void* data = nullptr;
  int kind = 0;  // 1 VECTOR, 2 RECTANGULAR, 3 SYMMETRIC, 4 PACKED
  int elementType = 0;
  std::int32_t stride = 0;
  std::int32_t rows = 0;
  std::int32_t cols = 0;
  bool transposed = false;
  int pool = 0;  // the matrix's pool code (its temporary level, or -1, -2)
};

// Error 615 for a missing matrix; a matrix without data is 0 x 0. A
// VECTOR of n elements is n x 1 (1 x n transposed); SYMMETRIC and PACKED
// are n x n.
OperandView MakeOperandView(MATRIX* matrix);
// 0-based (i, j) inside the shape. Element index in the stored block;
// -1 for the elements above the diagonal of a PACKED view.
std::int64_t ViewElementOffset(const OperandView& view, std::int32_t i, std::int32_t j);
// The element for reading; above the diagonal of a PACKED view a shared
// zero that nothing can write. Null outside the shape.
const void* ViewElementChecked(const OperandView& view, std::int32_t i, std::int32_t j);
// The element for writing: null outside the shape and above the diagonal
// of a PACKED view.
void* ViewElementTarget(const OperandView& view, std::int32_t i, std::int32_t j);
double ViewReal(const OperandView& view, std::int32_t i, std::int32_t j);

namespace conform {
inline constexpr int kSameShapeOrVectors = 0;  // row and column vector of one length also fit
inline constexpr int kSameShape = 1;
inline constexpr int kProduct = 2;  // left columns = right rows
inline constexpr int kSameRows = 3;
inline constexpr int kSameColumns = 4;
}  // namespace conform
// Error 602 (left rows, left columns, right rows, right columns, the
// operation's name) when the shapes do not fit the rule.
void CheckConformable(const OperandView& left, const OperandView& right, int rule, const char* operation);

// Sum of products over the positions where neither element is missing.
double DotSkippingNA(const OperandView& a, const OperandView& b);

// Dimensions the matrix to the view's shape in its own storage kind and
// copies: a VECTOR takes one row or one column (error 606 otherwise),
// SYMMETRIC and PACKED the lower triangle of a square view (error 603
// otherwise), RECTANGULAR everything. A view of the matrix itself is
// copied first.
void StoreView(MATRIX* matrix, const OperandView& view);
