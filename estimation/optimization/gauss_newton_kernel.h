#pragma once
// The least-squares members of the Gauss-Newton iteration for models whose
// residuals and per-parameter derivative series the optimiser state holds
// (AllocResidualBuffers): the cross products of the derivatives, their
// inverse, the direction, and the sum of squared residuals. Every sum runs
// over the whole entry range in entry order.
#include <cstdint>

#include "estimation/optimization/optimizer_state.h"

// sum a[t] b[t] over the range, in entry order (both indexed by entry).
double SumOfProducts(const double* a, const double* b, const EntryRange& range);

// The CrossProductFn: J'J into invHessian (its diagonal into diagonal)
// then inverted, J'e into gradient, and direction = (J'J)^-1 J'e. The
// context is the OptimizerState whose derivativeBuffers hold J.
int DerivativeCrossProducts(double* invHessian, double* gradient, double* direction, double* diagonal,
                            const ObsRowSource* rows, double* residuals, std::int32_t n, double* work,
                            const EntryRange* range, void* state);
// The SumSquaresFn: sum e[t]^2 over the range.
double SumOfSquaredResiduals(const double* residuals, const EntryRange* range, void* context);

// Sets these members, with the caller's model and derivative callbacks,
// on a state whose series AllocResidualBuffers has allocated.
void UseGaussNewtonKernel(OptimizerState* state, ModelFn model, DerivativeFn derivative);
