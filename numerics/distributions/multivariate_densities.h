#pragma once
// Multivariate normal, t and GED log densities over a covariance matrix
// packed as the lower triangle by rows. For n > 1 the functions overwrite
// the matrix they are given; callers pass a scratch copy.

// log det S and u' S^-1 u; 1 on success, 0 when S is singular, not
// positive definite or missing.
int SymPackedLogDetQuadForm(double* s, const double* u, int n, double* quad, double* logdet);
// log N(u; 0, S).
double MVNormalLogDensity(double* s, const double* u, int n);
// Multivariate t with nu degrees of freedom: S is the covariance, or the
// scale matrix itself when nu is given negated.
double MVTLogDensity(double* s, const double* u, double nu, int n);
// Multivariate generalised error distribution with shape c and covariance S.
double MVGedLogDensity(double* s, const double* u, double c, int n);
// log N(u; 0, diag(v)).
double MVNormalLogDensityDiag(const double* v, const double* u, int n);
// Sample log likelihood of nobs normal vectors with cross-product moment
// matrix sigmahat at covariance sigma.
double MVNormalLogDensityAtSigma(double* sigma, const double* sigmahat, double nobs, int n);
// The same at sigma = sigmahat (the concentrated log likelihood).
double MVNormalLogDensityConcentrated(double* sigmahat, double nobs, int n);
