// Functions of COMPLEX matrices: adjoint, inverse, diagonal matrix,
// singular value and eigen decompositions.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/messages/errors.h"
#include "language/builtins/builtin_table.h"
#include "language/builtins/matrix_call.h"
#include "language/builtins/matrix_functions.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"
#include "numerics/complex/complex.h"
#include "numerics/complex/complex_matrix.h"
#include "numerics/linalg/complex_decompositions.h"
#include "numerics/linalg/complex_inverse.h"

namespace {

using namespace builtin;

constexpr int kRect = storagemode::kRectangular;

// The view's elements by columns (a SYMMETRIC view in its full form).
std::vector<Complex> DenseComplex(const OperandView& v) {
  std::vector<Complex> x(static_cast<std::size_t>(v.rows) * v.cols);
  for (std::int32_t j = 0; j < v.cols; ++j)
    for (std::int32_t i = 0; i < v.rows; ++i) {
      const void* at = ViewElementChecked(v, i, j);
      std::memcpy(&x[static_cast<std::size_t>(j) * v.rows + i], at, sizeof(Complex));
    }
  return x;
}

void Fill(MATRIX* m, std::int32_t rows, std::int32_t cols, const Complex* x) {
  // An empty matrix is still dimensioned, so that its shape is right; just the copy is left out,
  // as there may be no storage to point at.
  void* data = m->Dimension(rows, cols);
  if (rows > 0 && cols > 0) std::memcpy(data, x, static_cast<std::size_t>(rows) * cols * sizeof(Complex));
}

// Call this after the argument has been read in full and the result stands in a buffer of its own.
// The callers here all do so, which keeps the request for the result matrix from disturbing the
// input.
void ReturnComplex(MatrixCall& c, std::int32_t rows, std::int32_t cols, const Complex* x) {
  MATRIX* out = Result(c, kRect, rows, cols, typeid_::kComplex);
  if (rows > 0 && cols > 0) std::memcpy(out->Data(), x, static_cast<std::size_t>(rows) * cols * sizeof(Complex));
  ReturnMatrix(c, out);
}

void Adjoint(MatrixCall& c) {
  const OperandView v = ArgView(c, 0);
  const std::vector<Complex> x = DenseComplex(v);
  std::vector<Complex> out(x.size());
  ComplexConjTranspose(x.data(), out.data(), v.rows, v.cols);
  // Rows and columns change places: a 2 x 3 argument returns as 3 x 2.
  ReturnComplex(c, v.cols, v.rows, out.data());
}

void Inverse(MatrixCall& c) {
  const OperandView v = ArgView(c, 0);
  RequireSquare(v, "%CXINV");
  // The inverse replaces the copy in x; the routine also needs 2n elements of work space and n
  // pivots.
  std::vector<Complex> x = DenseComplex(v), work(2 * static_cast<std::size_t>(v.rows));
  std::vector<std::int32_t> perm(static_cast<std::size_t>(v.rows));
  // A 0 x 0 matrix skips the routine and returns empty. A nonzero status from the routine raises
  // error 614, so no partly inverted matrix is returned.
  if (v.rows > 0 && ComplexMatrixInverse(x.data(), v.rows, perm.data(), work.data()) != 0) RaiseError(614);
  ReturnComplex(c, v.rows, v.rows, x.data());
}

// An argument of whatever shape is read column by column as one list, so a 2 x 2 matrix gives a 4
// x 4 diagonal matrix.
void Diagonal(MatrixCall& c) {
  const OperandView v = ArgView(c, 0);
  const std::vector<Complex> d = DenseComplex(v);
  const auto n = static_cast<std::int32_t>(d.size());
  std::vector<Complex> x(static_cast<std::size_t>(n) * n, Complex{0.0, 0.0});
  // Stepping by n + 1 follows the diagonal: with n = 3 the places filled are 0, 4 and 8, and the
  // rest stay zero.
  for (std::int32_t k = 0; k < n; ++k) x[static_cast<std::size_t>(k) * n + k] = d[k];
  ReturnComplex(c, n, n, x.data());
}

// U (rows x m), the singular values with zero imaginary parts, and V
// (columns x m), the adjoint of the routine's V'.
void SingularValues(MatrixCall& c) {
  const OperandView v = ArgView(c, 0);
  // The short form of the decomposition: a 5 x 3 argument gives U as 5 x 3, three singular values
  // and V as 3 x 3.
  const std::int32_t rows = v.rows, cols = v.cols, m = std::min(rows, cols);
  std::vector<Complex> a = DenseComplex(v), u(static_cast<std::size_t>(rows) * m), vt(static_cast<std::size_t>(m) * cols);
  std::vector<double> s(static_cast<std::size_t>(m));
  if (const std::int32_t failed = ComplexSVD(a.data(), rows, cols, u.data(), s.data(), vt.data()))
    RaiseError(1509, "%CXSVD", failed);
  std::vector<Complex> w(static_cast<std::size_t>(m)), vv(static_cast<std::size_t>(cols) * m);
  // The three results share the COMPLEX element type, so the real singular values have to be
  // widened.
  for (std::int32_t k = 0; k < m; ++k) w[k] = {s[k], 0.0};
  ComplexConjTranspose(vt.data(), vv.data(), m, cols);
  // The output matrices are requested after the decomposition has succeeded; a failure raises
  // error 1509 before that point. Their order, U, values, V, is what the caller of the function
  // sees.
  const std::vector<MATRIX*> out = ReturnMatrices(c, 3, typeid_::kComplex);
  Fill(out[0], rows, m, u.data());
  Fill(out[1], m, 1, w.data());
  Fill(out[2], cols, m, vv.data());
}

// Eigenvalues by decreasing modulus and their eigenvectors (columns) of
// the argument in its full form.
void Eigen(MatrixCall& c) {
  const OperandView v = ArgView(c, 0);
  RequireSquare(v, "%CXEIGDECOMP");
  const std::int32_t n = v.rows;
  std::vector<Complex> a = DenseComplex(v), values(static_cast<std::size_t>(n)), vectors(static_cast<std::size_t>(n) * n);
  // The status is zero on success; otherwise it becomes part of the error message. As above, the
  // outputs are requested later.
  if (const std::int32_t failed = ComplexEigenByModulus(a.data(), n, values.data(), vectors.data()))
    RaiseError(1509, "%CXEIGDECOMP", failed);
  const std::vector<MATRIX*> out = ReturnMatrices(c, 2, typeid_::kComplex);
  Fill(out[0], n, 1, values.data());
  Fill(out[1], n, n, vectors.data());
}

}  // namespace

// An unknown code returns false with the call untouched, so CallBuiltin can go on to the next
// family.
bool CallComplexMatrixFunction(int code, MatrixCall& c) {
  switch (code) {
    case BuiltinCode("%CXINV"): Inverse(c); return true;
    case BuiltinCode("%CXADJ"): Adjoint(c); return true;
    case BuiltinCode("%CXEIGDECOMP"): Eigen(c); return true;
    case BuiltinCode("%CXDIAG"): Diagonal(c); return true;
    case BuiltinCode("%CXSVD"): SingularValues(c); return true;
    default: return false;
  }
}
