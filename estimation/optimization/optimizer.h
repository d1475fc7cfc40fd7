#pragma once
// The optimisation engine: variable-metric iterations with their line
// search and direction safeguards, the BFGS update, numerical-derivative
// steps, convergence tests, the BHHH builders, the Gauss-Newton, Marquardt
// and conjugate-gradient iterations, the trace and the convergence report.
// The engine always minimises; maximisers negate and set `maximizing`.
#include <cstddef>
#include <cstdint>
#include <limits>

#include "estimation/optimization/optimizer_state.h"

// One variable-metric iteration from state->invHessian and state->gradient
// with a line search; *f holds the value at x on entry and the accepted
// value on return. Delegates to MarquardtIteration when `marquardt` is set.
void GradientIteration(double* f, ObjectiveFn objective, OptimizerState* state, void* user);
// Safeguards the direction d = H g against g; returns the slope g'd
// (0 when there is nothing to search along).
double AdjustDirection(OptimizerState* state, const double* g);
// Records the current trial and chooses the next step; 0 stops the search.
int LineSearchStep(OptimizerState* state, int exact, double ratio);
// 1 when the criterion was met with bad diagnostics (status 2 the fourth
// time in a row); sets status 1 on a clean convergence. The accepted point
// x0 - dx with value bestValue must be sound (EstimateIsSound).
int ConvergenceTest(OptimizerState* state);
// A value that is missing or infinite, or a coefficient that is not finite,
// is no estimate: such a point never counts as converged.
bool EstimateIsSound(double value, const double* x, std::int32_t n);
// What an objective returns where the function overflowed in the direction
// sought (+infinity when maximising): the engine minimises, so it is
// -infinity. Searches treat it as a missing value, but a function that
// reaches it has no optimum, so nothing near it counts as converged.
inline constexpr double kBeyondEveryBound = -std::numeric_limits<double>::infinity();
inline bool IsBeyondEveryBound(double value) { return value == kBeyondEveryBound; }
// max_i |dx_i / x_i| for |x_i| >= 1, else |dx_i|.
double CoefficientCriterion(const OptimizerState* state);
// The same measure of the move from `from` (n values) to state->x.
double CriterionOfMove(const OptimizerState* state, const double* from);
int CoefficientsConverged(OptimizerState* state);
int FunctionValueConverged(OptimizerState* state, double oldF, double newF);
void UpdateBFGS(OptimizerState* state);
void SetDerivativeSteps(OptimizerState* state, const double* x, int fixed);
// The loop: objective at x, then gradient, inverse Hessian and a step per
// iteration until status is set or `iterations` ran. Returns 1.
int RunVariableMetric(OptimizerState* state, void* user);

// Ready-made inverse-Hessian members (StateFn).
void UpdateBFGSMember(OptimizerState* state, void* user);
void SkipHessianUpdate(OptimizerState* state, void* user);
// Inverse of the summed outer products of the per-entry gradient rows that
// state->rowSource gives over state->range (entries the mask admits).
void BuildBHHHFromRows(OptimizerState* state, void* user);

// The process-wide counter of the minimum-cosine cycle.
void ResetMinimumCosineCycle();

// Marquardt and Gauss-Newton iterations.
void MarquardtIteration(double* f, ObjectiveFn objective, OptimizerState* state, void* user);
void AllocResidualBuffers(OptimizerState* state, std::int32_t n, const EntryRange& range, int allocate);
int EvaluateResidualsAndDerivatives(double* f, OptimizerState* state, void* user);
int EvaluateModelAndGradient(OptimizerState* state, void* user);
void GaussNewtonStep(double* f, OptimizerState* state, void* user);
void MarquardtGaussNewtonStep(double* f, OptimizerState* state, void* user);
int RunGaussNewton(OptimizerState* state, void* user);
// After a GaussNewtonStep (f its value): where the step set a status, the
// Newton steps of search_end.h on the sum of squares decide whether the
// iterations end (status kept) or go on (status 0); invHessian is then no
// longer the inverse cross products. True when they ran.
bool EndGaussNewtonSteps(OptimizerState* state, void* user, double f);
// EvaluateResidualsAndDerivatives with the derivatives taken accurately,
// for a covariance at the estimates: central differences at a hundredth
// of each parameter's standard error and at twice that, extrapolated
// (fourth order), in place of the derivativeFn's own (one-sided ones err
// in the fifth digit of the standard errors). Entries outside the range's
// mask keep what the derivativeFn gives them.
int EvaluateResidualsAndAccurateDerivatives(double* f, OptimizerState* state, void* user);
int RunConjugateGradient(OptimizerState* state, void* user);

// Trace and report.
void PrintIterationTrace(const OptimizerState* state, double oldF, double newF);
void PrintCoefficients(const OptimizerState* state);
void PrintFunctionChange(const OptimizerState* state, double oldF, double newF);
// The convergence text into buffer (always terminated); its length, 0 for
// the methods without a report.
std::size_t FormatConvergenceReport(const OptimizerState* state, char* buffer, std::size_t capacity);
