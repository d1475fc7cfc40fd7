#pragma once
// Arithmetic, comparison and logic of the language's scalar values.
// INTEGER wraps as 32-bit two's complement (computed in unsigned or wider
// arithmetic, so overflow is never undefined); REAL carries the missing
// value NA through every operation by the rules below.
#include <cmath>
#include <cstdint>

#include "core/messages/errors.h"
#include "core/text/na_value.h"

namespace scalar {

inline std::int32_t Wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }
inline std::int32_t Add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t Sub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline std::int32_t Mul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
inline std::int32_t Negate(std::int32_t a) { return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(a)); }
// Quotient truncated toward zero; INT_MIN / -1 wraps to INT_MIN. A zero
// divisor gives 0 and sets byZero (the caller warns).
inline std::int32_t Divide(std::int32_t a, std::int32_t b, bool& byZero) {
  byZero = b == 0;
  if (byZero) return 0;
  return Wrap(static_cast<std::int64_t>(a) / b);
}

// The quotient of the language's INTEGER division: by 0 it is 0, with
// warning 1511.
inline std::int32_t DivideWithWarning(std::int32_t a, std::int32_t b) {
  bool byZero = false;
  const std::int32_t q = Divide(a, b, byZero);
  if (byZero) ReportWarning(1511);
  return q;
}

// A double made an INTEGER: truncated toward zero, wrapped into 32 bits;
// values without an integer part in range (NA, infinities, beyond 2^63)
// give 0.
inline std::int32_t TruncateToInteger(double x) {
  if (!(std::fabs(x) < 9.2e18)) return 0;
  return Wrap(static_cast<std::int64_t>(x));
}
// The INTEGER power: the real power moved 1e-12 away from zero, so that
// rounding just below a whole number does not lose a unit, then truncated.
inline double RealPower(std::int32_t a, std::int32_t b) {
  return std::pow(static_cast<double>(a), static_cast<double>(b));
}
inline std::int32_t IntegerPower(std::int32_t a, std::int32_t b) {
  const double p = RealPower(a, b);
  return TruncateToInteger(p >= 0 ? p + 1e-12 : p - 1e-12);
}

inline double Add(double a, double b) { return IsNA(a) || IsNA(b) ? NAValue : a + b; }
inline double Sub(double a, double b) { return IsNA(a) || IsNA(b) ? NAValue : a - b; }
inline double Mul(double a, double b) { return IsNA(a) || IsNA(b) ? NAValue : a * b; }
inline double Divide(double a, double b) { return IsNA(a) || IsNA(b) || b == 0 ? NAValue : a / b; }
inline double Power(double a, double b) { return IsNA(a) ? NAValue : std::pow(a, b); }
inline double Negate(double a) { return IsNA(a) ? a : -a; }

inline double Truth(bool t) { return t ? 1.0 : 0.0; }

// REAL comparisons: == and <> treat two NAs as equal; >= and <= hold for
// two NAs; one NA side (and two for > and <) leaves the answer NA.
inline double Equal(double a, double b) {
  const bool na = IsNA(a), nb = IsNA(b);
  if (na || nb) return Truth(na && nb);
  return Truth(a == b);
}
inline double NotEqual(double a, double b) {
  const bool na = IsNA(a), nb = IsNA(b);
  if (na || nb) return Truth(!(na && nb));
  return Truth(a != b);
}
inline double GreaterEqual(double a, double b) {
  const bool na = IsNA(a), nb = IsNA(b);
  if (na || nb) return na && nb ? 1.0 : NAValue;
  return Truth(a >= b);
}
inline double LessEqual(double a, double b) {
  const bool na = IsNA(a), nb = IsNA(b);
  if (na || nb) return na && nb ? 1.0 : NAValue;
  return Truth(a <= b);
}
inline double Greater(double a, double b) { return IsNA(a) || IsNA(b) ? NAValue : Truth(a > b); }
inline double Less(double a, double b) { return IsNA(a) || IsNA(b) ? NAValue : Truth(a < b); }

// REAL logic: a known 0 decides .AND. even against NA; every other NA
// operand leaves the answer NA.
inline double And(double a, double b) {
  const bool na = IsNA(a), nb = IsNA(b);
  if (na && nb) return NAValue;
  if (na) return b == 0 ? 0.0 : NAValue;
  if (nb) return a == 0 ? 0.0 : NAValue;
  return Truth(a != 0 && b != 0);
}
inline double Or(double a, double b) { return IsNA(a) || IsNA(b) ? NAValue : Truth(a != 0 || b != 0); }
inline double Xor(double a, double b) {
  return IsNA(a) || IsNA(b) ? NAValue : Truth((a != 0) != (b != 0));
}
inline double Not(double a) { return IsNA(a) ? NAValue : Truth(a == 0); }

}  // namespace scalar
