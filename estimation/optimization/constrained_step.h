#pragma once
// "BFGS with inequalities": an active-set step on a penalised merit
// function, its BFGS update of the Lagrangian, the projected covariance and
// the published results. The constraints reach the engine as a callback
// that evaluates every scalar constraint value a - b at a parameter vector.
#include <cstdint>

#include "estimation/optimization/optimizer_state.h"

// Kinds of scalar constraints: a == b, a >= b, a <= b.
enum ConstraintKind : std::int32_t { kConstraintEqual = 2, kConstraintAtLeast = 3, kConstraintAtMost = 4 };

// Writes the m constraint values a - b at x into values.
using ConstraintValuesFn = void (*)(const double* x, double* values, void* user);

struct ParmsetBinding {
  std::int32_t nParams = 0;
  std::int32_t offset = 0;
  std::int32_t nConstraints = 0;
  std::int32_t nActive = 0;
  const std::int32_t* kinds = nullptr;  // per constraint
  ConstraintValuesFn constraintValues = nullptr;
  void* constraintUser = nullptr;
  double* activeMultipliers = nullptr;
  std::int32_t* activeFlags = nullptr;
  std::int32_t* everActive = nullptr;
  double* activeValues = nullptr;
  double* jacobian = nullptr;  // row k: active constraint k, n entries
  double* work = nullptr;      // max(m, n)
  double* trial = nullptr;     // n: the parameters moved for derivatives
  double normalizer = 0.1;
  double multiplierNorm = 0.0;
  double penaltyValue = 0.0;
  double functionValue = 0.0;
  double* activeCross = nullptr;
  double* activeWork = nullptr;
  double* multipliers = nullptr;
  double* correction = nullptr;
  std::int32_t* activeList = nullptr;
  std::int32_t maximizing = 0;  // the state's, for the sign of `multipliers`
};

// The number of equality constraints: each fixes a direction of the
// parameters, a degree of freedom the fit does not use.
std::int32_t EqualityConstraintCount(const ParmsetBinding& b);

// Allocates the binding's vectors (temporary pool) for n parameters and m
// constraints of the given kinds.
void BindConstraints(ParmsetBinding* b, std::int32_t n, std::int32_t m, const std::int32_t* kinds,
                     ConstraintValuesFn values, void* user);
// Chooses the active set at x; returns nActive.
std::int32_t EvaluateConstraints(ParmsetBinding* b, const double* x);
// Values of the active constraints at x into activeValues (>= negated);
// returns the number of constraint slots walked.
std::int32_t CollectActiveConstraintValues(ParmsetBinding* b, const double* x);
// Four-point derivatives of the active constraints at x into jacobian.
void ConstraintJacobian(ParmsetBinding* b, const double* x);
// One iteration of "BFGS with inequalities"; *f receives the accepted
// function value without the penalty.
void ConstrainedStep(double* f, ObjectiveFn objective, OptimizerState* state, ParmsetBinding* b, void* user);
void UpdateConstrainedBFGS(OptimizerState* state, ParmsetBinding* b);
void PrintConstrainedIteration(const ParmsetBinding* b, const OptimizerState* state);
// Packed n x n: invHessian projected on the active constraints.
void AdjustCovarianceForConstraints(double* out, ParmsetBinding* b, const OptimizerState* state);
// %CONVCRIT, %CVCRIT, %ITERS, %CONVERGED and, with constraints, %LAGRANGE:
// per constraint a==b, a>=b or a<=b the derivative of the optimal value
// of the function the instruction reports with respect to b (0 for an
// inequality that does not bind). `negatedObjective`: the reported
// function is the negative of the one minimised (a log likelihood) though
// the state is not `maximizing`.
void PublishOptimizerResults(const OptimizerState* state, const ParmsetBinding* b, bool negatedObjective = false);
