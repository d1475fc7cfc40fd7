#pragma once
// The end of a BFGS search on numerical derivatives. One-sided differences
// (DERIVES's default) err by about half a step in the gradient, and the
// point where they vanish lies away from the optimum by that error times
// the inverse Hessian, which is far more than a step when the parameters
// are correlated; the criterion on the coefficients' change cannot see
// that, nor can a criterion tighter than the function's rounding lets the
// steps resolve ever be met by them. So when the search ends (its
// criterion met, or stalled):
// - unless it already runs on central differences, the gradient is taken
//   again by them: when the step it gives through the search's inverse
//   Hessian is beyond the criterion the search goes on with them,
//   otherwise that step is taken (where the function is no worse);
// - otherwise the Hessian is taken at the estimates (the covariance's,
//   hessian_at_estimates.h) with the gradient its differences give, and
//   Newton steps on them decide: one within the criterion (beyond what the
//   differences' errors could account for) is taken and the search has
//   converged; a point short of that gets up to three Newton steps, then
//   goes back to the search, on central differences, with that Hessian.
// Where the Hessian cannot be formed the search's own word stands; where
// it curves down the search has stalled at a saddle (status 2).
#include "estimation/optimization/optimizer_state.h"
#include "estimation/optimization/sum_of_squares_end.h"

struct ParmsetBinding;

// After an iteration of the BFGS method (code 1) that set a status: true
// when the search must go on (status back to 0, `derives` at least 2 and
// `centralDifferences` set); false when it ends. Converged, status is 1,
// criterionValue the Newton step's criterion, x moved by that step and the
// Hessian at the estimates in invHessian (hessianAtEstimates set); a
// search that stalled on central differences keeps status 2. BFGS with
// inequalities (code 2) ends as constrained_end.h says, on the binding's
// constraints. Other methods and status 0 give false with nothing changed.
bool SearchGoesOn(OptimizerState* state, ObjectiveFn objective, void* user, ParmsetBinding* binding = nullptr);

// The same end after an iteration of BHHH (code 3), whose steps on the
// outer products of the scores stop where the scores' own error puts the
// gradient's zero as BFGS's do. Converged, invHessian holds the Hessian
// where the Newton steps were decided (not taken again after the last
// one): a caller whose covariance is the outer product's forms it at the
// estimates.
bool OuterProductSearchGoesOn(OptimizerState* state, ObjectiveFn objective, void* user);

// After a Gauss-Newton iteration that set a status, the same end on the
// Hessian of the sum of squares the iterations minimise (`squares`):
// their steps on the cross products of the derivatives converge only
// linearly where the residuals do not vanish, so a step within the
// criterion can leave the estimates short of the optimum in the fifth
// digit. A plain sum of squares takes its derivatives from differences of
// the residual series (sum_of_squares_end.h), any other from differences
// of its value. True when the iterations must go on (status back to 0); on
// false invHessian may hold the inverse of that Hessian before the last
// step, which the caller replaces by its own cross products at the
// estimates.
bool GaussNewtonGoesOn(OptimizerState* state, SumOfSquaresObjective& squares);
