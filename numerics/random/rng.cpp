#include "numerics/random/rng.h"

#include <ctime>

RngState rngState = {0, 0, 0, 0, 0, 0};
double DrawLogKernel = 0;

void RngSeed(std::int32_t seed) {
  using namespace rng_detail;
  if (seed == 0) seed = static_cast<std::int32_t>(static_cast<std::uint32_t>(std::time(nullptr)));
  const double x = seed;
  // Negative seeds leave negative state values; the recursion copes.
  rngState.s10 = Reduce(x * 810728.0, kInv1, kM1);
  rngState.s11 = Reduce(rngState.s10 * 1403580.0, kInv1, kM1);
  rngState.s12 = Reduce(rngState.s11 * 810728.0, kInv1, kM1);
  rngState.s20 = Reduce(x * 1370589.0, kInv2, kM2);
  rngState.s21 = Reduce(rngState.s20 * 527612.0, kInv2, kM2);
  rngState.s22 = Reduce(rngState.s21 * 1370589.0, kInv2, kM2);
}
