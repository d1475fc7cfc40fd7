/*
 * Holds the generator state and log kernel that the draw routines share, and fills the state from
 * one integer seed.
 */
#include "numerics/random/rng.h"

#include <ctime>

RngState rngState = {0, 0, 0, 0, 0, 0};
double DrawLogKernel = 0;

void RngSeed(std::int32_t seed) {
  using namespace rng_detail;
  // Seed 0 takes the clock instead, so such runs do not repeat.
  if (seed == 0) seed = static_cast<std::int32_t>(static_cast<std::uint32_t>(std::time(nullptr)));
  const double x = seed;
  // Negative seeds give negative remainders here; the state keeps their
  // residues, which is all the recursion uses.
  const double s10 = Reduce(x * 810728.0, kInv1, kM1);
  // Each value is derived from the one before it, so the order within each triple matters.
  const double s11 = Reduce(s10 * 1403580.0, kInv1, kM1);
  const double s12 = Reduce(s11 * 810728.0, kInv1, kM1);
  const double s20 = Reduce(x * 1370589.0, kInv2, kM2);
  const double s21 = Reduce(s20 * 527612.0, kInv2, kM2);
  const double s22 = Reduce(s21 * 1370589.0, kInv2, kM2);
  auto residue = [](double v, double m) { return static_cast<std::int64_t>(v < 0 ? v + m : v); };
  rngState = {residue(s10, kM1), residue(s11, kM1), residue(s12, kM1),
              residue(s20, kM2), residue(s21, kM2), residue(s22, kM2)};
}
