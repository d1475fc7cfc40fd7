/*
 * Runs one search method on a prepared optimiser record and brings its result back into s->x. The
 * simplex and annealing searches work on storage of their own, so their best point is copied out
 * here; the others are given the record itself.
 */
#include "estimation/optimization/other_methods.h"

#include <algorithm>

#include "core/text/na_value.h"
#include "estimation/optimization/derivative_free.h"
#include "estimation/optimization/nlpar_settings.h"
#include "estimation/optimization/optimizer.h"

bool IsDerivativeFreeMethod(std::int32_t method) {
  return method == kMethodSimplex || method == kMethodGenetic || method == kMethodAnnealing ||
         method == kMethodGeneticAnnealing;
}

bool RunOtherMethod(std::int32_t method, OptimizerState* s, const OtherMethodOptions& o, void* user) {
  const std::int32_t n = s->nParams;
  const double t0 = IsNA(o.t0) ? 0.0 : o.t0;
  switch (method) {
    case kMethodSimplex: {
      SimplexWork work;
      AllocSimplex(&work, n, s->x, o.permanent);
      const SimplexBlockGuard guard(&work);
      // A null result leaves s->x at its starting values. The copy is made while the guard still
      // holds the simplex blocks.
      if (const double* best = RunSimplex(&work, s, s->objective, user)) std::copy(best, best + n, s->x);
      return true;
    }
    case kMethodGenetic: RunGeneticSearch(nullptr, s, user); return true;
    case kMethodAnnealing: {
      AnnealingState as;
      AllocAnnealingState(&as, n, s->x, t0);
      RunAnnealing(&as, s, s->objective, o.annealingKind, user);
      std::copy(as.best, as.best + n, s->x);
      return true;
    }
    case kMethodGeneticAnnealing: RunGeneticAnnealing(o.annealingKind, s, t0, nullptr, user); return true;
    case kMethodConjugateGradient:
      // Without a gradient in the options, the gradientFn already in the record is used.
      if (o.gradient) s->gradientFn = o.gradient;
      RunConjugateGradient(s, user);
      return true;
    default: return false;
  }
}
