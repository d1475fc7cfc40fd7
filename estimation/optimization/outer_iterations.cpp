/*
 * Repeats an estimator's evaluation, step and in-between work until a hook, the status or the
 * iteration limit ends the loop.
 */
#include "estimation/optimization/outer_iterations.h"

int RunOuterIterations(OptimizerState* s, const OuterIterationHooks& hooks) {
  for (s->iteration = hooks.first; s->iteration <= s->iterations; ++s->iteration) {
    const std::int32_t i = s->iteration;
    if (!hooks.evaluate(i)) return 1;
    hooks.step(i);
    if (s->status == 2 || (s->status == 1 && i >= hooks.firstConvergent)) return 1;
    if (hooks.between) hooks.between(i);
  }
  return 0;
}
