/*
 * Draws integers from a range, with or without repeats, and picks an index by weight. Uniforms are
 * scaled to a range and truncated, or walked along the cumulative weights.
 */
#include <cstdint>
#include <utility>

#include "core/memory/ememory.h"
#include "numerics/random/draws.h"
#include "numerics/random/rng.h"
#include "numerics/random/uniform_block.h"

int DrawIntegers(std::int32_t* out, int count, std::int32_t lo, std::int32_t hi, int withReplacement) {
  // Computed in 64 bits, since the full 32-bit range has 2^32 values.
  const std::int64_t n = static_cast<std::int64_t>(hi) - lo + 1;
  if (count <= 0) return 0;
  if (n < 1 || (withReplacement != 1 && count > n)) return 1;
  if (withReplacement == 1) {
    const double width = static_cast<double>(n);
    TakeUniforms(count, [&](int i, double u) {
      out[i] = static_cast<std::int32_t>(lo + static_cast<std::int64_t>(u * width));
    });
    return 0;
  }
  // Partial Fisher-Yates shuffle of lo..hi.
  std::int32_t* work = count == n ? out
                                  : static_cast<std::int32_t*>(MemAllocTemp(static_cast<std::size_t>(n),
                                                                            sizeof(std::int32_t)));
  for (std::int64_t k = 0; k < n; ++k) work[k] = static_cast<std::int32_t>(lo + k);
  TakeUniforms(count, [&](int i, double u) {
    // Picks from the positions not yet fixed, i..n-1: with n = 5, i = 2, u = 0.5, j is 3.
    const std::int64_t j = i + static_cast<std::int64_t>(u * static_cast<double>(n - i));
    std::swap(work[i], work[j]);
  });
  if (work != out) {
    for (int i = 0; i < count; ++i) out[i] = work[i];
  }
  return 0;
}

int DrawDiscreteIndex(const double* p, int n) {
  double total = 0;
  for (int i = 0; i < n; ++i) total += p[i];
  double t = total * RngUniform();
  // Weights 1, 2, 1 and a uniform of 0.5 give t = 2, then 1, then -1, so 2 is returned. Index n
  // takes whatever remains, including rounding.
  for (int i = 1; i <= n - 1; ++i) {
    t -= p[i - 1];
    if (t < 0) return i;
  }
  return n;
}
