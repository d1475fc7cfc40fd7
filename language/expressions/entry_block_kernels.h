#pragma once
// The array operations of block evaluation: each applies the scalar rule
// of the language's REAL operators to a block of entries, so every value
// (NA bit patterns included) is the one the entry-by-entry evaluator makes.
#include <bit>
#include <cstdint>
#include <cstring>

namespace blockkernel {

inline constexpr int kBlockEntries = 256;

// Whether an operand of + - * / may be NA (or a divisor 0) somewhere in
// the block: where none is, the plain operation is the rule's value. The
// exponent field plus one overflows into the sign bit exactly when it is
// all ones, which keeps the scan to integer operations that vectorise.
inline constexpr std::uint64_t kExponentCarry = 0x0010000000000000ULL;
inline constexpr std::uint64_t kSign = 0x8000000000000000ULL;

// kSign set when x has the exponent all ones.
inline std::uint64_t SpecialBit(double x) {
  return (std::bit_cast<std::uint64_t>(x) & 0x7FF0000000000000ULL) + kExponentCarry;
}

// The values of one stack cell over a block of entries: one value for
// them all, or an array (a buffer of its own, or a series' storage).
struct Lane {
  const double* data = nullptr;
  bool scalar = true;
  // Some entry holds a fetch with no value (type 0, value NA).
  bool typeless = false;
  double value = 0;
  alignas(64) double buffer[kBlockEntries];

  void SetScalar(double v, bool noType) {
    scalar = true;
    value = v;
    typeless = noType;
  }
  void UseBuffer() {
    scalar = false;
    data = buffer;
  }
  double At(int i) const { return scalar ? value : data[i]; }
  void CopyFrom(const Lane& other, int n) {
    scalar = other.scalar;
    value = other.value;
    typeless = other.typeless;
    if (!scalar) {
      std::memcpy(buffer, other.data, sizeof(double) * static_cast<unsigned>(n));
      data = buffer;
    }
  }
};

// The value of a REAL operator (its opcode) on two values.
double ScalarRule(int opcode, double a, double b);
// A REAL operator (its opcode) on a and b into d; d may be a.
void Binary(int opcode, const Lane& a, const Lane& b, Lane& d, int n);
// Unary minus and .NOT. in place.
void Negate(Lane& d, int n);
void Not(Lane& d, int n);
// A one-argument REAL built-in function (its code) in place.
void Unary(int code, Lane& d, int n);

}  // namespace blockkernel
