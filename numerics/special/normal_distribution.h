#pragma once
// The standard normal distribution: density, CDF with its tail, Mills
// ratio and quantile.

// Phi(x) and the smaller tail P(Z > |x|), each without cancellation.
// The caller tests x for the missing value first.
void NormalCdfPair(double x, double* cdf, double* tail);
// The same two values for |x| > 5, and ratio = phi(x) / P(Z > |x|).
void NormalTailSeries(double x, double* cdf, double* tail, double* ratio);
double NormalCdf(double x);
// log Phi(x); finite for every finite x (through the Mills ratio below
// -5, through the upper tail above 0).
double LogNormalCdf(double x);
double NormalDensity(double x);
// lambda = phi(x)/Phi(x) and its derivative -(lambda + x) lambda; each
// output is written only when its pointer is not null.
void MillsRatio(double x, double* lambda, double* derivative);
// Rough quantile (error below 5e-4), used to start the exact inverses.
double InvNormalStart(double p);
// Phi^-1(p) for 0 < p < 1.
double InvNormalCdf(double p);
