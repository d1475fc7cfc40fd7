/*
 * Narrows a bracket around the lowest point found, trying a parabola through three points and
 * falling back on a golden-section step. x is the best point so far, w and v are earlier points
 * that shape the parabola, and e remembers the step before last. LineStepValue fits a function of
 * many variables to this search by moving along one direction.
 */
#include "estimation/least_squares/line_minimize.h"

#include <cmath>

#include "core/text/format.h"
#include "estimation/optimization/diagnostic_trace.h"

namespace {
constexpr double kGolden = 0.3819660112501051;
// The bracket shrinks by at least the tolerance in every iteration; the cap
// only guards against a function whose values are all NaN-like garbage.
constexpr int kIterationCap = 100000;
}  // namespace

double LineMinimize(void* context, double lower, double tolerance, double* bestPoint, LineFunction fn,
                    double upper) {
  double lo = lower < upper ? lower : upper;
  double hi = lower < upper ? upper : lower;
  const double flo = fn(lo, context);
  const double fhi = fn(hi, context);
  double x, fx, w, fw;
  if (flo < fhi) {
    x = lo, fx = flo, w = hi, fw = fhi;
  } else {
    x = hi, fx = fhi, w = lo, fw = flo;
  }
  double v = w, fv = fw;
  double e = 0.0, step = 0.0;
  double tol = tolerance;
  for (int iteration = 0; iteration < kIterationCap; ++iteration) {
    if (DiagnosticTrace) PrintOutput("Linmin bracket between %lf at %le and %lf at %le\n", fx, x, fw, w);
    const double m = 0.5 * (lo + hi);
    double tol2 = 2.0 * tol;
    // Holds when the farther end of the bracket is within 2 * tol of x: with tol 0.01 and the
    // bracket [0, 0.03], x must lie within 0.005 of the middle.
    if (tol2 - 0.5 * (hi - lo) >= std::fabs(x - m)) {
      // A minimum at the very start of the bracket is pinned down further,
      // since the caller's step there is 0 and a coarse answer stalls it.
      if (lo == 0.0 && x == 0.0 && tol > 1e-10) {
        tol /= 10.0;
        tol2 = 2.0 * tol;
      } else {
        break;
      }
    }
    bool golden = true;
    if (std::fabs(e) > tol) {
      const double F = (fx - fw) * (x - v);
      const double G = (fx - fv) * (x - w);
      double q = 2.0 * (F - G);
      double p = (x - v) * F - (x - w) * G;
      if (q > 0.0) p = -p; else q = -q;
      const double olde = e;
      e = step;
      // The parabola's step must be under half the step before last and land inside the bracket;
      // when q is 0 the first test fails, so p / q is not reached.
      if (std::fabs(p) < std::fabs(0.5 * q * olde) && p > q * (lo - x) && p < q * (hi - x)) {
        step = p / q;
        const double u = x + step;
        if (u - lo < tol2 || hi - u < tol2) step = x < m ? tol : -tol;
        golden = false;
      }
    }
    if (golden) {
      e = x < m ? hi - x : lo - x;
      step = kGolden * e;
    }
    if (std::fabs(step) < tol) step = step > 0.0 ? tol : -tol;
    const double u = x + step;
    const double fu = fn(u, context);
    if (fu <= fx) {
      // The old best point becomes the end of the bracket on the side away from u.
      if (u >= x) lo = x; else hi = x;
      v = w, fv = fw;
      w = x, fw = fx;
      x = u, fx = fu;
    } else {
      if (u >= x) hi = u; else lo = u;
      if (fu <= fw) {
        v = w, fv = fw;
        w = u, fw = fu;
      } else if (fu <= fv || v == w) {
        v = u, fv = fu;
      }
    }
  }
  *bestPoint = x;
  return fx;
}

double LineStepValue(double a, void* context) {
  auto* c = static_cast<LineStepContext*>(context);
  // trial is left at the last step tried, which need not be the best one.
  for (std::int32_t i = 0; i < c->n; ++i) c->trial[i] = c->x0[i] - a * c->direction[i];
  if (c->counter) ++*c->counter;
  return c->objective(c->trial, c->data);
}
