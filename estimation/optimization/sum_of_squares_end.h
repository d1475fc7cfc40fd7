#pragma once
// The objective at the end of Gauss-Newton iterations: their sum of
// squares in a likelihood's units, and, where it is the plain sum of the
// residuals' squares, its gradient and Hessian from differences of the
// residual series themselves. The second derivative of c sum e_t^2 is
// 2c (J'J + sum e_t d2e_t): extrapolated central differences of the
// series give J to fourth order, and the residuals' curvature enters only
// weighted by the residuals, so four evaluations per parameter and two per
// pair give a Hessian for Newton steps, where differences of the sum need
// extrapolated ones at several steps for every element.
#include "estimation/optimization/hessian_at_estimates.h"
#include "estimation/optimization/optimizer_state.h"

// The sum of squares at any coefficients, over twice the residual
// variance where the iterations ended (`scale` = entries / 2 SSR), so that
// differences of it step by standard errors. The state's residual series
// is its scratch.
struct SumOfSquaresObjective {
  OptimizerState* state;
  void* user;
  double scale;
};
double SumOfSquaresObjectiveAt(const double* x, void* objective);

// Whether the state's sum of squares is the plain sum of its residuals'
// squares (gauss_newton_kernel.h), whose residual series the differences
// below may read.
bool PlainSumOfSquares(const OptimizerState* state);

// The gradient of the objective at state->x by extrapolated central
// differences of the residual series, with the error their rounding may carry; false where
// the model has no residuals at some point they need. The state's
// derivative series are its scratch.
bool ResidualGradient(const SumOfSquaresObjective& objective, GradientAtEstimates& gradient);

// The inverse of the objective's Hessian at state->x into
// state->invHessian (left as it is on trouble), with the gradient on the
// way; the approximation there (inverse cross products in the objective's
// units) sets the steps. Scratch as ResidualGradient.
HessianTrouble ResidualHessian(const SumOfSquaresObjective& objective, GradientAtEstimates* gradient);
