#pragma once
// The generalised error distribution with unit variance and shape c: the
// density falls off as exp(-|x|^(2/c) / (2 lambda^(2/c))); c = 1 is the
// standard normal, c = 2 the Laplace.

// The density at the point of the last GedCdf call.
extern double GedDensityOut;
double GedCdf(double x, double c);
double InvGedCdf(double p, double c);
struct GedParams {
  double c;
};
// Root-finder callback for the quantile: the upper tail P(X > x) for
// x >= 0 and its derivative, minus the density.
void GedTailCallback(double x, double* value, double* derivative, const void* params);
