/*
 * Computes remainders and cycle positions of 32-bit integers, with a zero n answered before any
 * division.
 */
#include "language/builtins/integer_functions.h"

#include "language/expressions/scalar_rules.h"

namespace builtin {

std::int32_t Modulo(std::int32_t i, std::int32_t n) {
  if (n == 0) return 0;
  // In 64 bits, INT32_MIN % -1 cannot overflow; it gives 0.
  return static_cast<std::int32_t>(static_cast<std::int64_t>(i) % n);
}

std::int32_t ClockPosition(std::int32_t t, std::int32_t n) {
  if (n == 0) return 0;
  // With n = 12, t = 13 gives 1 and t = 0 gives 12.
  if (t > 0) return scalar::Add(Modulo(t - 1, n), 1);
  return scalar::Sub(n, Modulo(scalar::Negate(t), n));
}

std::int32_t CycleNumber(std::int32_t t, std::int32_t n) {
  if (n == 0) return 0;
  bool byZero = false;
  if (t > 0) return scalar::Add(scalar::Divide(t - 1, n, byZero), 1);
  return scalar::Negate(scalar::Divide(t, n, byZero));
}

}  // namespace builtin
