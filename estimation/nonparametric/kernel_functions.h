#pragma once
// The smoothing kernels shared by the density and kernel-regression code,
// by code: 1 EPA, 2 TRI, 3 GAU, 4 LOG, 5 FLA, 6 PAR. Values carry no
// normalising constant; the callers divide by the kernel's integral.
#include <cmath>

namespace kernel {
inline constexpr int kEpanechnikov = 1;
inline constexpr int kTriangular = 2;
inline constexpr int kGaussian = 3;
inline constexpr int kLogistic = 4;
inline constexpr int kFlat = 5;
inline constexpr int kParzen = 6;
}  // namespace kernel

// K(u) for the code; 0 for an unknown code.
inline double KernelWeight(int code, double u) {
  const double a = std::fabs(u);
  switch (code) {
    case kernel::kEpanechnikov:
      return a < 1.0 ? 1.0 - u * u : 0.0;
    case kernel::kTriangular:
      return a < 1.0 ? 1.0 - a : 0.0;
    case kernel::kGaussian:
      return std::exp(-0.5 * u * u);
    case kernel::kLogistic: {
      // e^u / (1 + e^u)^2 written with e^-|u|: no overflow for large |u|.
      const double e = std::exp(-a);
      return e / ((1.0 + e) * (1.0 + e));
    }
    case kernel::kFlat:
      return a < 1.0 ? 0.5 : 0.0;
    case kernel::kParzen:
      if (a < 0.5) return 4.0 / 3.0 - 8.0 * u * u * (1.0 - a);
      if (a < 1.0) return (8.0 / 3.0) * (1.0 - a) * (1.0 - a) * (1.0 - a);
      return 0.0;
    default:
      return 0.0;
  }
}
