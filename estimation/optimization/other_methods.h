#pragma once
// The methods that need no Hessian of the caller: the simplex, genetic,
// annealing and genetic-annealing searches and conjugate gradients, run the
// same way by every estimation that offers them.
#include <cstdint>

#include "estimation/optimization/optimizer_state.h"

struct OtherMethodOptions {
  double t0 = 0.0;            // starting temperature; 0 or NA picks the default
  int annealingKind = 1;      // which default temperature (RunAnnealing)
  int permanent = 0;          // simplex blocks from permanent memory
  StateFn gradient = nullptr; // conjugate gradients: set as state->gradientFn when given
};

// Simplex, genetic, annealing or genetic annealing (OptimizerMethod codes).
bool IsDerivativeFreeMethod(std::int32_t method);
// Runs `method` from state->x on state->objective and leaves the estimates
// in state->x. Returns false, running nothing, for any method other than
// the derivative-free ones and conjugate gradients.
bool RunOtherMethod(std::int32_t method, OptimizerState* state, const OtherMethodOptions& options, void* user);
