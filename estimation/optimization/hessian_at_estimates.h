#pragma once
// The covariance at the end of a variable-metric search. BFGS builds its
// inverse Hessian from the steps of the search, so it is only as good as
// those steps: the tiny last steps of a tight criterion spoil it, and a
// search of few steps never builds it. The Hessian is taken afresh at the
// estimates instead, by second differences of the objective.
#include "estimation/optimization/optimizer_state.h"

// Why the Hessian at the estimates could not be formed.
enum class HessianTrouble {
  kNone,
  kNotEvaluable,         // the objective has no value around the estimates
  kNotPositiveDefinite,  // not a minimum (or the parameters are not identified)
  kInaccurate            // no step size gives differences that agree
};

// The inverse of the objective's Hessian at state->x into state->invHessian;
// the approximation there only sets the scale of the first differences
// tried. On trouble invHessian is left as it is. The objective is left
// evaluated at some point near x: the caller evaluates it at x again
// before reading what an evaluation leaves behind.
HessianTrouble InvertHessianAtEstimates(OptimizerState* state, ObjectiveFn objective, void* user);

// What warning 3210 advises besides checking the optimum: METHOD=BHHH
// where the instruction offers it.
enum class CovarianceAdvice { kCheckOptimum, kOrBhhh };

// For the BFGS methods (codes 1 and 2): InvertHessianAtEstimates, which
// sets state->hessianAtEstimates; on trouble warning 3210 says that the
// approximation stays and why. Nothing for the other methods.
void SettleVariableMetricCovariance(OptimizerState* state, ObjectiveFn objective, void* user,
                                    CovarianceAdvice advice);
