#pragma once
// The process's one uniform generator: L'Ecuyer's combined multiple
// recursive generator MRG32k3a in its floating-point form. The stream for
// a given seed is a contract, down to the last bit of every value.
#include <cstdint>

struct RngState {
  double s10, s11, s12;  // first component, oldest to newest, modulus m1
  double s20, s21, s22;  // second component, modulus m2
};

// The generator's state (zero until the first RngSeed).
extern RngState rngState;
// Log kernel density of the most recent draw call (what %RANLOGKERNEL reports).
extern double DrawLogKernel;

// Re-seeds the generator; 0 takes the calendar time in seconds.
void RngSeed(std::int32_t seed);

namespace rng_detail {

inline constexpr double kM1 = 4294967087.0;
inline constexpr double kM2 = 4294944443.0;
inline constexpr double kInv1 = 2.328306549837829e-10;
inline constexpr double kInv2 = 2.3283188252407387e-10;
inline constexpr double kNorm = 2.328306549295728e-10;
inline constexpr double kTop = 0.9999999997671695;

// p mod m by the stored reciprocal, truncating toward zero.
inline double Reduce(double p, double inv, double m) {
  const std::int32_t k = static_cast<std::int32_t>(p * inv);
  return p - k * m;
}

}  // namespace rng_detail

// One generator step on a copy of the state held by a draw loop.
inline double RngStep(RngState& s) {
  using namespace rng_detail;
  // The corrections are selects rather than branches: their outcome is
  // random, and mispredicted branches would dominate the step.
  double p1 = Reduce(1403580.0 * s.s11 - 810728.0 * s.s10, kInv1, kM1);
  p1 += p1 < 0 ? kM1 : 0.0;
  s.s10 = s.s11;
  s.s11 = s.s12;
  s.s12 = p1;
  double p2 = Reduce(527612.0 * s.s22 - 1370589.0 * s.s20, kInv2, kM2);
  p2 += p2 < 0 ? kM2 : 0.0;
  s.s20 = s.s21;
  s.s21 = s.s22;
  s.s22 = p2;
  // u + 0 is u itself here (u > 0 when p1 > p2), so the select changes no bit.
  return (p1 - p2) * kNorm + (p1 <= p2 ? kTop : 0.0);
}

// The next uniform on (0, 1), the step inlined where it is drawn.
inline double RngUniform() { return RngStep(rngState); }
