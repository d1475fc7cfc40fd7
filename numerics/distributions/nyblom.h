#pragma once
#include <cstdint>
// Approximate P(L > x) for the Nyblom stability statistic with P
// components (a sum of P independent integrals of squared Brownian
// bridges), by the saddlepoint approximation of Lugannani and Rice.
double NyblomTailProb(std::int32_t p, double x);
