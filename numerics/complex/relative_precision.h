#pragma once
// The relative zero test of the eigen, root and complex routines. The
// precision is that of double arithmetic (2^-52), the value the library's
// process-wide precision takes at start-up.
#include <cmath>

inline constexpr double kMachinePrecision = 2.220446049250313e-16;

// 1 when |x| is within the rounding of |reference|.
inline bool NegligibleAgainst(double x, double reference) {
  return std::fabs(reference) * kMachinePrecision >= std::fabs(x);
}
