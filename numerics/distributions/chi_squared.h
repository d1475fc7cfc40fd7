#pragma once
// Central and non-central chi-square distributions.
#include <cstdint>

// P(chi-square(df) > x).
double ChiSquaredTail(double x, double df);
double ChiSquaredDensity(double x, double df);
// x with ChiSquaredTail(x, df) = p; missing for p = 0 (the quantile is infinite).
double InvChiSquaredTail(double p, double df);
// The Wilson-Hilferty approximation of that x (a starting value).
double WilsonHilfertyStart(double p, double df);
struct ChiSquaredTailParams {
  double df;
  double k0;  // log of the density's constant: -(df/2) log 2 - log Gamma(df/2)
};
void ChiSquaredTailCallback(double x, double* value, double* derivative, const void* params);

// The density computed by the last NonCentralChiSquaredCdf call.
extern double NonCentralChiSquaredDensityOut;
// P(X <= x) for the chi-square with df degrees of freedom and non-centrality lambda.
double NonCentralChiSquaredCdf(std::int32_t df, double x, double lambda);
double NonCentralChiSquaredDensity(std::int32_t df, double x, double lambda);
double InvNonCentralChiSquared(std::int32_t df, double p, double lambda);
struct NonCentralChiSquaredParams {
  std::int32_t df;
  double lambda;
};
void NonCentralChiSquaredCallback(double x, double* value, double* derivative, const void* params);
