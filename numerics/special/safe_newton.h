#pragma once
// Newton-Raphson safeguarded by bisection, and the geometric bracketing
// that every inverse distribution function uses to start it.

// Stores f(x) and f'(x); params is a small parameter record of the caller.
using RootCallback = void (*)(double x, double* value, double* derivative, const void* params);

// x in the bracket [x1, x2] (either order) with f(x) = target, for f
// monotone on the bracket. Ends after 300 steps with the current value.
double SafeNewtonSolve(RootCallback f, const void* params, double x1, double x2, double target);

// Brackets the target of a decreasing (increasing) f starting from x0 > 0:
// x is multiplied by 1.1 or by 1/1.1 until f crosses the target; the
// bracket is the last two points, lower end first.
void BracketDecreasing(RootCallback f, const void* params, double x0, double target, double* lo,
                       double* hi);
void BracketIncreasing(RootCallback f, const void* params, double x0, double target, double* lo,
                       double* hi);
