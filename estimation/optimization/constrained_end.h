#pragma once
// The end of a search under NONLIN constraints ("BFGS with inequalities").
// Its criterion on the change of the coefficients is met wherever the
// penalised steps crawl, which along a valley of correlated parameters is
// far from any optimum, and its inverse Hessian says nothing across a
// bound that binds. So when it ends, the constraints that hold with
// equality at the point (and the parameters the objective does not change
// with) are held fixed, and Newton steps on the Hessian of the objective
// along the directions they leave free (hessian_at_estimates.h) decide:
// - a bound the objective falls away from is let go;
// - a step within the criterion (beyond what the differences' errors
//   could account for) ends the search at the optimum, with that Hessian's
//   inverse as the covariance projected on the binding constraints;
// - a longer step is taken, stopping at the first bound it meets.
// A point still short after a few steps goes back to the search on
// central differences, which says NO CONVERGENCE when its iterations run
// out.
#include <cstdint>
#include <vector>

#include "estimation/optimization/constrained_step.h"
#include "estimation/optimization/optimizer_state.h"

// Moves x (n parameters) to a point where every constraint of the binding
// holds: each one it breaks is met by the least change of the parameters,
// and held from then on (an inequality on its bound). Derivative-free
// searches evaluate the objective there, so that a point beyond a bound
// counts as the point on it and equalities hold exactly. False when no
// such point is found (x unchanged; `held`, when given, receives the
// constraints it held together when it gave up).
bool MoveOntoConstraints(ParmsetBinding* binding, double* x, std::vector<std::int32_t>* held = nullptr);

// MoveOntoConstraints as an OptimizerState's memberRepair (user: the
// binding).
bool RepairOntoConstraints(double* x, void* binding);

// After an iteration of BFGS with inequalities that set a status: true when
// the search must go on (status back to 0, on central differences); false
// when it ends. Converged: status 1, criterionValue the last Newton step's
// criterion, invHessian the projected inverse Hessian
// (hessianAtEstimates and projectedOnConstraints set), the binding's
// active set, Jacobian and multipliers those of the estimates. A point
// that breaks constraints no step can mend ends with status 0 and
// constraintsUnmet set.
bool ConstrainedSearchGoesOn(OptimizerState* state, ObjectiveFn objective, void* user, ParmsetBinding* binding);

// After a derivative-free search under the binding's constraints (from its
// best point, moved onto them). Such a search stops on the spread of its
// points, which at the default criterion leaves the best one short of the
// optimum in the sixth digit, and a simplex pressed flat against a bound
// stops sooner. The same Newton steps on the constraints held finish it:
// where one within the criterion is reached the search has converged
// (status 1, criterionValue that step's, the binding's multipliers those
// of the estimates). Otherwise the search's own word stands, at the point
// the steps reached (no worse than its own). invHessian is left as it was:
// these searches report no covariance.
void PolishOnConstraints(OptimizerState* state, void* user, ParmsetBinding* binding);
