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

std::uint64_t SpecialBits(const double* x, int n, bool divisor) {
  std::uint64_t acc = 0;
  for (int i = 0; i < n; ++i) {
    const auto u = std::bit_cast<std::uint64_t>(x[i]);
    acc |= (u & kExponent) + kExponentCarry;
  }
  if (divisor) {
    std::uint64_t zero = 0;
    for (int i = 0; i < n; ++i) zero |= static_cast<std::uint64_t>(x[i] == 0.0);
    if (zero) acc |= kSign;
  }
  return acc & kSign;
}

bool AnySpecial(const Lane& a, const Lane& b, bool divides, int n) {
  if (a.scalar ? MaybeNA(a.value) : SpecialBits(a.data, n, false) != 0) return true;
  if (b.scalar) return MaybeNA(b.value) || (divides && b.value == 0);
  return SpecialBits(b.data, n, divides) != 0;
}

template <class Plain, class Rule>
void Arithmetic(Plain plain, Rule rule, bool divides, const Lane& a, const Lane& b, Lane& d, int n) {
  if (AnySpecial(a, b, divides, n)) ByRule(rule, a, b, d, n);
  else ByRule(plain, a, b, d, n);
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
      Arithmetic([](double x, double y) { return x + y; }, [](double x, double y) { return Add(x, y); }, false, a, b, d, n);
      return;
    case op::kSubReal:
      Arithmetic([](double x, double y) { return x - y; }, [](double x, double y) { return Sub(x, y); }, false, a, b, d, n);
      return;
    case op::kMulReal:
      Arithmetic([](double x, double y) { return x * y; }, [](double x, double y) { return Mul(x, y); }, false, a, b, d, n);
      return;
    case op::kDivReal:
      Arithmetic([](double x, double y) { return x / y; }, [](double x, double y) { return Divide(x, y); }, true, a, b, d, n);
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
