#pragma once
// log E[k(W)] for W = chi-square(nu)/nu, the mixing variable of the
// (non-central) t: T = (Z + delta)/sqrt(W). All terms of the integral are
// positive, so tails keep their relative accuracy where a difference of
// CDFs near 1 would not.
using LogKernel = double (*)(double w, const void* context);

double LogChiSquareMixture(double nu, LogKernel logK, const void* context);
