#include "language/expressions/entry_block_kernels.h"

#include <bit>
#include <cstdint>

#include "core/text/na_value.h"
#include "language/builtins/builtin_calls.h"
#include "language/expressions/opcode_table.h"
#include "language/expressions/opcodes.h"
#include "language/expressions/scalar_rules.h"
#include "language/expressions/value_cell.h"
#include "language/values/type_key.h"

namespace blockkernel {
namespace {

constexpr std::uint64_t kExponent = 0x7FF0000000000000ULL;

// Every NA pattern has all exponent bits set; a value without them is
// an ordinary number for every rule.
inline bool MaybeNA(double x) { return (std::bit_cast<std::uint64_t>(x) & kExponent) == kExponent; }

// The rule applied entry by entry, for any mix of single values and arrays.
template <class Rule>
void ByRule(Rule rule, const Lane& a, const Lane& b, Lane& d, int n) {
  if (a.scalar && b.scalar) {
    d.SetScalar(rule(a.value, b.value), false);
    return;
  }
  const double* x = a.data;
  const double* y = b.data;
  double* r = d.buffer;
  if (a.scalar) {
    const double v = a.value;
    for (int i = 0; i < n; ++i) r[i] = rule(v, y[i]);
  } else if (b.scalar) {
    const double v = b.value;
    for (int i = 0; i < n; ++i) r[i] = rule(x[i], v);
  } else {
    for (int i = 0; i < n; ++i) r[i] = rule(x[i], y[i]);
  }
  d.UseBuffer();
  d.typeless = false;
}

// Whether an operand of + - * / may be NA (or a divisor 0) somewhere in
// the block: where none is, the plain operation is the rule's value. The
// exponent field plus one overflows into the sign bit exactly when it is
// all ones, which keeps the scan to integer operations that vectorise.
constexpr std::uint64_t kExponentCarry = 0x0010000000000000ULL;
constexpr std::uint64_t kSign = 0x8000000000000000ULL;

// kSign set when x has the exponent all ones.
inline std::uint64_t SpecialBit(double x) { return (std::bit_cast<std::uint64_t>(x) & kExponent) + kExponentCarry; }

// The plain operation into r with the scan for special operands (and zero
// divisors) in the same pass; false when one was seen, and r is then no
// result.
template <bool divides, class Plain>
bool PlainWhileScanning(Plain plain, const Lane& a, const Lane& b, double* __restrict r, int n) {
  std::uint64_t special = 0;
  bool zero = false;
  if (a.scalar) {
    const double v = a.value;
    const double* __restrict y = b.data;
    if (MaybeNA(v)) return false;
    for (int i = 0; i < n; ++i) {
      special |= SpecialBit(y[i]);
      if constexpr (divides) zero |= y[i] == 0.0;
      r[i] = plain(v, y[i]);
    }
  } else if (b.scalar) {
    const double v = b.value;
    const double* __restrict x = a.data;
    if (MaybeNA(v) || (divides && v == 0.0)) return false;
    for (int i = 0; i < n; ++i) {
      special |= SpecialBit(x[i]);
      r[i] = plain(x[i], v);
    }
  } else {
    const double* __restrict x = a.data;
    const double* __restrict y = b.data;
    for (int i = 0; i < n; ++i) {
      special |= SpecialBit(x[i]) | SpecialBit(y[i]);
      if constexpr (divides) zero |= y[i] == 0.0;
      r[i] = plain(x[i], y[i]);
    }
  }
  return (special & kSign) == 0 && !zero;
}

template <bool divides, class Plain, class Rule>
void Arithmetic(Plain plain, Rule rule, const Lane& a, const Lane& b, Lane& d, int n) {
  if (a.scalar && b.scalar) {
    d.SetScalar(rule(a.value, b.value), false);
    return;
  }
  // An operand held in d's own buffer is still needed when the rule must
  // be applied after all: the plain values go elsewhere first.
  const bool inPlace = (!a.scalar && a.data == d.buffer) || (!b.scalar && b.data == d.buffer);
  double aside[kBlockEntries];
  double* const r = inPlace ? aside : d.buffer;
  if (!PlainWhileScanning<divides>(plain, a, b, r, n)) {
    ByRule(rule, a, b, d, n);
    return;
  }
  if (inPlace) std::memcpy(d.buffer, aside, sizeof(double) * static_cast<std::size_t>(n));
  d.UseBuffer();
  d.typeless = false;
}

}  // namespace

// Every elementwise operator of the opcode table has a case.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
#pragma GCC diagnostic error "-Wswitch-enum"
void Binary(int opcode, const Lane& a, const Lane& b, Lane& d, int n) {
  using namespace scalar;
  switch (static_cast<opcode_table::Opcode>(opcode)) {
    case op::kAddReal:
      Arithmetic<false>([](double x, double y) { return x + y; }, [](double x, double y) { return Add(x, y); }, a, b, d, n);
      return;
    case op::kSubReal:
      Arithmetic<false>([](double x, double y) { return x - y; }, [](double x, double y) { return Sub(x, y); }, a, b, d, n);
      return;
    case op::kMulReal:
      Arithmetic<false>([](double x, double y) { return x * y; }, [](double x, double y) { return Mul(x, y); }, a, b, d, n);
      return;
    case op::kDivReal:
      Arithmetic<true>([](double x, double y) { return x / y; }, [](double x, double y) { return Divide(x, y); }, a, b, d, n);
      return;
    case op::kPowReal: ByRule([](double x, double y) { return Power(x, y); }, a, b, d, n); return;
    case op::kEqReal: ByRule([](double x, double y) { return Equal(x, y); }, a, b, d, n); return;
    case op::kNeReal: ByRule([](double x, double y) { return NotEqual(x, y); }, a, b, d, n); return;
    case op::kGeReal: ByRule([](double x, double y) { return GreaterEqual(x, y); }, a, b, d, n); return;
    case op::kGtReal: ByRule([](double x, double y) { return Greater(x, y); }, a, b, d, n); return;
    case op::kLeReal: ByRule([](double x, double y) { return LessEqual(x, y); }, a, b, d, n); return;
    case op::kLtReal: ByRule([](double x, double y) { return Less(x, y); }, a, b, d, n); return;
    case op::kAndReal: ByRule([](double x, double y) { return And(x, y); }, a, b, d, n); return;
    case op::kOrReal: ByRule([](double x, double y) { return Or(x, y); }, a, b, d, n); return;
    case op::kXorReal: ByRule([](double x, double y) { return Xor(x, y); }, a, b, d, n); return;
    ZOLT_NOT_BINARY_IN_ENTRY_BLOCK
    default: ProgramBug(__FILE__, __LINE__);
  }
}
#pragma GCC diagnostic pop

void Negate(Lane& d, int n) {
  if (d.scalar) {
    d.value = scalar::Negate(d.value);
    return;
  }
  const double* x = d.data;
  for (int i = 0; i < n; ++i) d.buffer[i] = scalar::Negate(x[i]);
  d.UseBuffer();
}

void Not(Lane& d, int n) {
  if (d.scalar) {
    d.SetScalar(scalar::Not(d.value), false);
    return;
  }
  const double* x = d.data;
  for (int i = 0; i < n; ++i) d.buffer[i] = scalar::Not(x[i]);
  d.UseBuffer();
  d.typeless = false;
}

void Unary(int code, Lane& d, int n) {
  ValueCell cell{};
  const auto apply = [&](double x) {
    cell.typeId = typeid_::kReal;
    cell.value.real = x;
    builtin::CallArithmetic(code, &cell);
    return cell.value.real;
  };
  if (d.scalar) {
    d.value = apply(d.value);
    return;
  }
  const double* x = d.data;
  for (int i = 0; i < n; ++i) d.buffer[i] = apply(x[i]);
  d.UseBuffer();
}

}  // namespace blockkernel
