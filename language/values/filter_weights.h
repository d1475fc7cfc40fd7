#pragma once
// Lag polynomials used as filters: the lags with their weights.
#include <cstdint>
#include <vector>

class EQUATION;

struct FilterWeights {
  std::vector<std::int32_t> lags;
  std::vector<double> weights;
  std::int32_t lowestLag = 0;
  std::int32_t highestLag = 0;
};

// (1-L)^d (1-L^s)^D: (d+1)(D+1) terms, lag i + j s with weight
// (-1)^i binom(d,i) (-1)^j binom(D,j), i outer, j inner.
FilterWeights BuildDifferencePolynomial(std::int32_t d, std::int32_t seasonalD, std::int32_t span);
// From an equation (803/804 when undefined; 802 when its terms lie on more
// than one series besides the intercept): each term's coefficient at its
// lag, or 1 - sum a_j L^j when that series is the dependent. Without an
// equation, from two supplementary cards: the lags, then the weights
// (weight 1 at lag 0 first when every lag is at least 1).
FilterWeights BuildFilterWeights(const EQUATION* equation);
