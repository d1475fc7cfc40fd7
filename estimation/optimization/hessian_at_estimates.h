#pragma once
// The covariance at the end of a variable-metric search. BFGS builds its
// inverse Hessian from the steps of the search, so it is only as good as
// those steps: the tiny last steps of a tight criterion spoil it, and a
// search of few steps never builds it. The Hessian is taken afresh at the
// estimates instead, by second differences of the objective, extrapolated
// (Richardson) so that the standard errors hold their digits even where
// the parameters are strongly correlated.
#include <vector>

#include "estimation/optimization/optimizer_state.h"

struct ParmsetBinding;

// Why the Hessian at the estimates could not be formed.
enum class HessianTrouble {
  kNone,
  kNotEvaluable,         // the objective has no value around the estimates
  kNotPositiveDefinite,  // not a minimum (or the parameters are not identified)
  kIndefinite,           // it curves down along some direction: a saddle, no minimum
  kInaccurate            // no step size gives differences that agree
};

// The gradient that the same differences give on the way, extrapolated
// likewise, with the error each element may carry.
struct GradientAtEstimates {
  std::vector<double> gradient;
  std::vector<double> uncertainty;
};

// The inverse of the objective's Hessian at state->x into state->invHessian
// (state->flatParameters: the parameters it does not change with, whose
// rows are 0 and whose gradient is 0 with no error);
// the approximation there only sets the scale of the first differences
// tried. On trouble invHessian is left as it is (and `gradient`, when
// given, may be incomplete). The objective is left evaluated at some point
// near x: the caller evaluates it at x again before reading what an
// evaluation leaves behind.
HessianTrouble InvertHessianAtEstimates(OptimizerState* state, ObjectiveFn objective, void* user,
                                        GradientAtEstimates* gradient = nullptr);

// As InvertHessianAtEstimates where the Hessian serves Newton steps only
// (a covariance of its own follows): no search for parameters the
// objective does not change with, whose zero curvature leaves the Hessian
// singular (kNotPositiveDefinite) instead.
HessianTrouble InvertHessianForNewtonSteps(OptimizerState* state, ObjectiveFn objective, void* user,
                                           GradientAtEstimates* gradient);

// The inverse of the objective's Hessian on the subspace through state->x
// spanned by the r orthonormal columns of Z (n x r, column a at Z[a*n]):
// Z (Z' Hessian Z)^-1 Z' into state->invHessian, a covariance in the
// directions the columns leave free and 0 across them. `gradient`
// receives the derivatives along the columns, `reducedInverse` (packed r
// x r) the inverse of Z' Hessian Z. On trouble invHessian is unchanged.
HessianTrouble InvertHessianInSubspace(OptimizerState* state, ObjectiveFn objective, void* user,
                                       const std::vector<double>& Z, std::int32_t r, GradientAtEstimates* gradient,
                                       std::vector<double>* reducedInverse);

// The parameters (indexes) the objective keeps its exact value along, by
// small and large steps either way: parameters that drop out of it.
std::vector<std::int32_t> FlatParameters(const OptimizerState* state, ObjectiveFn objective, void* user);

// What warning 3210 advises besides checking the optimum: METHOD=BHHH
// where the instruction offers it.
enum class CovarianceAdvice { kCheckOptimum, kOrBhhh };

// For the BFGS methods (codes 1 and 2), unless the end of the search took
// it already at these estimates: InvertHessianAtEstimates, which sets
// state->hessianAtEstimates; on trouble warning 3210 says that the
// approximation stays and why. With constraints active at the estimates
// (`binding`), a Hessian that is only invertible serves when its inverse
// projected on the constraints (AdjustCovarianceForConstraints) is a
// covariance. A Hessian that curves down where no active constraint
// closes the way turns a converged status into a stalled one (2): the
// search stopped at a saddle. Nothing for the other methods.
void SettleVariableMetricCovariance(OptimizerState* state, ObjectiveFn objective, void* user,
                                    CovarianceAdvice advice, ParmsetBinding* binding = nullptr);
