#pragma once
// The outer loop that Gauss-Newton, NLLS and NLSYSTEM share: per iteration
// an evaluation at x, one step, the stop test on state->status, then the
// work between iterations. The hooks hold what the estimators do
// differently; each keeps iterationsDone where its trace and convergence
// test expect it.
#include <cstdint>
#include <functional>

#include "estimation/optimization/optimizer_state.h"

struct OuterIterationHooks {
  // The number of the first iteration (0 when a weight update must follow
  // the second step).
  std::int32_t first = 1;
  // A convergence at an earlier iteration does not end the loop; a
  // breakdown (status 2) always does.
  std::int32_t firstConvergent = 0;
  // The value, gradient and Hessian at x; false ends the loop at once (the
  // hook then sets the status itself).
  std::function<bool(std::int32_t iteration)> evaluate;
  std::function<void(std::int32_t iteration)> step;
  // Weights, sigma or residuals brought up to date for the next iteration.
  std::function<void(std::int32_t iteration)> between;
};

// Runs iterations first .. state->iterations, counting in state->iteration.
// Returns 1 when the loop stopped on the status or the evaluation, 0 when
// the iterations ran out.
int RunOuterIterations(OptimizerState* state, const OuterIterationHooks& hooks);
