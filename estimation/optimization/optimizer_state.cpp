/*
 * Gives an optimiser record its memory and its starting values. InitOptimizerState copies the
 * settings, takes the parameter vectors and calls ResetOptimizerState; AllocOptimizerState
 * separately takes the matrices and work vectors. Each cuts one zeroed allocation into slices, so
 * the slice pointers are not freed one by one.
 */
#include "estimation/optimization/optimizer_state.h"

#include "core/memory/ememory.h"
#include "estimation/optimization/optimizer.h"
#include "numerics/matrix/sym_packed.h"

void AllocOptimizerState(OptimizerState* state, std::int32_t n, int permanent) {
  state->nParams = n;
  const std::size_t packed = static_cast<std::size_t>(PackedSize(n));
  // With n = 3 and packed matrices of 6 elements this is 2 * 6 + 8 * 3 = 36 doubles: invHessian at
  // 0, hessianWork at 6, xNew at 12 and the last vector, work1, at 33. The 8 must match the number
  // of slots listed below.
  const std::size_t count = 2 * packed + 8 * static_cast<std::size_t>(n);
  double* b = static_cast<double*>(permanent ? MemAllocPerm(count ? count : 1, sizeof(double))
                                             : MemAllocTemp(count ? count : 1, sizeof(double)));
  for (std::size_t i = 0; i < count; ++i) b[i] = 0.0;
  state->block = b;
  state->blockPermanent = permanent ? 1 : 0;
  state->invHessian = b;
  state->hessianWork = b + packed;
  double* v = b + 2 * packed;
  double** vectors[] = {&state->xNew,  &state->gradient, &state->xPrev,  &state->gradientPrev, &state->work2,
                        &state->work3, &state->steps,    &state->work1};
  for (double** slot : vectors) {
    *slot = v;
    v += n;
  }
  state->adjustFlags = 0;
}

void FreeOptimizerState(OptimizerState* state) {
  if (state->block && state->blockPermanent) MemFreePerm(state->block);
  // Clearing the pointer and the flag makes a second call do nothing. The matrix and vector
  // pointers still hold their old addresses and must not be used after this.
  if (state->blockPermanent) state->block = nullptr;
  state->blockPermanent = 0;
}

void ResetOptimizerState(OptimizerState* state) {
  state->functionCalls = 0;
  state->status = 0;
  state->iterationsDone = 0;
  state->troubleCount = 0;
  state->downCurvature = 0;
  state->hessianAtEstimates = 0;
  state->crossProductsAtEstimates = 0;
  state->hessianTrouble = 0;
  state->projectedOnConstraints = 0;
  state->constraintsUnmet = 0;
  state->flatParameters.clear();
  state->centralDifferences = 0;
  state->subiterationsDone = 0;
  state->adjustedGradientNorm = 0.0;
  state->diagnostic = 0.0;
  state->lastStep = 1.0;
  state->distanceScale = state->initialDistance;
}

void InitOptimizerState(OptimizerState* state, std::int32_t n) {
  // Only the settings base is assigned, so callbacks already set stay. It must come before the
  // reset, which reads initialDistance from it.
  static_cast<NLPARSettings&>(*state) = nlparSettings;
  state->nParams = n;
  const std::size_t count = 4 * static_cast<std::size_t>(n);
  double* v = static_cast<double*>(MemAllocTemp(count ? count : 1, sizeof(double)));
  for (std::size_t i = 0; i < count; ++i) v[i] = 0.0;
  state->vectorBlock = v;
  state->x = v;
  state->dx = v + n;
  state->x0 = v + 2 * n;
  state->direction = v + 3 * n;
  ResetOptimizerState(state);
  // Each estimation starts its own cycle of minimum cosines, so a result
  // never depends on the estimations run before it.
  ResetMinimumCosineCycle();
}
