#pragma once
// Distribution of Q = e'Ae for symmetric A and independent standard normal
// e, by Imhof's inversion of the characteristic function: Q is a sum of
// chi-square(1) variables weighted by the eigenvalues lambda of A, and
// P(Q <= x) = 1/2 - (1/pi) int_0^inf sin(theta(u)) / (u rho(u)) du.
// Accurate to about 1e-4; results are not clipped to [0, 1].
#include <cstdint>

// P(Q <= x) for A packed as its lower triangle by rows (not changed).
double QFormCdf(const double* A, std::int32_t n, double x);

// P(Q <= x) from the eigenvalues. When no eigenvalue exceeds 1e-4 in
// magnitude Q is taken as 0: the result is 1 for x >= 0 and 0 below. An
// NA eigenvalue or x gives NA. With one such eigenvalue the chi-square(1)
// distribution is used in closed form.
double QFormCdfFromEigenvalues(const double* lambda, std::int32_t n, double x);

// sin(theta(u)) / (u rho(u)); at u = 0 its limit (sum lambda - x) / 2.
double ImhofIntegrand(const double* lambda, std::int32_t n, double u, double x);

// Truncation point of the integral for a truncation error of about 1e-4.
double ImhofUpperLimit(const double* lambda, std::int32_t n);

// P(Q <= x) from the integral over [0, U] by Simpson's rule with interval
// doubling, until two successive doublings change it by less than 1e-4.
double ImhofIntegral(const double* lambda, std::int32_t n, double x, double U);
