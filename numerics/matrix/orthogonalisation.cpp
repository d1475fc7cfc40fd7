#include "numerics/matrix/orthogonalisation.h"

#include <lapacke.h>

#include <cmath>
#include <cstddef>

#include "numerics/kernels/vec_kernels.h"

namespace {
using Index = std::ptrdiff_t;
}

void GramSchmidt(double* X, std::int32_t n, std::int32_t k, double* work) {
  for (Index i = 0; i < k; ++i) {
    double* column = X + i * n;
    VecCopy(column, work, n);
    for (Index j = 0; j < i; ++j) {
      const double* earlier = X + j * n;
      VecAddScaled(column, earlier, -VecDot(work, earlier, n), n);
    }
    const double norm = std::sqrt(VecDot(column, column, n));
    if (norm != 0.0) VecScale(column, n, 1.0 / norm);
  }
}

void QRDecompose(const double* A, std::int32_t m, std::int32_t n, double* Q, double* R, double* tau,
                 double* work) {
  // The library's argument checks would print; a shape it refuses is left
  // alone instead.
  if (n <= 0 || m < n) return;
  const Index size = static_cast<Index>(m) * n;
  for (Index i = 0; i < size; ++i) R[i] = A[i];
  LAPACKE_dgeqr2_work(LAPACK_COL_MAJOR, m, n, R, m, tau, work);
  for (Index i = 0; i < size; ++i) Q[i] = R[i];
  // LAPACKE offers no DORG2R; DORGQR with the minimal work length of n takes
  // its unblocked path, which is DORG2R.
  LAPACKE_dorgqr_work(LAPACK_COL_MAJOR, m, n, n, Q, m, tau, work, n);
  for (Index j = 0; j < n; ++j) {
    for (Index i = j + 1; i < m; ++i) R[j * m + i] = 0.0;
  }
}
