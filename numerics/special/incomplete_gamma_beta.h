#pragma once
// Regularized incomplete gamma and beta functions.

// P(a, x), the lower regularized incomplete gamma function.
double IncompleteGamma(double a, double x);
// P(a, x) by its power series (best for x < a + 1); 0 for x <= 0.
double IncompleteGammaSeries(double a, double x);
// Q(a, x) = 1 - P(a, x) by its continued fraction (best for x >= a + 1).
double IncompleteGammaFraction(double a, double x);
// Q(a, x), choosing the method by x against a + 1.
double IncompleteGammaUpper(double a, double x);

// I_x(a, b), the regularized incomplete beta function.
double IncompleteBeta(double a, double b, double x);
// The same with y = 1 - x given by the caller, who can often form it
// without the rounding of 1 - x (for x near 1 that rounding loses digits).
double IncompleteBetaPair(double a, double b, double x, double y);
// The continued fraction for I_x(a, b) (valid for x < (a + 1)/(a + b + 2)).
double IncompleteBetaFraction(double a, double b, double x);
