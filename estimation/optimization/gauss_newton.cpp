// Marquardt steps, Gauss-Newton iterations for sums of squares and the
// conjugate-gradient method.
#include <cmath>
#include <vector>

#include "core/memory/ememory.h"
#include "core/text/na_value.h"
#include "estimation/least_squares/line_minimize.h"
#include "estimation/optimization/optimizer.h"
#include "estimation/optimization/outer_iterations.h"
#include "estimation/optimization/search_end.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/matrix/sym_packed_products.h"

namespace {

// One pass of Marquardt trials from x0 with the Hessian in hessianWork and
// its diagonal in work2: H <- (hessian + mu diag)^-1, x <- x0 - H g until
// the value falls below f0. Returns the last value tried; *improved says
// whether it beat f0.
template <class Evaluate>
double MarquardtTrials(OptimizerState* s, double f0, Evaluate&& evaluate, bool* improved) {
  const std::int32_t n = s->nParams;
  const std::ptrdiff_t packed = PackedSize(n);
  // The first trial damps one factor less than the last one of the previous pass, so damping fades
  // while steps succeed. With distanceScale 0.01 and marquardtFactor 10 the trials use 0.001,
  // 0.01, 0.1 and so on.
  double mu = s->distanceScale / s->marquardtFactor;
  double value = f0;
  *improved = false;
  for (s->subiterationsDone = 1; s->subiterationsDone <= s->subiterations; ++s->subiterationsDone) {
    // The factoring below inverts in place, so each trial starts again from the undamped Hessian
    // in hessianWork.
    for (std::ptrdiff_t k = 0; k < packed; ++k) s->invHessian[k] = s->hessianWork[k];
    for (std::int32_t i = 0; i < n; ++i) s->invHessian[PackedRow(i) + i] += mu * s->work2[i];
    SymPackedFactor(s->invHessian, n, kPackedInverse, nullptr, nullptr);
    SymPackedTimesVector(s->invHessian, s->gradient, s->dx, n);
    for (std::int32_t i = 0; i < n; ++i) s->x[i] = s->x0[i] - s->dx[i];
    value = evaluate();
    ++s->functionCalls;
    // A point where the function has no value counts as a failed trial and is answered by more
    // damping, hence a shorter step.
    if (!IsNA(value) && value < f0) {
      *improved = true;
      break;
    }
    // Not raised after the last trial, so that the mu stored below is one that was really tried.
    if (s->subiterationsDone < s->subiterations) mu *= s->marquardtFactor;
  }
  // A loop that runs out leaves the counter one past the limit.
  if (s->subiterationsDone > s->subiterations) s->subiterationsDone = s->subiterations;
  s->distanceScale = s->lastStep = mu;
  return value;
}

// The end of a Marquardt iteration: the accepted move, or x back at x0
// when no trial improved (then nothing has converged).
void FinishMarquardt(OptimizerState* s, double* f, double f0, double value, bool improved) {
  const std::int32_t n = s->nParams;
  if (!improved) {
    for (std::int32_t i = 0; i < n; ++i) s->x[i] = s->x0[i];
    value = f0;
  }
  // In the trials dx was x0 - x; here it becomes the move itself, and zero when x went back to x0.
  for (std::int32_t i = 0; i < n; ++i) s->dx[i] = s->x[i] - s->x0[i];
  s->criterionValue = CoefficientCriterion(s);
  s->bestValue = value;
  s->bestStep = improved ? 1.0 : 0.0;
  // A zero move says nothing of an optimum, so a small criterion counts only together with an
  // improvement.
  s->status = improved && s->criterionValue <= s->cvCrit && EstimateIsSound(value, s->x, n) ? 1 : 0;
  *f = value;
}

// Recovers the Hessian by inverting a copy of invHessian. The copy is needed because the trials
// overwrite invHessian, which ends the pass holding the inverse of the last damped Hessian.
void LoadHessianWork(OptimizerState* s) {
  const std::int32_t n = s->nParams;
  for (std::ptrdiff_t k = 0; k < PackedSize(n); ++k) s->hessianWork[k] = s->invHessian[k];
  SymPackedFactor(s->hessianWork, n, kPackedInverse, nullptr, nullptr);
}

// Leaves the residuals of the point just tried in s->residuals, so after a line search they belong
// to the last trial and not necessarily to the accepted x. A model that cannot be computed gives
// NA, which the searches treat as a failed point.
double SumOfSquaresAt(OptimizerState* s, void* user) {
  if (!s->modelFn(s->x, s->residuals, &s->range, user)) return NAValue;
  return s->sumSquaresFn(s->residuals, &s->range, s->sumSquaresContext);
}

// The empty marker and a reversed range are sorted out before CountIncluded is asked.
std::int32_t EntriesIn(const EntryRange& r) {
  return r.first == kEmptyRangeMarker || r.last < r.first ? 0 : r.CountIncluded();
}

}  // namespace

// On entry *f, gradient and invHessian must all belong to the current x. The diagonal is set aside
// in work2 because each trial adds mu times it to a fresh copy of the Hessian.
void MarquardtIteration(double* f, ObjectiveFn objective, OptimizerState* s, void* user) {
  const std::int32_t n = s->nParams;
  LoadHessianWork(s);
  for (std::int32_t i = 0; i < n; ++i) {
    s->work2[i] = s->hessianWork[PackedRow(i) + i];
    s->x0[i] = s->x[i];
  }
  const double f0 = *f;
  bool improved = false;
  const double value = MarquardtTrials(s, f0, [&] { return objective(s->x, user); }, &improved);
  FinishMarquardt(s, f, f0, value, improved);
}

// Differs from MarquardtIteration in judging the trials by the sum of squares from modelFn, and in
// relying on the cross products just computed at x: work2 must still hold their diagonal from
// before the inversion.
void MarquardtGaussNewtonStep(double* f, OptimizerState* s, void* user) {
  const std::int32_t n = s->nParams;
  // work2 already holds the diagonal that crossProductFn left there.
  LoadHessianWork(s);
  for (std::int32_t i = 0; i < n; ++i) s->x0[i] = s->x[i];
  const double f0 = *f;
  bool improved = false;
  const double value = MarquardtTrials(s, f0, [&] { return SumOfSquaresAt(s, user); }, &improved);
  FinishMarquardt(s, f, f0, value, improved);
  if (s->trace) PrintIterationTrace(s, f0, *f);
}

// With allocate zero only the table of null pointers is set up, and s->residuals is left as it
// was. Otherwise each series is zeroed and its pointer moved back by range.first: for entries 5 to
// 8 four doubles are taken, and index 5 reaches the first of them. An empty range still gets one
// double.
void AllocResidualBuffers(OptimizerState* s, std::int32_t n, const EntryRange& range, int allocate) {
  s->range = range;
  s->derivativeBuffers = static_cast<double**>(MemAllocTemp(n > 0 ? n : 1, sizeof(double*)));
  for (std::int32_t i = 0; i < n; ++i) s->derivativeBuffers[i] = nullptr;
  if (!allocate) return;
  const std::int64_t length = range.last >= range.first ? static_cast<std::int64_t>(range.last) - range.first + 1 : 0;
  auto series = [&] {
    double* b = static_cast<double*>(MemAllocTemp(length > 0 ? length : 1, sizeof(double)));
    for (std::int64_t k = 0; k < length; ++k) b[k] = 0.0;
    return b - range.first;  // indexed by entry
  };
  s->residuals = series();
  for (std::int32_t i = 0; i < n; ++i) s->derivativeBuffers[i] = series();
}

namespace {

// EvaluateResidualsAndDerivatives with the caller's own derivatives.
int CallerDerivatives(double* f, OptimizerState* s, void* user) {
  // The residuals must be computed first, since both derivativeFn and crossProductFn are handed
  // them. The result is that of crossProductFn, or 1 when there are no parameters.
  const std::int32_t n = s->nParams;
  *f = SumOfSquaresAt(s, user);
  ++s->functionCalls;
  if (n == 0) return 1;
  for (std::int32_t i = 0; i < n; ++i) s->derivativeFn(s->x, s->derivativeBuffers[i], i, s->residuals, &s->range, user);
  return s->crossProductFn(s->invHessian, s->gradient, s->direction, s->work2, s->rowSource, s->residuals, n,
                           s->work1, &s->range, s->sumSquaresContext);
}

}  // namespace

// Fills at s->x everything GaussNewtonStep then works from: *f, the residuals, the derivative
// series, the inverse cross products, the gradient, the direction and the diagonal in work2.
int EvaluateResidualsAndDerivatives(double* f, OptimizerState* s, void* user) {
  // Once the end of the iterations found them short of the optimum the
  // derivatives are taken accurately: one-sided ones put the iterations'
  // fixed point away from it by more than a tight criterion.
  if (s->centralDifferences) return EvaluateResidualsAndAccurateDerivatives(f, s, user);
  return CallerDerivatives(f, s, user);
}

// Computes no sum of squares and no cross products, only the gradient through rowGradientFn. On a
// model failure it returns 0 with the derivatives and gradient still those of an earlier call.
int EvaluateModelAndGradient(OptimizerState* s, void* user) {
  if (!s->modelFn(s->x, s->residuals, &s->range, user)) return 0;
  ++s->functionCalls;
  for (std::int32_t i = 0; i < s->nParams; ++i)
    s->derivativeFn(s->x, s->derivativeBuffers[i], i, s->residuals, &s->range, user);
  s->rowGradientFn(s->gradient, s->rowSource, s->residuals, s->nParams, s->work1, &s->range, user);
  return 1;
}

void GaussNewtonStep(double* f, OptimizerState* s, void* user) {
  s->adjustFlags = 0;
  if (s->marquardt) {
    MarquardtGaussNewtonStep(f, s, user);
    return;
  }
  const std::int32_t n = s->nParams;
  // Read before AdjustDirection, after which adjustedGradientNorm is compared with it.
  const double oldNorm = s->adjustedGradientNorm;
  const double slope = AdjustDirection(s, s->gradient);
  // The gradient kept here is J'e, half the derivative of a sum of squares; doubling the slope
  // gives the first-order fall per unit step.
  const double predicted = 2.0 * slope;
  // A norm that shrank by less than a tenth is noted: from 10 to 9.5 adds 0.7. A short step adds
  // another 0.3 below.
  if (oldNorm > 0.0 && s->adjustedGradientNorm > 0.9 * oldNorm) s->diagnostic += 0.7;
  const double f0 = *f;
  // Lets the step recover quickly after a short one without going beyond the full Gauss-Newton
  // step: a last step of 0.01 gives 0.16, 0.5 gives 1, and 0 gives the floor 0.000001.
  s->trialStep = std::fmax(std::fmin(16.0 * s->lastStep, 1.0), 0.000001);
  // The whole search state starts at step 0 with value f0, so if no trial is taken the best step
  // is 0 and x stays. The high value is NA because nothing has been tried beyond the start yet.
  s->lowStep = s->prevStep = s->bestStep = s->highStep = s->secondStep = 0.0;
  s->lowValue = s->prevValue = s->bestValue = s->secondValue = f0;
  s->highValue = NAValue;
  for (std::int32_t i = 0; i < n; ++i) s->x0[i] = s->x[i];
  const int exact = s->exactLine || s->troubleCount > 0;
  s->subiterationsDone = 0;
  // With no predicted fall the ratio below would divide by zero, so the trials are skipped.
  if (predicted != 0.0) {
    for (s->subiterationsDone = 1; s->subiterationsDone <= s->subiterations; ++s->subiterationsDone) {
      const double step = s->trialStep;
      for (std::int32_t i = 0; i < n; ++i) s->x[i] = s->x0[i] - step * s->direction[i];
      const double value = SumOfSquaresAt(s, user);
      ++s->functionCalls;
      s->trialValue = value;
      // Actual fall over predicted fall. With f0 10, value 7, step 0.5 and predicted 8 it is 3 / 4
      // = 0.75; a failed point counts as no fall at all.
      const double ratio = IsNA(value) ? 0.0 : (f0 - value) / (step * predicted);
      if (LineSearchStep(s, exact, ratio) == 0) break;
      // Stops once the next step promises practically nothing; a direction with a negative
      // predicted fall ends here too.
      if (s->trialStep * predicted < 1e-100) break;
    }
    if (s->subiterationsDone > s->subiterations) s->subiterationsDone = s->subiterations;
  }
  // Refines the step between the bounds the trials left. The objective must be on the same scale
  // as the sum of squares, because its value is compared with f0 and becomes *f. A result that is
  // NA or worse than f0 is dropped and the best trial stands.
  if (s->exactLine && s->objective) {
    LineStepContext context{s->objective, s->x0, s->x, s->direction, user, n, &s->functionCalls};
    double best = 0.0;
    const double value = LineMinimize(&context, s->lowStep, 0.0001, &best, LineStepValue, s->highStep);
    if (!IsNA(value) && value <= f0) {
      s->bestValue = s->trialValue = value;
      s->bestStep = s->trialStep = best;
    }
    s->subiterationsDone = -1;
  }
  // x holds the last point tried, which need not be the best, so it is rebuilt from x0 with the
  // best step.
  const double t = s->bestStep;
  if (t < 0.25) s->diagnostic += 0.3;
  for (std::int32_t i = 0; i < n; ++i) {
    s->dx[i] = t * s->direction[i];
    s->x[i] = s->x0[i] - s->dx[i];
  }
  // Also the seed of the next iteration's first trial step.
  s->distanceScale = s->lastStep = t;
  ConvergenceTest(s);
  *f = s->bestValue;
  if (s->trace) PrintIterationTrace(s, f0, *f);
}

// Run after each step; it acts only once the step has set a status and there are residuals left.
// True means the finish has run, so the series and cross products in the state may no longer
// belong to x.
bool EndGaussNewtonSteps(OptimizerState* s, void* user, double f) {
  // A fit without residuals is exact: the steps converge there at once.
  if (s->status == 0 || !(f > 0.0)) return false;
  // entries / (2 f) is the derivative of entries / 2 times log f, so near x the scaled sum of
  // squares changes like a concentrated negative log likelihood. With 50 entries and f 4 the scale
  // is 6.25; the divisor below is then 12.5, the same as multiplying by the residual variance 4 /
  // 50 = 0.08.
  SumOfSquaresObjective sumOfSquares{s, user, EntriesIn(s->range) / (2.0 * f)};
  // The inverse cross products approximate the inverse Hessian of the
  // sum of squares over 2: in these units, over 2 scale.
  for (std::ptrdiff_t k = 0; k < PackedSize(s->nParams); ++k) s->invHessian[k] /= 2.0 * sumOfSquares.scale;
  GaussNewtonGoesOn(s, sumOfSquares);
  return true;
}

// Replaces the caller's derivative series by fourth-order central differences of the model, then
// forms the cross products again. When all points can be computed this takes four model calls per
// parameter beyond those at x, and these are not added to functionCalls.
int EvaluateResidualsAndAccurateDerivatives(double* f, OptimizerState* s, void* user) {
  const std::int32_t n = s->nParams;
  const EntryRange& r = s->range;
  // The caller's derivatives first: their cross products set the steps.
  const int rank = CallerDerivatives(f, s, user);
  if (n == 0 || IsNA(*f)) return rank;
  // Steps of a hundredth of a standard error: the fourth-order formula's
  // error is then some 1e-8 of the derivative's change over an error, and
  // the rounding of the residuals stays far below that.
  const std::int32_t entries = EntriesIn(r);
  const double variance = entries > 0 ? *f / entries : 0.0;
  // The shifted points write to a buffer of their own, so s->residuals stays at x for the fallback
  // to derivativeFn below.
  std::vector<double> point(s->x, s->x + n), moved(static_cast<std::size_t>(r.last - r.first + 1));
  double* e = moved.data() - r.first;
  // Entries the mask leaves out keep what derivativeFn put there.
  const auto admitted = [&r](std::int32_t t) { return !r.mask || r.Flag(t) != 0; };
  for (std::int32_t i = 0; i < n; ++i) {
    const double v = s->invHessian[PackedRow(i) + i] * variance;
    // An inverse diagonal of 4 with variance 0.01 gives a standard error of 0.2 and h 0.002. Where
    // that gives no usable size, h follows the coefficient: 0.0005 at 5, and 0.000001 at 0.
    const double h = v > 0.0 && std::isfinite(v) ? 0.01 * std::sqrt(v) : 1e-4 * std::fmax(std::fabs(s->x[i]), 1e-2);
    double* J = s->derivativeBuffers[i];
    const double offsets[4] = {h, -h, 2.0 * h, -2.0 * h};
    // The derivative is (8 (e(h) - e(-h)) - (e(2h) - e(-2h))) / 12h. For e = x squared at 1 with h
    // 0.1 this is (8 * 0.4 - 0.8) / 1.2 = 2.
    const double weights[4] = {8.0, -8.0, -1.0, 1.0};
    bool ok = true;
    for (int k = 0; k < 4 && ok; ++k) {
      point[static_cast<std::size_t>(i)] = s->x[i] + offsets[k];
      ok = s->modelFn(point.data(), e, &r, user) != 0;
      for (std::int32_t t = r.first; ok && t <= r.last; ++t)
        if (admitted(t)) J[t] = (k == 0 ? 0.0 : J[t]) + weights[k] * e[t];
    }
    // Set from x and not by taking the offset off again, which could leave a rounding error in the
    // next parameter's points.
    point[static_cast<std::size_t>(i)] = s->x[i];
    // Where the model has no value on both sides, the caller's own
    // differences stand.
    if (!ok) {
      // J may already hold part of the weighted sums, so the whole series is computed anew.
      s->derivativeFn(s->x, J, i, s->residuals, &r, user);
      continue;
    }
    for (std::int32_t t = r.first; t <= r.last; ++t)
      if (admitted(t)) J[t] /= 12.0 * h;
  }
  // The model back at x: residuals as the callers read them.
  *f = SumOfSquaresAt(s, user);
  // The first cross products came from the caller's derivatives and served only to size the steps.
  return s->crossProductFn(s->invHessian, s->gradient, s->direction, s->work2, s->rowSource, s->residuals, n,
                           s->work1, &s->range, s->sumSquaresContext);
}

// Each iteration evaluates at x and then steps from there, through the hooks that
// RunOuterIterations drives. Without parameters the evaluation alone settles it: status 1,
// criterion 0, and false to stop.
int RunGaussNewton(OptimizerState* s, void* user) {
  double f = 0.0;
  s->crossProductsAtEstimates = 0;
  OuterIterationHooks hooks;
  hooks.evaluate = [&](std::int32_t i) {
    EvaluateResidualsAndDerivatives(&f, s, user);
    if (s->nParams == 0) {
      s->status = 1;
      s->criterionValue = 0.0;
      return false;
    }
    s->iterationsDone = i;
    return true;
  };
  bool ended = false;
  hooks.step = [&](std::int32_t) {
    GaussNewtonStep(&f, s, user);
    if (EndGaussNewtonSteps(s, user, f)) ended = true;
  };
  const int result = RunOuterIterations(s, hooks);
  if (ended) {
    // Residuals, derivatives and cross products where the iterations
    // ended, as the callers read them.
    const std::int32_t status = s->status;
    // Status and criterion are the verdict of the finish; they are kept across the evaluation and
    // put back.
    const double criterion = s->criterionValue;
    const int evaluated = EvaluateResidualsAndDerivatives(&f, s, user);
    s->status = status;
    s->criterionValue = criterion;
    // invHessian now holds inverse cross products and no Hessian. The second flag is set only if
    // they were formed and the sum of squares has a value.
    s->hessianAtEstimates = 0;
    s->crossProductsAtEstimates = evaluated && !IsNA(f);
  }
  return result;
}

// Polak-Ribiere conjugate gradients, minimising along x0 - step * d. On convergence the loop ends
// before the gradient is renewed, so s->gradient then belongs to the point before the last move.
int RunConjugateGradient(OptimizerState* s, void* user) {
  const std::int32_t n = s->nParams;
  double* g = s->gradient;
  double* gPrev = s->gradientPrev;
  double* d = s->direction;
  double f = s->objective(s->x, user);
  ++s->functionCalls;
  s->gradientFn(s, user);
  for (std::int32_t i = 0; i < n; ++i) d[i] = gPrev[i] = g[i];
  // The product of the steps taken so far. The stored d is the usual conjugate direction times
  // this, so that a trial step of 1 is about as long as the last move. Steps 0.5 and then 0.4 make
  // it 0.2.
  double scale = 1.0;
  int run = 0;
  for (s->iteration = 1; s->iteration <= s->iterations; ++s->iteration) {
    for (std::int32_t i = 0; i < n; ++i) s->x0[i] = s->x[i];
    const double f0 = f;
    s->lowStep = s->prevStep = s->highStep = 0.0;
    s->lowValue = s->prevValue = s->secondValue = s->bestValue = f0;
    s->highValue = NAValue;
    s->secondStep = s->bestStep = 0.0;
    s->trialStep = 1.0;
    for (s->subiterationsDone = 1; s->subiterationsDone <= s->subiterations; ++s->subiterationsDone) {
      const double step = s->trialStep;
      for (std::int32_t i = 0; i < n; ++i) s->x[i] = s->x0[i] - step * d[i];
      s->trialValue = s->objective(s->x, user);
      ++s->functionCalls;
      // These trials only bracket the minimum, so no ratio is passed; LineMinimize then works
      // between the bounds they leave.
      if (LineSearchStep(s, 1, 0.0) == 0) break;
    }
    LineStepContext context{s->objective, s->x0, s->x, d, user, n, &s->functionCalls};
    double lambda = 0.0;
    double value = LineMinimize(&context, s->lowStep, 0.00001, &lambda, LineStepValue, s->highStep);
    // Written so that a NaN fails as well. The step then falls to 0 and x returns to x0.
    if (IsNA(value) || !(value <= f0)) {
      value = f0;
      lambda = 0.0;
    }
    s->bestValue = s->trialValue = value;
    s->bestStep = s->trialStep = s->distanceScale = lambda;
    s->subiterationsDone = -1;
    if (lambda > 0.0) {
      scale *= lambda;
      // Scaling d with the step keeps it in step with scale, as the update at the end of the loop
      // requires.
      for (std::int32_t i = 0; i < n; ++i) s->dx[i] = d[i] = lambda * d[i];
    } else {
      for (std::int32_t i = 0; i < n; ++i) s->dx[i] = 0.0;
    }
    for (std::int32_t i = 0; i < n; ++i) s->x[i] = s->x0[i] - s->dx[i];
    s->iterationsDone = s->iteration;
    f = value;
    if (s->trace) PrintIterationTrace(s, f0, f);
    s->status = 0;
    // A tiny step would meet the criterion anywhere, so it breaks the run. Three passing
    // iterations in a row are needed; two passes and a miss start the count again.
    if (lambda > 0.0001) {
      s->criterionValue = CoefficientCriterion(s);
      if (s->criterionValue <= s->cvCrit && EstimateIsSound(value, s->x, n)) {
        if (++run == 3) {
          s->status = 1;
          break;
        }
      } else {
        run = 0;
      }
    } else {
      run = 0;
    }
    // Must follow the reset of x, and gPrev must still hold the old gradient for the sums below.
    s->gradientFn(s, user);
    double num = 0.0, den = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
      num += (g[i] - gPrev[i]) * g[i];
      den += gPrev[i] * gPrev[i];
    }
    // After a step of 0 the gradient at the same x equals gPrev, so beta is 0 and the search
    // restarts along the gradient alone.
    const double beta = den > 0.0 ? num / den : 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
      gPrev[i] = g[i];
      d[i] = scale * g[i] + beta * d[i];
    }
  }
  return s->status;
}
