#pragma once
// The end of a derivative-free search run as an estimator's main method.
// The simplex, genetic and annealing searches stop on the spread of their
// points, which says nothing of where the optimum is: a simplex can
// flatten along a ridge far below the maximum and report convergence
// there. So their best point is finished by a gradient method: under
// NONLIN constraints by the Newton steps on the constraints held
// (constrained_end.h), otherwise by BFGS from that point on central
// differences, whose end takes the Hessian there (search_end.h). The
// search has converged only where that end says so.
#include "estimation/optimization/optimizer_state.h"

struct ParmsetBinding;

// After RunOtherMethod with a derivative-free method (state->method), from
// state->x, on state->objective (user as for it); the state's block must
// be allocated. x becomes the finished point, status the finish's verdict
// (1 only at an optimum), iterationsDone counts the finishing iterations
// too; the method, the derivative settings and the callbacks are left as
// they were. invHessian is no covariance afterwards: these methods report
// none. Nothing for the other methods.
void EndDerivativeFreeSearch(OptimizerState* state, void* user, ParmsetBinding* binding = nullptr);
