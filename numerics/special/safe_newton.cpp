#include "numerics/special/safe_newton.h"

#include <cmath>

namespace {

constexpr int kMaxSteps = 300;
// Steps below this fraction of the bracket end the search: small enough
// that a final bisection step leaves no error that shows in a quantile.
constexpr double kRelativeTolerance = 1e-15;
constexpr double kRoundingSteps = 4.5e-16;
constexpr double kGrow = 1.1;
constexpr double kShrink = 0.9090909090909091;
// Far more steps than any representable quantile needs (1.1^8000 and its
// inverse leave the range of doubles): the cap only guards against a
// function that never crosses the target.
constexpr int kMaxExpansions = 8000;

// Expands geometrically from x0; `increasing` tells the direction of f.
void Bracket(RootCallback f, const void* params, double x0, double target, bool increasing,
             double* lo, double* hi) {
  double value, derivative;
  f(x0, &value, &derivative, params);
  // Below the target an increasing f needs a larger x, a decreasing one a
  // smaller x.
  const bool grow = (value < target) == increasing;
  double previous = x0;
  double x = x0;
  for (int i = 0; i < kMaxExpansions; ++i) {
    previous = x;
    x = grow ? x * kGrow : x * kShrink;
    f(x, &value, &derivative, params);
    if (!std::isfinite(value) || !std::isfinite(x) || x == 0) break;
    const bool crossed = grow == increasing ? value >= target : value <= target;
    if (crossed) break;
  }
  *lo = grow ? previous : x;
  *hi = grow ? x : previous;
}

}  // namespace

void BracketDecreasing(RootCallback f, const void* params, double x0, double target, double* lo,
                       double* hi) {
  Bracket(f, params, x0, target, false, lo, hi);
}

void BracketIncreasing(RootCallback f, const void* params, double x0, double target, double* lo,
                       double* hi) {
  Bracket(f, params, x0, target, true, lo, hi);
}

double SafeNewtonSolve(RootCallback f, const void* params, double x1, double x2, double target) {
  const double tol = std::fabs(x2 - x1) * kRelativeTolerance;
  double f1, d;
  f(x1, &f1, &d, params);
  double xl = target > f1 ? x1 : x2;
  double xh = target > f1 ? x2 : x1;
  double r = (x1 + x2) / 2;
  double fr, dr;
  f(r, &fr, &dr, params);
  for (int step = 0; step < kMaxSteps; ++step) {
    // Narrow the bracket by the latest point first: a bisection from a
    // stale bracket would land on r again and end the search there.
    if (target > fr) {
      xl = r;
    } else {
      xh = r;
    }
    const double h = fr - target;
    if (h == 0) return r;
    const double before = r;
    double dx;
    if (((r - xh) * dr - h) * ((r - xl) * dr - h) >= 0) {
      dx = (xh - xl) / 2;
      r = xl + dx;
    } else {
      dx = h / dr;
      r = r - dx;
    }
    // Also stop once the step is down to rounding of r itself, where
    // Newton can only alternate between neighbouring doubles.
    if (r == before || std::fabs(dx) < tol || std::fabs(dx) <= kRoundingSteps * std::fabs(r)) return r;
    f(r, &fr, &dr, params);
  }
  return r;
}
