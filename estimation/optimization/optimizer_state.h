#pragma once
// The optimiser record of one estimation: the settings head copied from
// NLPARSettings, the counters and line-search pairs, the callbacks of the
// instruction, and the vectors and packed matrices of one allocation.
#include <cstdint>
#include <vector>

#include "estimation/optimization/nlpar_settings.h"
#include "estimation/regressors/obs_row.h"
#include "language/interpreter/entry_range.h"

struct OptimizerState;

// Value to minimise at x; NA marks a failed trial, never an error.
using ObjectiveFn = double (*)(const double* x, void* user);
// The objective at x (NA where it has no value; otherwise its value to
// rounding) with its exact gradient into `gradient` and, into
// `uncertainty`, how far rounding may have moved each element.
using ExactGradientFn = double (*)(const double* x, double* gradient, double* uncertainty, void* user);
// Fills state->gradient at state->x, or builds/updates state->invHessian.
using StateFn = void (*)(OptimizerState* state, void* user);
// Residuals of the model at x into the series indexed by entry; 0 when the
// model cannot be evaluated there.
using ModelFn = int (*)(const double* x, double* residuals, const EntryRange* range, void* user);
// Derivative series of the residuals with respect to parameter i.
using DerivativeFn = void (*)(const double* x, double* buffer, std::int32_t i, const double* residuals,
                              const EntryRange* range, void* user);
// Leaves the inverse cross products in invHessian, the half-slope vector in
// gradient and the Gauss-Newton direction in direction.
using CrossProductFn = int (*)(double* invHessian, double* gradient, double* direction, double* work2,
                               const ObsRowSource* rowSource, double* residuals, std::int32_t n, double* work1,
                               const EntryRange* range, void* sumSquaresContext);
using SumSquaresFn = double (*)(const double* residuals, const EntryRange* range, void* sumSquaresContext);
// Moves x onto what the caller admits (constraints); false when it cannot.
using RepairFn = bool (*)(double* x, void* user);
using RowGradientFn = void (*)(double* gradient, const ObsRowSource* rowSource, const double* residuals,
                               std::int32_t n, double* work1, const EntryRange* range, void* user);

struct OptimizerState : NLPARSettings {
  std::int32_t nParams = 0;
  std::int32_t iterationsDone = 0;
  std::int32_t iteration = 0;
  std::int32_t functionCalls = 0;
  std::int32_t status = 0;  // 0 not converged, 1 converged, 2 stalled
  double* vectorBlock = nullptr;
  double* x = nullptr;
  double* dx = nullptr;
  double* x0 = nullptr;
  double* direction = nullptr;
  double criterionValue = 0.0;
  ObjectiveFn objective = nullptr;
  std::int32_t subiterationsDone = 0;
  double distanceScale = 0.0;
  double lowStep = 0.0, lowValue = 0.0;
  double highStep = 0.0, highValue = 0.0;
  double bestStep = 0.0, bestValue = 0.0;
  double trialStep = 0.0, trialValue = 0.0;
  double secondStep = 0.0, secondValue = 0.0;
  double prevStep = 0.0, prevValue = 0.0;
  double lastStep = 1.0;
  std::int32_t smallStep = 0;
  // Set by GradientIteration while its convergence test runs: the line
  // search found only a vanishing step along a direction that promised a
  // decrease, which is no sign of convergence.
  std::int32_t shortStep = 0;
  // Set when the engine switches `derives`: the next gradient is of
  // another kind than the last, so their difference is no curvature.
  std::int32_t derivativesChanged = 0;
  // Consecutive BFGS updates whose step found the function curving down
  // (s'y < 0): no minimum lies along those steps, and the shrinking
  // inverse Hessian that the safeguarded update then gives makes steps
  // vanish far from any minimum.
  std::int32_t downCurvature = 0;
  // Set when the end of a search found it short of the optimum and sent it
  // on with central differences (search_end.h), whatever derivatives the
  // instruction takes otherwise.
  std::int32_t centralDifferences = 0;
  // Set when invHessian was replaced by the inverse of the Hessian taken
  // at the estimates (SettleVariableMetricCovariance).
  std::int32_t hessianAtEstimates = 0;
  // Set when Gauss-Newton iterations ended with the residuals, their
  // derivatives and the inverse cross products (invHessian) evaluated at
  // x, as a caller that wants them there would take them again.
  std::int32_t crossProductsAtEstimates = 0;
  // What kept the end of a search from taking that Hessian where the
  // estimates are (a HessianTrouble; 0: nothing), so that the covariance
  // warns of it without differencing the function there again.
  std::int32_t hessianTrouble = 0;
  // Set when invHessian is already projected on the constraints that bind
  // at the estimates (a covariance in the directions they leave free), so
  // that AdjustCovarianceForConstraints copies it as it is.
  std::int32_t projectedOnConstraints = 0;
  // Set when a search under constraints ended where they cannot all hold
  // and no step could make them: the set admits no parameters.
  std::int32_t constraintsUnmet = 0;
  // When set, the genetic methods move each member they make onto what it
  // admits before they evaluate it, so that the population itself meets
  // the constraints and its spread can shrink.
  RepairFn memberRepair = nullptr;
  void* memberRepairUser = nullptr;
  // The indexes of the parameters the objective does not change with,
  // found where the Hessian at the estimates was taken; their rows of
  // invHessian are 0.
  std::vector<std::int32_t> flatParameters;
  double cosine = 0.0;
  double slope = 0.0;
  double adjustedGradientNorm = 0.0;
  double diagnostic = 0.0;
  double alphaUsed = 0.0;
  std::int32_t adjustFlags = 0;
  std::int32_t troubleCount = 0;
  double* block = nullptr;  // the one allocation below
  std::int32_t blockPermanent = 0;
  double* invHessian = nullptr;
  double* hessianWork = nullptr;
  double* xNew = nullptr;
  double* gradient = nullptr;
  double* xPrev = nullptr;
  double* gradientPrev = nullptr;
  double* work2 = nullptr;
  double* work3 = nullptr;
  double* steps = nullptr;
  double* work1 = nullptr;
  StateFn gradientFn = nullptr;
  // Where the objective has an exact gradient (same `user` as the
  // objective): the end of a search takes its gradient and the Hessian at
  // the estimates (by differences of that gradient) from it in place of
  // differences of the objective. Not for searches under constraints.
  ExactGradientFn exactGradient = nullptr;
  StateFn hessianUpdateFn = nullptr;
  StateFn hessianInitFn = nullptr;
  // Gauss-Newton members.
  ModelFn modelFn = nullptr;
  DerivativeFn derivativeFn = nullptr;
  double* residuals = nullptr;
  double** derivativeBuffers = nullptr;
  // Rows of the per-entry gradient (BHHH) over `range`.
  const ObsRowSource* rowSource = nullptr;
  EntryRange range;
  CrossProductFn crossProductFn = nullptr;
  SumSquaresFn sumSquaresFn = nullptr;
  RowGradientFn rowGradientFn = nullptr;
  void* sumSquaresContext = nullptr;
  std::int32_t method = kMethodBFGS;
};

// Allocates the block of 2 n(n+1)/2 + 8n doubles (permanent or temporary);
// adjustFlags 0.
void AllocOptimizerState(OptimizerState* state, std::int32_t n, int permanent);
// Frees a permanent block; a temporary one goes with its level.
void FreeOptimizerState(OptimizerState* state);
// Starts an estimation: settings copied, x/dx/x0/direction allocated (4n
// temporary doubles), counters zeroed.
void InitOptimizerState(OptimizerState* state, std::int32_t n);
// The counters of InitOptimizerState, without allocating.
void ResetOptimizerState(OptimizerState* state);

// Frees a permanent optimiser block on every path out of a scope.
class OptimizerBlockGuard {
 public:
  explicit OptimizerBlockGuard(OptimizerState* state) : state_(state) {}
  ~OptimizerBlockGuard() { FreeOptimizerState(state_); }
  OptimizerBlockGuard(const OptimizerBlockGuard&) = delete;
  OptimizerBlockGuard& operator=(const OptimizerBlockGuard&) = delete;

 private:
  OptimizerState* state_;
};
