#pragma once
// The Hessian of an objective from second differences of its values, for
// the outer factors of a robust covariance where the method leaves none of
// its own: BHHH's curvature is the outer product of the scores, which as
// the outer factors would collapse the sandwich to the plain covariance.
#include <cstdint>

#include "estimation/optimization/optimizer_state.h"

// The Hessian of f at x into hessian (packed n x n, lower triangle by
// rows), from central second differences with steps of 1.2e-4 times
// max(|x_i|, 0.1); false, with hessian unset, when f is NA at a point the
// differences need.
bool NumericalHessian(ObjectiveFn f, const double* x, std::int32_t n, void* user, double* hessian);

// The inverse of that Hessian into inverse (packed n x n), the outer
// factors of a robust covariance; when f fails around x, warning 3202
// naming the instruction and false, with inverse unset.
bool InverseNumericalHessian(ObjectiveFn f, const double* x, std::int32_t n, void* user, double* inverse,
                             const char* instruction);
