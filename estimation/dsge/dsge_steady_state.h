#pragma once
// The steady state of a DSGE model by Newton's method: every variable at
// every lag and lead takes one value, and each equation's residual
// (formula less its dependent variable) must vanish.
#include <cstdint>
#include <vector>

#include "estimation/dsge/dsge_model.h"

struct DsgeSteadyOptions {
  std::int32_t iterations = 50;  // steps l = 1, 2, ... while l < iterations
  double criterion = 1e-5;       // on the largest step
  bool logs = false;             // steps in the logs of the variables
  bool svd = false;              // pseudo-inverse in place of LU
  bool trace = false;            // the values before each iteration
};

struct DsgeSteadyResult {
  double change = 0.0;  // the largest absolute step of the last iteration
  bool converged = false;
};

// x holds the starting values and receives the steady state. Errors: 1313
// (missing value or derivative), 1316 (singular Jacobian with LU). Without
// any step (iterations below 2) the change reported is the largest
// absolute residual at the starting values.
DsgeSteadyResult SolveDsgeSteadyState(const DsgeModel& model, std::vector<double>& x, const DsgeSteadyOptions& options);
