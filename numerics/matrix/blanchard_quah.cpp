/*
 * Inverts the long-run matrix, carries the covariance through that inverse, factors the result and
 * multiplies back by LS; one dense buffer holds first the inverse and then the Choleski factor.
 */
#include "numerics/matrix/blanchard_quah.h"

#include "core/memory/ememory.h"
#include "numerics/kernels/vec_kernels.h"
#include "numerics/matrix/dense_products.h"
#include "numerics/matrix/gauss_jordan.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/matrix/sym_packed_products.h"

void BlanchardQuahFactor(const double* S, const double* LS, double* F, std::int32_t n) {
  if (n <= 0) return;
  const auto count = static_cast<std::size_t>(n);
  // The inversion keeps one pivot row and one pivot column here, hence 2n doubles.
  auto* work = static_cast<double*>(MemAllocTemp(2 * count, sizeof(double)));
  auto* dense = static_cast<double*>(MemAllocTemp(count * count, sizeof(double)));
  auto* packed = static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(PackedSize(n)), sizeof(double)));
  auto* perm = static_cast<std::int32_t*>(MemAllocTemp(count, sizeof(std::int32_t)));
  // The inversion overwrites its argument, and LS is needed again for the final product.
  VecCopy(LS, dense, n * n);
  InvertGaussJordan(dense, n, perm, work, nullptr);
  SymPackedCongruence(S, dense, packed, work, n, n);
  SymPackedFactor(packed, n, kPackedFactor, nullptr, nullptr);
  LowerPackedToDense(packed, dense, n);
  MatrixMultiply(LS, dense, F, n, n, n);
}
