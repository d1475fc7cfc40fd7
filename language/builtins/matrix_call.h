#pragma once
// A call of a matrix function: its argument cells, the variable its result
// is assigned to when the assignment follows at once, and the helpers that
// read arguments and hand back results.
#include <cstdint>
#include <vector>

#include "language/expressions/matrix_ops.h"
#include "language/expressions/operand_view.h"
#include "language/expressions/value_cell.h"

class MATRIX;

struct MatrixCall {
  ValueCell* a = nullptr;      // the arguments; a[0] receives the result
  int count = 0;               // of arguments
  MATRIX* target = nullptr;    // the assignment target that follows, or null
  bool stored = false;         // the result is in target: the assignment is done
  bool takesInverse = false;   // the INV that follows was consumed by the call
};

namespace builtin {

// The element count of a result of rows x cols sized from the arguments:
// error 1562 when it does not fit 32 bits, error 1504 when its REAL
// elements need more memory than the machine has, before any is made.
std::size_t ResultCells(std::int64_t rows, std::int64_t cols);

OperandView ArgView(const MatrixCall& call, int k);
// The view's elements, rows x cols by columns (a PACKED view reads zeros
// above its diagonal).
std::vector<double> Dense(const OperandView& v);
// The lower triangle by rows of a square view.
std::vector<double> Packed(const OperandView& v);
// The storage elements of the view's kind in storage order: the stored
// triangle of a SYMMETRIC or PACKED view, else Dense.
std::vector<double> StorageElements(const OperandView& v);
// The elements of an INTEGER view with one row or one column.
std::vector<std::int32_t> IntegerVector(const OperandView& v);

// A result matrix through the result service: the target when it fits,
// else a new temporary (never an argument).
MATRIX* Result(MatrixCall& call, int kind, std::int32_t rows, std::int32_t cols, int elementType = 2);
// The kind the assignment target would take for a result that may be
// RECTANGULAR or SYMMETRIC (and VECTOR for one column), else `fallback`.
int TargetKind(const MatrixCall& call, int fallback);
// Writes the dense rows x cols block into a result of the kind (the lower
// triangle for SYMMETRIC and PACKED) and returns it in a[0].
void ReturnDense(MatrixCall& call, int kind, std::int32_t rows, std::int32_t cols, const double* x);
// A result of the kind and shape holding the storage elements x (the
// stored triangle for SYMMETRIC and PACKED).
void ReturnStorage(MatrixCall& call, int kind, std::int32_t rows, std::int32_t cols, const std::vector<double>& x);
// The full n x n by columns of a packed lower triangle: mirrored when
// symmetric, zeros above the diagonal otherwise.
std::vector<double> DenseOfPacked(const double* x, std::int32_t n, bool symmetric);
// A VECTOR of `count` RECTANGULAR matrices of the element type (REAL or
// COMPLEX), written into the target when it is such a vector; the
// elements are undimensioned or keep their blocks. Returned in a[0].
std::vector<MATRIX*> ReturnMatrices(MatrixCall& call, int count, int elementType = 2);
// An array element of an array of arrays: the element's storage is the
// array value itself.
inline MATRIX* ElementMatrix(void* element) { return static_cast<MATRIX*>(element); }
// The array (already filled) in a[0].
void ReturnMatrix(MatrixCall& call, MATRIX* m);
void ReturnReal(MatrixCall& call, double x);
void ReturnInteger(MatrixCall& call, std::int32_t x);

// Error 603 "NxN" naming the function unless the view is square.
void RequireSquare(const OperandView& v, const char* name);
// Error 607 (name, "SYMMETRIC") unless the view is SYMMETRIC or 1 x 1.
void RequireSymmetric(const OperandView& v, const char* name);
// Error 603 "Nx1 or 1xN" unless the view is VectorShaped.
void RequireVector(const OperandView& v, const char* name);
// Element k (0-based) of a view with one row or one column.
double VectorAt(const OperandView& v, std::int32_t k);
inline std::int32_t Length(const OperandView& v) { return v.rows == 1 ? v.cols : v.rows; }
// One row or one column, or no elements at all.
inline bool VectorShaped(const OperandView& v) { return v.rows <= 1 || v.cols <= 1; }
bool AnyMissing(const OperandView& v);

}  // namespace builtin
