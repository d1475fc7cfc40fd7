#pragma once
// The process's one uniform generator: L'Ecuyer's combined multiple
// recursive generator MRG32k3a in its floating-point form. The stream for
// a given seed is a contract, down to the last bit of every value.
#include <bit>
#include <cstdint>

struct RngState {
  std::int64_t s10, s11, s12;  // first component, oldest to newest, in 0..m1-1
  std::int64_t s20, s21, s22;  // second component, in 0..m2-1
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

// p mod m by the stored reciprocal, truncating toward zero (seeding).
inline double Reduce(double p, double inv, double m) {
  const std::int32_t k = static_cast<std::int32_t>(p * inv);
  return p - k * m;
}

// p mod (2^32 - c) for 0 <= p < 2^55, by folding the high word down twice:
// 2^32 = c (mod m). Exact integer steps, so every residue is the one the
// floating-point form of the generator gives, at half its latency.
template <std::uint64_t c>
inline std::int64_t FoldMod(std::uint64_t p) {
  constexpr std::uint64_t m = (std::uint64_t{1} << 32) - c;
  constexpr std::uint64_t low = 0xFFFFFFFFULL;
  p = (p >> 32) * c + (p & low);
  p = (p >> 32) * c + (p & low);
  return static_cast<std::int64_t>(p >= m ? p - m : p);
}

// p mod (2^32 - c) where one fold leaves less than twice the modulus. The
// first component's p = 1403580 s11 + 810728 (m1 - s10) is below 2^53.08,
// so the fold leaves less than 2^32 + 2^28.8: a step shorter than two
// folds, the residue the same.
template <std::uint64_t c>
inline std::int64_t FoldOnceMod(std::uint64_t p) {
  constexpr std::uint64_t m = (std::uint64_t{1} << 32) - c;
  p = (p >> 32) * c + (p & 0xFFFFFFFFULL);
  return static_cast<std::int64_t>(p >= m ? p - m : p);
}

}  // namespace rng_detail

// One generator step on a copy of the state held by a draw loop.
inline double RngStep(RngState& s) {
  using namespace rng_detail;
  constexpr std::int64_t m1 = 4294967087, m2 = 4294944443;
  // a*x - b*y = a*x + b*(m - y) (mod m), kept non-negative for the fold.
  const std::int64_t p1 = FoldOnceMod<209>(static_cast<std::uint64_t>(1403580 * s.s11 + 810728 * (m1 - s.s10)));
  s.s10 = s.s11;
  s.s11 = s.s12;
  s.s12 = p1;
  const std::int64_t p2 = FoldMod<22853>(static_cast<std::uint64_t>(527612 * s.s22 + 1370589 * (m2 - s.s20)));
  s.s20 = s.s21;
  s.s21 = s.s22;
  s.s22 = p2;
  // u + 0 is u itself here (u > 0 when p1 > p2), so the select changes no
  // bit. It is a mask, not a branch: its outcome is a coin toss.
  const std::uint64_t wrap = -static_cast<std::uint64_t>(p1 <= p2);
  const double top = std::bit_cast<double>(std::bit_cast<std::uint64_t>(kTop) & wrap);
  return static_cast<double>(p1 - p2) * kNorm + top;
}

// The next uniform on (0, 1), the step inlined where it is drawn.
inline double RngUniform() { return RngStep(rngState); }
