/*
 * Supplies the Gauss-Newton iteration with inner products of series already held in the optimiser
 * state. UseGaussNewtonKernel makes the state its own context, which is how
 * DerivativeCrossProducts reaches the derivative series through an untyped pointer. Residuals and
 * derivatives must have been computed at the current x before the cross products are formed.
 */
#include "estimation/optimization/gauss_newton_kernel.h"

#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/matrix/sym_packed_products.h"

double SumOfProducts(const double* a, const double* b, const EntryRange& range) {
  double sum = 0.0;
  for (std::int32_t t = range.first; t <= range.last; ++t) sum += a[t] * b[t];
  return sum;
}

int DerivativeCrossProducts(double* invHessian, double* gradient, double* direction, double* diagonal,
                            const ObsRowSource*, double* residuals, std::int32_t n, double*, const EntryRange* range,
                            void* state) {
  double* const* derivatives = static_cast<OptimizerState*>(state)->derivativeBuffers;
  for (std::int32_t i = 0; i < n; ++i) {
    for (std::int32_t j = 0; j <= i; ++j)
      invHessian[PackedRow(i) + j] = SumOfProducts(derivatives[i], derivatives[j], *range);
    gradient[i] = SumOfProducts(derivatives[i], residuals, *range);
    // Saved before the inversion below overwrites J'J, because Marquardt damping needs the
    // original diagonal.
    diagonal[i] = invHessian[PackedRow(i) + i];
  }
  SymPackedFactor(invHessian, n, kPackedInverse, nullptr, nullptr);
  SymPackedTimesVector(invHessian, gradient, direction, n);
  return 1;
}

double SumOfSquaredResiduals(const double* residuals, const EntryRange* range, void*) {
  return SumOfProducts(residuals, residuals, *range);
}

void UseGaussNewtonKernel(OptimizerState* s, ModelFn model, DerivativeFn derivative) {
  s->modelFn = model;
  s->derivativeFn = derivative;
  s->crossProductFn = DerivativeCrossProducts;
  s->sumSquaresFn = SumOfSquaredResiduals;
  s->sumSquaresContext = s;
}
