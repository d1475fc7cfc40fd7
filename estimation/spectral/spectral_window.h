#pragma once
// Smoothing of frequency-domain ordinates by a symmetric window of weights
// over circular neighbours, with the window's equivalent degrees of
// freedom.
#include <cstdint>
#include <vector>

#include "numerics/complex/complex.h"

namespace windowshape {
inline constexpr int kFlat = 1;
inline constexpr int kTent = 2;
inline constexpr int kQuadratic = 3;
inline constexpr int kTriangular = 4;
}  // namespace windowshape

// Weights for distances 0..half from the centre: flat 1; tent and
// triangular 1 - d/(half + 1); quadratic 1 - (d/(half + 1))^2.
std::vector<double> WindowWeights(int shape, std::int32_t half);

// (sum of the weights)^2 / sum of their squares over -half..half, from the
// weights for distances 0..half.
double EquivalentDegreesOfFreedom(const std::vector<double>& weights);

// y_k = sum_j w_|j| x_(k+j mod n) / sum_j w_|j| over the j whose ordinate
// takes part (include[k + j mod n] nonzero); the unscaled sum where those
// weights add to 0. x and y hold n values and must not overlap.
void SmoothCircular(const Complex* x, Complex* y, std::int32_t n, const std::vector<double>& weights,
                    const std::vector<unsigned char>& include);
