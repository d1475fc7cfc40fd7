#pragma once
// Poisson and negative binomial probabilities.
#include <cstdint>

// P(K <= k) for K ~ Poisson(mean).
double PoissonCdf(std::int32_t k, double mean);
// log P(K = k) and P(K = k).
double LogPoissonProb(std::int32_t k, double mean);
double PoissonProb(std::int32_t k, double mean);
// binom(x + r - 1, x) p^r (1 - p)^x (x need not be an integer) and its log.
double NegBinomialProb(double x, double r, double p);
double LogNegBinomialDensity(double x, double r, double p);
