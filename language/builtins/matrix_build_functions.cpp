// Construction, extraction and reshaping of REAL arrays.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "language/builtins/builtin_table.h"
#include "language/builtins/matrix_call.h"
#include "language/builtins/matrix_functions.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"

namespace {

using namespace builtin;

constexpr int kMatrixBuildRect = storagemode::kRectangular, kVec = storagemode::kVector;

std::int32_t Int(const MatrixCall& c, int k) { return c.a[k].value.integer; }

// %CONST and %MSCALAR fill the assigned array itself, in its own kind and
// size: every element x, or x on the diagonal and 0 elsewhere.
void Fill(MatrixCall& c, bool diagonal) {
  // The call has no size arguments, so without an assigned REAL array there is nothing to take the
  // shape from, and 604 is raised.
  const char* name = diagonal ? "%MSCALAR" : "%CONST";
  if (!c.target || c.target->ElementType() != typeid_::kReal) RaiseError(604, name);
  const double x = c.a[0].value.real;
  MATRIX* m = c.target;
  auto* data = static_cast<double*>(m->Data());
  // A target that has no storage yet is filled with 0 elements instead of being written through a
  // null pointer.
  const std::int32_t n = data ? m->ElementCount() : 0;
  std::fill_n(data, n, diagonal ? 0.0 : x);
  // Runs after the zero fill, which would otherwise erase the diagonal. ElementAddress counts from
  // 1, and a position for which it returns null is skipped.
  for (std::int32_t k = 1; diagonal && k <= m->Rows(); ++k)
    if (void* at = m->ElementAddress(k, k)) *static_cast<double*>(at) = x;
  // Records that the value already sits in the assigned array.
  c.stored = true;
  ReturnMatrix(c, m);
}

// Zero passes and gives an empty array; only negative sizes raise 608.
void RequireSize(std::int32_t n, const char* name) {
  if (n < 0) RaiseError(608, name);
}

void Identity(MatrixCall& c) {
  const std::int32_t n = Int(c, 0);
  RequireSize(n, "%IDENTITY");
  // ResultCells must come first: it refuses an oversized n x n before the vector is allocated.
  std::vector<double> x(ResultCells(n, n), 0.0);
  for (std::int32_t k = 0; k < n; ++k) x[static_cast<std::size_t>(k) * n + k] = 1.0;
  // An identity matrix is symmetric, so a SYMMETRIC target can keep its own kind without losing
  // anything; a target of another kind, or none, gives a rectangular result.
  ReturnDense(c, TargetKind(c, kMatrixBuildRect), n, n, x.data());
}

void Constant(MatrixCall& c, const char* name, double x) {
  const std::int32_t rows = Int(c, 0), cols = Int(c, 1);
  // Each size is tested by itself, because the product of two negative sizes, such as -2 x -3,
  // would look like a valid count of 6.
  RequireSize(rows, name);
  RequireSize(cols, name);
  const std::vector<double> v(ResultCells(rows, cols), x);
  ReturnDense(c, kMatrixBuildRect, rows, cols, v.data());
}

void MatrixBuildDiagonal(MatrixCall& c) {
  const OperandView v = ArgView(c, 0);
  RequireVector(v, "%DIAG");
  const std::int32_t n = Length(v);
  std::vector<double> x(ResultCells(n, n), 0.0);
  for (std::int32_t k = 0; k < n; ++k) x[static_cast<std::size_t>(k) * n + k] = VectorAt(v, k);
  ReturnDense(c, TargetKind(c, kMatrixBuildRect), n, n, x.data());
}

void VectorToRectangular(MatrixCall& c) {
  const OperandView v = ArgView(c, 0);
  RequireVector(v, "%VECTORECT");
  const std::int32_t rows = Int(c, 1);
  // Tested before the division below, which also needs rows to be nonzero.
  if (rows < 1) RaiseError(608, "%vectorect(a,<<rows>>)");
  // Integer division drops an incomplete last column: 7 elements with 3 rows give 2 columns, and
  // the seventh element is not used. The elements fill the result column by column.
  const std::int32_t cols = Length(v) / rows;
  std::vector<double> x(static_cast<std::size_t>(rows) * cols);
  for (std::size_t k = 0; k < x.size(); ++k) x[k] = VectorAt(v, static_cast<std::int32_t>(k));
  ReturnDense(c, kMatrixBuildRect, rows, cols, x.data());
}

void Sequence(MatrixCall& c, bool range) {
  const double a = c.a[0].value.real, b = c.a[1].value.real;
  // A negative count is taken as 0 and gives an empty vector.
  const std::int32_t n = std::max(Int(c, 2), 0);
  // For a range, n - 1 steps lead from a to b: 0 to 1 in 5 points has step 0.25. Fewer than 2
  // points use step 0, which avoids dividing by zero and makes a single point equal to a.
  const double step = !range ? b : n < 2 ? 0.0 : (b - a) / (n - 1);
  std::vector<double> x(ResultCells(n, 1));
  // Each element is computed from a rather than from its predecessor, so rounding errors do not
  // add up along the sequence.
  for (std::int32_t k = 0; k < n; ++k) x[k] = a + k * step;
  ReturnDense(c, kVec, n, 1, x.data());
}

void ExtractDiagonal(MatrixCall& c) {
  const OperandView v = ArgView(c, 0);
  // The shorter side sets the length, so a 3 x 5 matrix gives 3 elements and no square matrix is
  // required.
  const std::int32_t n = std::min(v.rows, v.cols);
  std::vector<double> x(static_cast<std::size_t>(n));
  for (std::int32_t k = 0; k < n; ++k) x[k] = ViewReal(v, k, k);
  ReturnDense(c, kVec, n, 1, x.data());
}

// Error 617 unless first..last lies in 1..size with first <= last.
void RequireSpan(const char* what, std::int32_t first, std::int32_t last, std::int32_t size, const char* name) {
  // An empty span fails as well, and with size 0 no span passes, so callers can rely on at least
  // one row, column or element.
  if (first < 1 || last > size || last < first) RaiseError(617, what, first, last, name);
}

// The block of rows r1..r2 and columns c1..c2 (1-based) as `kind`.
void ReturnBlock(MatrixCall& c, const OperandView& v, std::int32_t r1, std::int32_t r2, std::int32_t c1,
                 std::int32_t c2, int kind) {
  // Both ends are included: rows 2 to 4 make 3 rows. The bounds are not tested here, so callers
  // must have checked them against the view.
  const std::int32_t rows = r2 - r1 + 1, cols = c2 - c1 + 1;
  std::vector<double> x(static_cast<std::size_t>(rows) * cols);
  for (std::int32_t j = 0; j < cols; ++j)
    for (std::int32_t i = 0; i < rows; ++i) x[static_cast<std::size_t>(j) * rows + i] = ViewReal(v, r1 - 1 + i, c1 - 1 + j);
  ReturnDense(c, kind, rows, cols, x.data());
}

void ExtractRow(MatrixCall& c) {
  const OperandView v = ArgView(c, 0);
  const std::int32_t i = Int(c, 1);
  RequireSpan("Row", i, i, v.rows, "%XROW");
  ReturnBlock(c, v, i, i, 1, v.cols, kMatrixBuildRect);
}

void ExtractColumn(MatrixCall& c) {
  const OperandView v = ArgView(c, 0);
  const std::int32_t j = Int(c, 1);
  RequireSpan("Column", j, j, v.cols, "%XCOL");
  ReturnBlock(c, v, 1, v.rows, j, j, kMatrixBuildRect);
}

void ExtractSubmatrix(MatrixCall& c) {
  const OperandView v = ArgView(c, 0);
  const std::int32_t r1 = Int(c, 1), r2 = Int(c, 2), c1 = Int(c, 3), c2 = Int(c, 4);
  RequireSpan("Row", r1, r2, v.rows, "%XSUBMAT");
  RequireSpan("Column", c1, c2, v.cols, "%XSUBMAT");
  ReturnBlock(c, v, r1, r2, c1, c2, kMatrixBuildRect);
}

void ExtractSubvector(MatrixCall& c) {
  const OperandView v = ArgView(c, 0);
  const std::int32_t i1 = Int(c, 1), i2 = Int(c, 2);
  // Checked against the length, not the row count, so a row vector works too; the result is a
  // column vector either way.
  RequireSpan("Row", i1, i2, Length(v), "%XSUBVEC");
  std::vector<double> x(static_cast<std::size_t>(i2 - i1 + 1));
  for (std::int32_t k = i1; k <= i2; ++k) x[static_cast<std::size_t>(k - i1)] = VectorAt(v, k - 1);
  ReturnDense(c, kVec, i2 - i1 + 1, 1, x.data());
}

void Vec(MatrixCall& c) {
  // Symmetric and packed arrays contribute only their stored triangle: a symmetric 3 x 3 matrix
  // gives 6 elements, not 9.
  const std::vector<double> x = StorageElements(ArgView(c, 0));
  ReturnDense(c, kVec, static_cast<std::int32_t>(x.size()), 1, x.data());
}

void Reshape(MatrixCall& c) {
  const OperandView v = ArgView(c, 0);
  const std::int32_t rows = Int(c, 1), cols = Int(c, 2);
  const std::vector<double> x = StorageElements(v);
  // The product is taken in 64 bits: in 32 bits, 65536 x 65536 would wrap to 0 and match an empty
  // array. Signs are tested separately, since two negative sizes have a positive product. For a
  // symmetric source, the count to match is that of its stored triangle.
  if (rows < 0 || cols < 0 || static_cast<std::int64_t>(rows) * cols != static_cast<std::int64_t>(x.size())) {
    const std::string wanted = "Number of Elements=" + std::to_string(x.size());
    RaiseError(603, rows, cols, "%RESHAPE", wanted.c_str());
  }
  ReturnDense(c, kMatrixBuildRect, rows, cols, x.data());
}

// Row k of the 2-column INTEGER index: a 0-based position inside v, or
// error 615.
void IndexedPosition(const OperandView& index, std::int32_t k, const OperandView& v, std::int32_t* i,
                     std::int32_t* j) {
  *i = *static_cast<const std::int32_t*>(ViewElementChecked(index, k, 0)) - 1;
  *j = *static_cast<const std::int32_t*>(ViewElementChecked(index, k, 1)) - 1;
  // The language counts from 1, so a subscript of 0 has become -1 here and is refused.
  if (*i < 0 || *i >= v.rows || *j < 0 || *j >= v.cols) RaiseMissingObject();
}

// Checks only that there are two columns, one for the row and one for the column subscript;
// IndexedPosition tests the subscripts themselves as each row is used.
void RequireIndexTable(const OperandView& index, const char* name) {
  if (index.cols != 2) RaiseError(603, index.rows, index.cols, name, "index,x same size");
}

void Peek(MatrixCall& c) {
  const OperandView v = ArgView(c, 0), index = ArgView(c, 1);
  RequireIndexTable(index, "%MATPEEK");
  std::vector<double> x(static_cast<std::size_t>(index.rows));
  for (std::int32_t k = 0; k < index.rows; ++k) {
    std::int32_t i = 0, j = 0;
    IndexedPosition(index, k, v, &i, &j);
    x[k] = ViewReal(v, i, j);
  }
  ReturnDense(c, kVec, index.rows, 1, x.data());
}

// The first argument's own array, changed in place, is the result.
void ReturnFirst(MatrixCall& c) { ReturnMatrix(c, static_cast<MATRIX*>(c.a[0].value.object)); }

// Writes a double through the view, so the elements must be REAL. A position without an address is
// passed over with no error.
void Store(const OperandView& v, std::int32_t i, std::int32_t j, double x) {
  if (void* at = ViewElementTarget(v, i, j)) *static_cast<double*>(at) = x;
}

void Poke(MatrixCall& c) {
  const OperandView v = ArgView(c, 0), index = ArgView(c, 1), x = ArgView(c, 2);
  RequireIndexTable(index, "%MATPOKE");
  if (Length(x) != index.rows || !VectorShaped(x)) RaiseError(603, x.rows, x.cols, "%MATPOKE", "index,x same size");
  // Rows are checked and stored one at a time: elements from earlier rows have already changed
  // when a later row raises an error, and of two rows naming the same position the later one wins.
  for (std::int32_t k = 0; k < index.rows; ++k) {
    std::int32_t i = 0, j = 0;
    IndexedPosition(index, k, v, &i, &j);
    Store(v, i, j, VectorAt(x, k));
  }
  ReturnFirst(c);
}

void PutSubmatrix(MatrixCall& c) {
  const OperandView v = ArgView(c, 0), b = ArgView(c, 3);
  const std::int32_t r = Int(c, 1), col = Int(c, 2);
  // r and c at least 1, and B's last row and column inside A (an empty B
  // stores nothing).
  if (r < 1 || r + b.rows - 1 > v.rows) RaiseError(617, "Row", r, r + b.rows - 1, "%PSUBMAT");
  // In a 5-column A, a 2-column B can start at column 4 at most, as 4 + 2 - 1 = 5.
  if (col < 1 || col + b.cols - 1 > v.cols) RaiseError(617, "Col", col, col + b.cols - 1, "%PSUBMAT");
  // B is copied in full before the first store, so a B that shares storage with A is still read
  // with its old values.
  const std::vector<double> x = Dense(b);
  for (std::int32_t j = 0; j < b.cols; ++j)
    for (std::int32_t i = 0; i < b.rows; ++i) Store(v, r - 1 + i, col - 1 + j, x[static_cast<std::size_t>(j) * b.rows + i]);
  ReturnFirst(c);
}

void PutSubvector(MatrixCall& c) {
  const OperandView v = ArgView(c, 0), w = ArgView(c, 2);
  const std::int32_t i = Int(c, 1), n = Length(w);
  if (i < 1 || i + n - 1 > Length(v)) RaiseError(617, "Subscript", i, i + n - 1, "%PSUBVEC");
  // Read completely before anything is stored, since the source may overlap the elements being
  // replaced.
  std::vector<double> x(static_cast<std::size_t>(n));
  for (std::int32_t k = 0; k < n; ++k) x[k] = VectorAt(w, k);
  for (std::int32_t k = 0; k < n; ++k) {
    const std::int32_t at = i - 1 + k;
    // A position along the vector is a column number in a row vector and a row number otherwise.
    Store(v, v.rows == 1 ? 0 : at, v.rows == 1 ? at : 0, x[k]);
  }
  ReturnFirst(c);
}

// Transition matrices of Markov switching: the N-1 free rows and the full
// N x N form whose columns sum to 1.
void MarkovExpand(MatrixCall& c) {
  const OperandView p = ArgView(c, 0);
  // N comes from the columns because both accepted shapes, N-1 x N and N x N, have N of them.
  const std::int32_t n = p.cols;
  if (p.rows != n && p.rows != n - 1) RaiseError(603, p.rows, p.cols, "%MSPEXPAND", "N-1 x N");
  std::vector<double> x(static_cast<std::size_t>(n) * n);
  for (std::int32_t j = 0; j < n; ++j) {
    double sum = 0.0;
    for (std::int32_t i = 0; i < p.rows; ++i) {
      const double e = ViewReal(p, i, j);
      x[static_cast<std::size_t>(j) * n + i] = e;
      sum += e;
    }
    // Fills in the missing last row: a column with 0.7 and 0.2 gets 0.1. A matrix that already has
    // N rows is copied as it is.
    if (p.rows == n - 1) x[static_cast<std::size_t>(j) * n + n - 1] = 1.0 - sum;
  }
  ReturnDense(c, kMatrixBuildRect, n, n, x.data());
}

void MarkovReduce(MatrixCall& c) {
  const OperandView p = ArgView(c, 0);
  if (p.rows != p.cols && p.rows != p.cols - 1) RaiseError(603, p.rows, p.cols, "%MSPREDUCE", "N x N");
  // Without columns, the call below would ask for a block of -1 rows.
  if (p.cols < 1) return ReturnDense(c, kMatrixBuildRect, 0, 0, nullptr);
  // Keeps the first N-1 rows, so a matrix that is already N-1 x N returns with the same values.
  ReturnBlock(c, p, 1, p.cols - 1, 1, p.cols, kMatrixBuildRect);
}

}  // namespace

// Handlers report their results through c, and false means that the code belongs to none of them
// and c is untouched. Since the names are case labels, BuiltinCode must be a compile-time
// constant, and two names here with equal codes would not compile.
bool CallMatrixBuildFunction(int code, MatrixCall& c) {
  switch (code) {
    case BuiltinCode("%CONST"): Fill(c, false); return true;
    case BuiltinCode("%MSCALAR"): Fill(c, true); return true;
    case BuiltinCode("%IDENTITY"): Identity(c); return true;
    case BuiltinCode("%ZEROS"): Constant(c, "%ZEROS", 0.0); return true;
    case BuiltinCode("%ONES"): Constant(c, "%ONES", 1.0); return true;
    case BuiltinCode("%FILL"): {
      const double x = c.a[2].value.real;
      Constant(c, "%FILL", x);
      return true;
    }
    case BuiltinCode("%DIAG"): MatrixBuildDiagonal(c); return true;
    case BuiltinCode("%VECTORECT"): VectorToRectangular(c); return true;
    case BuiltinCode("%SEQA"): Sequence(c, false); return true;
    case BuiltinCode("%SEQRANGE"): Sequence(c, true); return true;
    case BuiltinCode("%XDIAG"): ExtractDiagonal(c); return true;
    case BuiltinCode("%XROW"): ExtractRow(c); return true;
    case BuiltinCode("%XCOL"): ExtractColumn(c); return true;
    case BuiltinCode("%XSUBMAT"): ExtractSubmatrix(c); return true;
    case BuiltinCode("%XSUBVEC"): ExtractSubvector(c); return true;
    case BuiltinCode("%VEC"): Vec(c); return true;
    case BuiltinCode("%RESHAPE"): Reshape(c); return true;
    case BuiltinCode("%MATPEEK"): Peek(c); return true;
    case BuiltinCode("%MATPOKE"): Poke(c); return true;
    case BuiltinCode("%PSUBMAT"): PutSubmatrix(c); return true;
    case BuiltinCode("%PSUBVEC"): PutSubvector(c); return true;
    case BuiltinCode("%MSPEXPAND"): MarkovExpand(c); return true;
    case BuiltinCode("%MSPREDUCE"): MarkovReduce(c); return true;
    default: return false;
  }
}
