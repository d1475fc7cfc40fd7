#pragma once
// Tapering of the two ends of a stretch of data before its transform, and
// the factors that correct spectral estimates for it.
#include <cstdint>
#include <vector>

namespace tapershape {
inline constexpr int kTrapezoid = 1;
inline constexpr int kCosine = 2;
}  // namespace tapershape

// The weights p_0..p_(t-1) of the first t entries (the last t take them in
// reverse): trapezoid (j + 1)/t, cosine bell (1 - cos(pi (j + 1)/t))/2.
std::vector<double> TaperWeights(int shape, std::int32_t t);

struct TaperFactors {
  double kappa;  // variance inflation of the tapered estimate
  double scale;  // sum of the squared weights over all u entries
};
// For t tapered entries at each end of u, with the weights above.
TaperFactors TaperCorrection(int shape, std::int32_t t, std::int32_t u, const std::vector<double>& weights);
