#pragma once
// The gamma function and its relatives. Pure functions of doubles: missing
// or out-of-domain arguments give the missing value, never an error.

// log |Gamma(x)|; missing for 0 and the negative integers.
double LogGamma(double x);
// Gamma(x), with its sign on the negative axis.
double GammaFunction(double x);
// Gamma(x + 1), rounded to the nearest integer when x is an integer.
double Factorial(double x);
// binom(n, k) for real n and k; missing when n - k is a negative integer.
double BinomialCoefficient(double n, double k);
// log binom(n, k); missing also where the coefficient is negative.
double LogBinomial(double n, double k);
// log B(a, b) = log Gamma(a) + log Gamma(b) - log Gamma(a + b).
double LogBeta(double a, double b);
// psi(x) and psi'(x) for x > 0.
double Digamma(double x);
double Trigamma(double x);
