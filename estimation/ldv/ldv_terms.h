#pragma once
// Likelihood terms of the normal and logistic distributions that stay
// finite and exact far in the tails, where the plain formulas give log(0)
// or round to 0 and 1.

// log Phi(x); finite for every finite x (through the Mills ratio below
// -5, through the upper tail above 0).
double LogNormalCdf(double x);
// 1 / (1 + exp(-q)) without overflow.
double LogisticCdf(double q);
