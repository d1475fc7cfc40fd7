#pragma once
// Log densities of the gamma, inverse gamma, beta, scaled inverse
// chi-square and Dirichlet distributions.

// Gamma with shape and scale b.
double LogGammaDensity(double x, double shape, double b);
// Inverse gamma: 1/x is gamma with shape and scale b.
double LogInvGammaDensity(double x, double shape, double b);
double LogBetaDensity(double x, double a, double b);
// Scaled inverse chi-square with df degrees of freedom and scale.
double LogInvChiSquaredDensity(double x, double df, double scale);
// Dirichlet(alpha) at x (whose n elements must sum to 1).
double LogDirichletDensity(const double* alpha, const double* x, int n);
