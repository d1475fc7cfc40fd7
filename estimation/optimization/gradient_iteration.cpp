// Variable-metric iterations: direction safeguards, the line search, the
// convergence test, the BFGS update and the loop that drives them.
#include <cmath>

#include "core/app/eapplication.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "estimation/least_squares/line_minimize.h"
#include "estimation/optimization/optimizer.h"
#include "estimation/optimization/search_end.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/matrix/sym_packed_products.h"

namespace {

// Which minimum cosine an iteration in trouble enforces, in turn.
int minimumCosineCycle = 0;

// Does nothing when no application object exists, so the iterations also run without one.
void YieldToApplication() {
  if (EApplication* app = EApplication::Instance()) app->Yield(1);
}

// Returns the smallest cosine between direction and gradient that AdjustDirection accepts. An
// iteration without trouble gets 0 and restarts the cycle. Otherwise, with troubleCount 0, the
// eight turns give 0, alpha, 0, min(100 alpha, 0.001), 0, alpha, 0, min(1000 alpha, 0.01), so
// every other turn leaves the direction freer. A troubleCount of 1 enforces alpha whatever the
// turn.
double ChooseMinimumCosine(OptimizerState* s) {
  if (s->diagnostic < 1.5 && s->troubleCount == 0) {
    minimumCosineCycle = 0;
    return 0.0;
  }
  double a = 0.0;
  const int c = minimumCosineCycle;
  if (c == 1 || s->troubleCount == 1) {
    a = s->alpha;
  } else if (c == 3 || s->troubleCount == 2) {
    a = std::fmin(100.0 * s->alpha, 0.001);
  } else if (c == 5) {
    a = s->alpha;
  } else if (c == 7) {
    a = std::fmin(1000.0 * s->alpha, 0.01);
  }
  minimumCosineCycle = (c + 1) % 8;
  return a;
}

}  // namespace

// The cycle is one counter for the whole process, not part of OptimizerState, so a search could
// otherwise start at the turn where an earlier one stopped.
void ResetMinimumCosineCycle() { minimumCosineCycle = 0; }

// Expects direction to hold H g already and bends it until it makes an acceptable angle with g.
// Returns the slope g'd, which the line search takes as the decrease promised per unit step; 0
// means there is no direction to search.
double AdjustDirection(OptimizerState* s, const double* g) {
  const std::int32_t n = s->nParams;
  double* d = s->direction;
  double* H = s->invHessian;
  double* t = s->work2;
  double tt = 0.0, td = 0.0, tg = 0.0;
  bool switched = false;
  for (std::int32_t i = 0; i < n; ++i) {
    // A negative diagonal is flipped in H itself, and d is corrected to match without a new
    // product. With hii = -3 and g = 2, d holds -6 from this element; adding 2 * 3 * 2 = 12 makes
    // it +6.
    double& hii = H[PackedRow(i) + i];
    if (hii < 0.0) {
      hii = -hii;
      d[i] += 2.0 * hii * g[i];
      s->adjustFlags |= 1;
      switched = true;
    }
    // t is the gradient scaled by the diagonal of H alone, the direction that d is later blended
    // towards.
    t[i] = hii * g[i];
    s->work3[i] = t[i] * g[i];
    tt += t[i] * t[i];
    td += t[i] * d[i];
    tg += t[i] * g[i];
  }
  s->adjustedGradientNorm = tg;
  double gd = 0.0, gg = 0.0, dd = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    gd += g[i] * d[i];
    gg += g[i] * g[i];
    dd += d[i] * d[i];
  }
  s->slope = gd;
  // Must come before the decay of diagnostic below, because the choice tests the value the
  // previous iteration left.
  double alphaUsed = ChooseMinimumCosine(s);
  if (s->smallStep && tg > 2.0 * n) {
    // Forward differences are too coarse near the optimum: switch to
    // central ones for the rest of the estimation.
    if (s->derives == 1) s->derives = 2, s->derivativesChanged = 1;
    else alphaUsed = s->alpha;
  }
  s->diagnostic *= 0.6;
  s->alphaUsed = alphaUsed;
  const double norms = std::sqrt(gg * dd);
  // As |g'd| cannot exceed the product of the norms, this in effect catches a zero gradient or
  // direction, for which the cosine is undefined.
  if (std::fabs(norms) <= 1e-12 * std::fabs(gd)) return 0.0;
  const double cosine = gd / norms;
  s->cosine = cosine;
  if (cosine >= alphaUsed) return gd;

  if (cosine < 0.0 || switched) s->diagnostic += 1.0;
  // A direction pointing uphill has to reach a cosine of at least 0.05, even when the cycle asks
  // for 0.
  const double a = cosine < 0.0 ? std::fmax(alphaUsed, 0.05) : alphaUsed;
  s->adjustFlags |= 2;
  // Adding k t to d gives the squared cosine a * a where (gd + k tg)^2 = F (dd + 2 k td + k^2 tt).
  // A, B and C are the coefficients of that quadratic in k.
  const double F = a * a * gg;
  const double A = tg * tg - F * tt;
  const double B = 2.0 * (gd * tg - F * td);
  const double C = gd * gd - F * dd;
  const double disc = B * B - 4.0 * A * C;
  double result;
  bool done = false;
  if (disc >= 0.0) {
    const double root = std::sqrt(disc);
    const double r1 = (root - B) / (2.0 * A);
    const double r2 = (-B - root) / (2.0 * A);
    // Takes the smaller root when both are positive, so that d changes as little as possible.
    // Which of r1 and r2 is smaller depends on the sign of A.
    const double k = (r2 > r1 && r1 > 0.0) ? r1 : (r2 >= 0.0 ? r2 : r1);
    if (k >= 0.0) {
      for (std::int32_t i = 0; i < n; ++i) d[i] += k * t[i];
      result = gd + k * tg;
      done = true;
    }
  }
  if (!done) {
    if (cosine <= -0.9) {
      for (std::int32_t i = 0; i < n; ++i) d[i] = -d[i];
      result = -gd;
    } else {
      // Adds just enough of g to bring the cosine to a. With |d| = |g| = 1, cosine 0 and a = 0.6,
      // sc is 0.6 * sqrt(1 / 0.64) = 0.75, and d + 0.75 g has length 1.25 and cosine 0.75 / 1.25 =
      // 0.6.
      const double sc = std::sqrt(dd / gg) * (a * std::sqrt((1.0 - cosine * cosine) / (1.0 - a * a)) - cosine);
      for (std::int32_t i = 0; i < n; ++i) d[i] += sc * g[i];
      result = gd + sc * gg;
    }
  }
  s->slope = result;
  return result;
}

// Judges the trial just evaluated and sets the next one in trialStep. Returns 0 to stop and
// another value to go on; the caller tells no other codes apart. The exact mode only brackets a
// minimum for LineMinimize, while the other mode accepts a step by its ratio of actual to
// predicted decrease.
int LineSearchStep(OptimizerState* s, int exact, double ratio) {
  const double lambda = s->trialStep;
  const double value = s->trialValue;
  const bool na = IsNA(value);
  // The best and second best points are kept whatever the mode decides, and a trial without a
  // value never becomes the best.
  if (!na && value < s->bestValue) {
    s->secondStep = s->bestStep, s->secondValue = s->bestValue;
    s->bestStep = lambda, s->bestValue = value;
  }
  double next = lambda;
  int result;
  if (exact) {
    // No value this far out: the step becomes the upper end and the search goes back halfway
    // towards the second best point.
    if (na) {
      s->lowStep = s->secondStep, s->lowValue = s->secondValue;
      s->highStep = lambda, s->highValue = value;
      next = 0.5 * (lambda + s->lowStep);
      result = -1;
    } else if (value > s->lowValue) {
      s->highStep = lambda;
      result = 0;
    } else if (s->highStep != 0.0 && !IsNA(s->highValue)) {
      PrintOutput("This shouldn't happen\n");
      result = 4;
    } else if (s->bestStep > 0.0 && lambda > s->bestStep && value > s->bestValue) {
      s->highStep = lambda;
      result = 0;
    } else {
      if (s->highStep == 0.0) {
        result = 2;
        // The lower end stays one trial behind the best point, so the bracket encloses it. If the
        // function falls at steps 1 and 2 and rises at 4, lowStep is 1 and highStep 4, around the
        // best step 2.
        if (s->bestStep == lambda) s->lowStep = s->prevStep, s->lowValue = s->prevValue;
      } else {
        result = 3;
        if (s->bestStep > lambda && lambda > s->secondStep) s->secondStep = lambda, s->secondValue = value;
      }
      next = s->highStep == 0.0 ? 2.0 * lambda : 0.5 * (lambda + s->highStep);
    }
  } else if (ratio < s->delta) {
    s->highStep = lambda, s->highValue = value;
    next = 0.5 * (lambda + s->lowStep);
    // A ratio near 1 means the function still falls as its slope predicts, so a longer step should
    // gain more: double it, or go halfway to a step known to be too long.
    result = -1;
  } else if (1.0 - s->delta < ratio && ratio < 1.0 + s->delta) {
    s->lowStep = lambda, s->lowValue = value;
    next = s->highStep != 0.0 ? 0.5 * (lambda + s->highStep) : 2.0 * lambda;
    result = 1;
  } else {
    result = 0;
  }
  s->prevStep = lambda, s->prevValue = value;
  s->trialStep = next;
  return result;
}

// The largest change over the coefficients, relative where |x| is at least 1 and absolute below.
// With dx = 0.02, x = 200 gives 0.0001 and x = 0.5 gives 0.02. A NaN is kept once met and fails
// any comparison with cvCrit, so it cannot pass as convergence.
double CoefficientCriterion(const OptimizerState* s) {
  double criterion = 0.0;
  for (std::int32_t i = 0; i < s->nParams; ++i) {
    const double xi = std::fabs(s->x[i]);
    const double c = xi >= 1.0 ? std::fabs(s->dx[i] / s->x[i]) : std::fabs(s->dx[i]);
    if (c > criterion || std::isnan(c)) criterion = c;
  }
  return criterion;
}

// Measures the distance of x from a given point with the same switch at 1, but without using dx.
double CriterionOfMove(const OptimizerState* s, const double* from) {
  double criterion = 0.0;
  for (std::int32_t i = 0; i < s->nParams; ++i) {
    const double change = std::fabs(s->x[i] - from[i]);
    const double xi = std::fabs(s->x[i]);
    criterion = std::fmax(criterion, xi >= 1.0 ? change / xi : change);
  }
  return criterion;
}

// With n = 0 the array is not read and may be null; ConvergenceTest uses this to check the value
// alone.
bool EstimateIsSound(double value, const double* x, std::int32_t n) {
  if (IsNA(value) || !std::isfinite(value)) return false;
  for (std::int32_t i = 0; i < n; ++i)
    if (!std::isfinite(x[i])) return false;
  return true;
}

// Sets status to 0 to go on, 1 for converged or 2 for giving up. A small step under suspicious
// conditions raises troubleCount instead of converging, which makes the next iteration search the
// line exactly. The fourth such iteration in a row gives up, and any other outcome starts the
// count again.
int ConvergenceTest(OptimizerState* s) {
  s->status = 0;
  const double criterion = CoefficientCriterion(s);
  s->criterionValue = criterion;
  // x still holds the last trial: the accepted point is x0 - dx.
  bool sound = EstimateIsSound(s->bestValue, nullptr, 0);
  for (std::int32_t i = 0; sound && i < s->nParams; ++i) sound = std::isfinite(s->x0[i] - s->dx[i]);
  if (criterion <= s->cvCrit && sound) {
    const bool bad = s->diagnostic > 1.0 || s->adjustedGradientNorm > 1.0 || s->shortStep;
    // After three troubled iterations a practically zero gradient norm outweighs the warning
    // signs, so the fourth may still converge.
    const bool exempt = s->troubleCount == 3 && s->adjustedGradientNorm <= 0.000001;
    // Steps that keep finding the function curving down end in vanishing
    // steps of a collapsed inverse Hessian, however small its gradient
    // norm looks: a function without a minimum, never a converged one.
    const bool descending = s->downCurvature >= 2;
    if ((bad && !exempt) || descending) {
      if (++s->troubleCount > 3) s->status = 2;
      return 1;
    }
    // iterationsDone is set only after GradientIteration returns, so a search that starts with it
    // at 0 cannot converge in its first iteration.
    if (s->iterationsDone > 0) s->status = 1;
  }
  s->troubleCount = 0;
  return 0;
}

int CoefficientsConverged(OptimizerState* s) {
  s->criterionValue = CoefficientCriterion(s);
  return s->criterionValue <= s->cvCrit;
}

// Tests the relative change of the value, or the coefficients when criterionOnValue is 0. A change
// from 200 to 199.9 gives 0.0005. A missing value on either side never counts as converged.
int FunctionValueConverged(OptimizerState* s, double oldF, double newF) {
  YieldToApplication();
  if (IsNA(oldF) || IsNA(newF)) return 0;
  if (s->criterionOnValue == 0) return CoefficientsConverged(s);
  const double criterion = oldF == 0.0 ? 0.0 : std::fabs((newF - oldF) / oldF);
  s->criterionValue = criterion;
  return criterion <= s->cvCrit;
}

// One minimizing step from x, where *f must hold the objective's value at x on entry. On return x
// and *f are the accepted point and its value, dx is the step subtracted, and status holds the
// verdict of ConvergenceTest.
void GradientIteration(double* f, ObjectiveFn objective, OptimizerState* s, void* user) {
  YieldToApplication();
  if (s->marquardt) {
    MarquardtIteration(f, objective, s, user);
    return;
  }
  const std::int32_t n = s->nParams;
  for (std::int32_t i = 0; i < n; ++i) s->x0[i] = s->x[i];
  // Saved first because AdjustDirection overwrites the norm.
  const double oldNorm = s->adjustedGradientNorm;
  SymPackedTimesVectorByRows(s->invHessian, s->gradient, s->direction, n);
  const double predicted = AdjustDirection(s, s->gradient);
  // A norm that fell by less than a tenth counts against the search. Starting from 0, with the
  // decay of 0.6 and no other penalty, diagnostic runs 0.7, 1.12, 1.372, 1.523: above the 1.0 that
  // blocks convergence from the second time, and above the 1.5 that starts the cosine cycle at the
  // fourth.
  if (oldNorm > 0.0 && s->adjustedGradientNorm > 0.9 * oldNorm) s->diagnostic += 0.7;

  const int exact = s->exactLine || s->troubleCount > 0;
  const double f0 = *f;
  s->lowStep = s->prevStep = s->highStep = 0.0;
  double lambda = 1.0;
  // Starts near the last accepted step with room to grow: 0.01 gives 0.16, while 0.1 is capped at
  // the full step 1. The floor keeps a last step of 0 from stalling the search.
  if (!exact) lambda = std::fmax(std::fmin(16.0 * s->lastStep, 1.0), 0.000001);
  s->lowValue = s->prevValue = s->secondValue = s->bestValue = f0;
  s->highValue = NAValue;
  s->secondStep = s->bestStep = 0.0;
  s->trialStep = lambda;
  s->subiterationsDone = 0;
  if (predicted != 0.0) {
    for (s->subiterationsDone = 1; s->subiterationsDone <= s->subiterations; ++s->subiterationsDone) {
      const double step = s->trialStep;
      for (std::int32_t i = 0; i < n; ++i) s->x[i] = s->x0[i] - step * s->direction[i];
      const double value = objective(s->x, user);
      ++s->functionCalls;
      s->trialValue = value;
      // The ratio of actual to predicted decrease; a missing value counts as no decrease at all.
      const double ratio = IsNA(value) ? 0.0 : (f0 - value) / (step * predicted);
      if (LineSearchStep(s, exact, ratio) == 0) break;
      if (s->trialStep * predicted < 1e-100) break;
    }
    // A loop that runs out leaves the counter one past the limit, while a break leaves it at the
    // trial that ended the search.
    if (s->subiterationsDone > s->subiterations) s->subiterationsDone = s->subiterations;
  }
  if (exact) {
    LineStepContext context{objective, s->x0, s->x, s->direction, user, n, &s->functionCalls};
    double best = 0.0;
    const double value = LineMinimize(&context, s->lowStep, 0.0001, &best, LineStepValue, s->highStep);
    // Brent reports the smallest value it saw, which is never worse than f0
    // unless every evaluation failed.
    if (!IsNA(value) && value <= f0) {
      s->bestValue = s->trialValue = value;
      s->bestStep = s->trialStep = best;
    } else {
      s->bestValue = s->trialValue = f0;
      s->bestStep = s->trialStep = 0.0;
    }
    // Marks an exact search, for which the count of bracketing trials is not reported.
    s->subiterationsDone = -1;
  }
  const double t = s->bestStep;
  s->distanceScale = s->lastStep = t;
  if (t < 0.25) s->diagnostic += 0.3;
  if (t < 0.0001) s->diagnostic += 0.3;
  // Read by AdjustDirection in the next iteration, whereas shortStep below lasts only for the
  // convergence test of this one.
  s->smallStep = t < 0.01;
  // The direction promised a decrease that no reasonable step gave: the
  // gradient is wrong near here. Forward differences are the usual cause,
  // so later gradients are central ones; and the vanishing step that
  // results meets any criterion without saying anything about it.
  s->shortStep = predicted != 0.0 && t < 0.0001;
  if (s->shortStep && s->derives == 1) s->derives = 2, s->derivativesChanged = 1;
  for (std::int32_t i = 0; i < n; ++i) s->dx[i] = t * s->direction[i];
  ConvergenceTest(s);
  s->shortStep = 0;
  // Needed because x still holds the last point tried, which need not be the best one.
  for (std::int32_t i = 0; i < n; ++i) s->x[i] = s->x0[i] - s->dx[i];
  *f = s->bestValue;
}

// Updates the inverse Hessian from the last step and the change of gradient. It turns gradientPrev
// and xPrev into those differences in place, so the caller must store fresh values before the next
// call.
void UpdateBFGS(OptimizerState* s) {
  const std::int32_t n = s->nParams;
  s->adjustFlags = 0;
  if (s->derivativesChanged) {
    // A central gradient less a forward one measures the forward
    // differences' error, not curvature: no update from that pair.
    s->derivativesChanged = 0;
    return;
  }
  double* y = s->gradientPrev;
  double* sv = s->xPrev;
  for (std::int32_t i = 0; i < n; ++i) {
    y[i] = s->gradient[i] - y[i];
    sv[i] = s->xNew[i] - sv[i];
  }
  double* Hy = s->work2;
  SymPackedTimesVectorByRows(s->invHessian, y, Hy, n);
  double sy = 0.0, yHy = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    sy += sv[i] * y[i];
    yHy += y[i] * Hy[i];
  }
  // A step that changed nothing (s'y = 0) tells nothing of the curvature.
  if (sy < 0.0) ++s->downCurvature;
  else if (sy > 0.0) s->downCurvature = 0;
  // H shows no positive curvature along y, or y is zero; yHy is a divisor below, so H stays as it
  // is.
  if (yHy <= 0.0) return;
  double* u = s->work1;
  for (std::int32_t i = 0; i < n; ++i) u[i] = sv[i];
  if (sy / yHy < s->theta) {
    // Too little curvature along the step: blend towards H y so that the
    // update keeps H positive definite.
    const double ratio = sy / yHy;
    // This weight makes u'y exactly theta * yHy. With theta = 0.2 and ratio = -0.6, th is 0.8 /
    // 1.6 = 0.5, and 0.5 * -0.6 + 0.5 = 0.2.
    const double th = (s->theta - ratio) / (1.0 - ratio);
    for (std::int32_t i = 0; i < n; ++i) u[i] = (1.0 - th) * sv[i] + th * Hy[i];
    sy = s->theta * yHy;
    s->adjustFlags |= 4;
  }
  double* H = s->invHessian;
  if (sy > 0.0) {
    // H += u u'/sy - Hy Hy'/yHy + yHy v v', v = u/sy - Hy/yHy, in one pass
    // over the triangle.
    double* v = s->work3;
    for (std::int32_t i = 0; i < n; ++i) v[i] = u[i] / sy - Hy[i] / yHy;
    for (std::int32_t i = 0; i < n; ++i) {
      const double a = u[i] / sy, b = Hy[i] / yHy, c = yHy * v[i];
      // The restrict promise holds because the triangle and the three work vectors are separate
      // arrays; pointing one into another would break the loop.
      double* __restrict row = H + PackedRow(i);
      const double* __restrict uu = u;
      const double* __restrict hy = Hy;
      const double* __restrict vv = v;
      // Unrolled by four so that pairs go through the vector unit.
      std::int32_t j = 0;
      // Row i has i + 1 elements. For i = 5 this loop handles 0 to 3 and the next one 4 and 5.
      for (; j + 4 <= i + 1; j += 4) {
        row[j] += a * uu[j] - b * hy[j] + c * vv[j];
        row[j + 1] += a * uu[j + 1] - b * hy[j + 1] + c * vv[j + 1];
        row[j + 2] += a * uu[j + 2] - b * hy[j + 2] + c * vv[j + 2];
        row[j + 3] += a * uu[j + 3] - b * hy[j + 3] + c * vv[j + 3];
      }
      for (; j <= i; ++j) row[j] += a * uu[j] - b * hy[j] + c * vv[j];
    }
  } else {
    // Not reached with finite values and a positive theta, since the blend above then makes sy
    // positive.
    SymPackedAddScaledOuter(H, Hy, -1.0 / yHy, n);
  }
}

void UpdateBFGSMember(OptimizerState* state, void*) { UpdateBFGS(state); }

// Keeps H but still clears the flags, because AdjustDirection only adds bits to them.
void SkipHessianUpdate(OptimizerState* state, void*) { state->adjustFlags = 0; }

// The step is ten times base in units of sqrt(hii), but at least base times |x|. With derives = 1
// and hii = 4 it is 0.00002, and x = 100 raises it to 0.0001. A diagonal that is not positive has
// no usable root and falls back to base.
void SetDerivativeSteps(OptimizerState* s, const double* x, int fixed) {
  const double base = s->derives == 1 ? 0.000001 : (s->derives == 2 ? 9.999999999999999e-6 : 0.0001);
  for (std::int32_t i = 0; i < s->nParams; ++i) {
    const double hii = s->invHessian[PackedRow(i) + i];
    const double h = (fixed || hii <= 0.0) ? base : 10.0 * base * std::sqrt(hii);
    s->steps[i] = std::fmax(h, base * std::fabs(x[i]));
  }
}

// Each round takes the gradient, brings H up to date and makes one step. The return value is 1
// however the loop ends; the outcome is in status.
int RunVariableMetric(OptimizerState* s, void* user) {
  const std::int32_t n = s->nParams;
  double f = s->objective(s->x, user);
  ++s->functionCalls;
  for (s->iteration = 1; s->iteration <= s->iterations; ++s->iteration) {
    for (std::int32_t i = 0; i < n; ++i) s->x0[i] = s->x[i];
    s->gradientFn(s, user);
    // The first iteration has no earlier point to difference against, so H is initialized rather
    // than updated.
    if (s->iteration == 1) s->hessianInitFn(s, user);
    else s->hessianUpdateFn(s, user);
    for (std::int32_t i = 0; i < n; ++i) {
      // Stored after the update, which needs the previous values and overwrites them.
      s->xPrev[i] = s->x[i];
      s->gradientPrev[i] = s->gradient[i];
    }
    const double oldF = f;
    GradientIteration(&f, s->objective, s, user);
    for (std::int32_t i = 0; i < n; ++i) s->xNew[i] = s->x[i];
    s->iterationsDone = s->iteration;
    if (s->trace) PrintIterationTrace(s, oldF, f);
    if (s->status == 0) continue;
    // A BFGS search ends at the optimum to the digits printed.
    if (!SearchGoesOn(s, s->objective, user)) break;
    // The search continues from whatever x now holds, and GradientIteration relies on f being the
    // value there.
    f = s->objective(s->x, user);
    ++s->functionCalls;
  }
  return 1;
}

namespace {

// Sums the outer products of the per-entry gradient rows over the range
// into invHessian.
void SumScoreRows(OptimizerState* s) {
  const std::int32_t n = s->nParams;
  double* H = s->invHessian;
  // Cleared before the range check, so an empty range leaves a zero matrix rather than the
  // previous H.
  for (std::ptrdiff_t k = 0; k < PackedSize(n); ++k) H[k] = 0.0;
  const EntryRange& r = s->range;
  if (r.first == kEmptyRangeMarker) return;
  for (std::int32_t e = r.first; e <= r.last; ++e) {
    // Entries masked out, and those whose row cannot be fetched, add nothing to the sum.
    if (r.mask && r.Flag(e) == 0) continue;
    if (!FetchObsRow(*s->rowSource, e, s->work1)) continue;
    SymPackedAddOuter(H, s->work1, n);
  }
}

}  // namespace

// Rebuilds H from the current rows alone, as the inverse of their summed outer products; nothing
// carries over from the previous iteration.
void BuildBHHHFromRows(OptimizerState* s, void*) {
  SumScoreRows(s);
  SymPackedFactor(s->invHessian, s->nParams, kPackedInverse, nullptr, nullptr);
}

