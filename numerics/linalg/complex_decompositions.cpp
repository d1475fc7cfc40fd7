/*
 * Singular values and eigenvalues of column-major complex matrices, both got from a single LAPACKE
 * driver call that overwrites A; a positive LAPACK code is passed back to the caller.
 */
#include "numerics/linalg/complex_decompositions.h"

#include <lapacke.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// The cast needs Complex to be laid out as lapack_complex_double is: two doubles, real part first.
lapack_complex_double* Lapack(Complex* z) { return reinterpret_cast<lapack_complex_double*>(z); }

}  // namespace

std::int32_t ComplexSVD(Complex* A, std::int32_t rows, std::int32_t cols, Complex* U, double* s, Complex* vt) {
  const std::int32_t m = std::min(rows, cols);
  if (m <= 0) return 0;
  std::vector<double> superb(static_cast<std::size_t>(m));
  // 'S' asks for the leading m vectors alone, so vt has leading dimension m, not cols.
  const lapack_int info =
      LAPACKE_zgesvd(LAPACK_COL_MAJOR, 'S', 'S', rows, cols, Lapack(A), rows, s, Lapack(U), rows, Lapack(vt), m,
                     superb.data());
  return info > 0 ? static_cast<std::int32_t>(info) : 0;
}

std::int32_t ComplexEigenByModulus(Complex* A, std::int32_t n, Complex* values, Complex* vectors) {
  if (n <= 0) return 0;
  std::vector<Complex> w(static_cast<std::size_t>(n)), z(static_cast<std::size_t>(n) * n);
  const lapack_int info = LAPACKE_zgeev(LAPACK_COL_MAJOR, 'N', 'V', n, Lapack(A), n, Lapack(w.data()), nullptr, 1,
                                        Lapack(z.data()), n);
  if (info > 0) return static_cast<std::int32_t>(info);
  std::vector<std::int32_t> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  // Sorting indices lets values and vectors move together; being stable, it keeps LAPACK's order
  // for equal moduli, such as 1+2i and 1-2i.
  std::stable_sort(order.begin(), order.end(), [&](std::int32_t x, std::int32_t y) {
    return ComplexAbs(w[x].re, w[x].im) > ComplexAbs(w[y].re, w[y].im);
  });
  for (std::int32_t k = 0; k < n; ++k) {
    values[k] = w[order[k]];
    std::copy_n(z.begin() + static_cast<std::ptrdiff_t>(order[k]) * n, n, vectors + static_cast<std::ptrdiff_t>(k) * n);
  }
  return 0;
}
