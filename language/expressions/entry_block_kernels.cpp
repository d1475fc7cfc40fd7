/*
 * Applies one REAL operator, or one arithmetic builtin, to a block of n entries held in lanes,
 * where a lane is either a single value or an array. Binary turns the run-time opcode into a
 * compile-time constant through WithOperator, then sends + - * / to Arithmetic and the other
 * operators to ByRule. Arithmetic tries the bare machine operation first and falls back to the
 * full rule for the whole block when an operand needs it. ScalarRule draws on the same rules, so
 * single values and arrays agree. Results go to the destination's own buffer, and the destination
 * may also be an operand.
 */
#include "language/expressions/entry_block_kernels.h"

#include <bit>
#include <cstdint>
#include <type_traits>

#include "core/text/na_value.h"
#include "language/builtins/builtin_calls.h"
#include "language/expressions/opcode_table.h"
#include "language/expressions/opcodes.h"
#include "language/expressions/scalar_rules.h"
#include "language/expressions/value_cell.h"
#include "language/values/type_key.h"

namespace blockkernel {
namespace {

// The exponent field of a double. Infinities fill it as well as NaNs, so an infinite operand also
// passes the MaybeNA test and merely takes the slower rule.
constexpr std::uint64_t kExponent = 0x7FF0000000000000ULL;

// Every NA pattern has all exponent bits set; a value without them is
// an ordinary number for every rule.
inline bool MaybeNA(double x) { return (std::bit_cast<std::uint64_t>(x) & kExponent) == kExponent; }

// The rule applied entry by entry, for any mix of single values and arrays.
template <class Rule>
void ByRule(Rule rule, const Lane& a, const Lane& b, Lane& d, int n) {
  // Two single values give a single value: the rule runs once and the buffer is not written.
  if (a.scalar && b.scalar) {
    d.SetScalar(rule(a.value, b.value), false);
    return;
  }
  // The array pointers are taken before d changes, since d may be the same lane as a or b. Writing
  // r over x or y is harmless here because entry i is read before it is stored and no other entry
  // is looked at.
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

// The plain operation into r with the scan for special operands (and zero
// divisors) in the same pass; false when one was seen, and r is then no
// result.
template <bool divides, class Plain>
bool PlainWhileScanning(Plain plain, const Lane& a, const Lane& b, double* __restrict r, int n) {
  // Gathers the marks of the whole block by OR, so the loops have no early exit. Only the sign bit
  // of the result counts, tested once at the end.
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
    // A single divisor is judged once, before anything is written; -0.0 also compares equal to 0.0
    // and is refused.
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
  // One bad entry rejects the block. Dividing {6, 8} by {2, 0} stores 3 first, but the second
  // divisor sets zero, so the caller must discard r, the 3 included.
  return (special & kSign) == 0 && !zero;
}

// Plain operation first, rule second. Both must give the same value wherever the scan finds
// nothing special, or results would depend on what else is in the block.
template <bool divides, class Plain, class Rule>
void Arithmetic(Plain plain, Rule rule, const Lane& a, const Lane& b, Lane& d, int n) {
  if (a.scalar && b.scalar) {
    d.SetScalar(rule(a.value, b.value), false);
    return;
  }
  // An operand held in d's own buffer is still needed when the rule must
  // be applied after all: the plain values go elsewhere first.
  const bool inPlace = (!a.scalar && a.data == d.buffer) || (!b.scalar && b.data == d.buffer);
  // Holds one block, so n must not exceed kBlockEntries. It also keeps the __restrict promise of
  // PlainWhileScanning, whose output may not overlap its inputs.
  double aside[kBlockEntries];
  double* const r = inPlace ? aside : d.buffer;
  // After a refusal a and b are still intact, as the attempt wrote either to aside or to a buffer
  // that neither operand uses.
  if (!PlainWhileScanning<divides>(plain, a, b, r, n)) {
    ByRule(rule, a, b, d, n);
    return;
  }
  if (inPlace) std::memcpy(d.buffer, aside, sizeof(double) * static_cast<std::size_t>(n));
  d.UseBuffer();
  d.typeless = false;
}

// Each REAL operator's rule, and the plain operation that gives the same
// value where no operand is special (arithmetic only).
template <int Opcode>
double RuleOf(double x, double y) {
  using namespace scalar;
  if constexpr (Opcode == op::kAddReal) return Add(x, y);
  else if constexpr (Opcode == op::kSubReal) return Sub(x, y);
  else if constexpr (Opcode == op::kMulReal) return Mul(x, y);
  else if constexpr (Opcode == op::kDivReal) return Divide(x, y);
  else if constexpr (Opcode == op::kPowReal) return Power(x, y);
  else if constexpr (Opcode == op::kEqReal) return Equal(x, y);
  else if constexpr (Opcode == op::kNeReal) return NotEqual(x, y);
  else if constexpr (Opcode == op::kGeReal) return GreaterEqual(x, y);
  else if constexpr (Opcode == op::kGtReal) return Greater(x, y);
  else if constexpr (Opcode == op::kLeReal) return LessEqual(x, y);
  else if constexpr (Opcode == op::kLtReal) return Less(x, y);
  else if constexpr (Opcode == op::kAndReal) return And(x, y);
  else if constexpr (Opcode == op::kOrReal) return Or(x, y);
  else {
    // An operator WithOperator takes and no branch above names stops the build.
    static_assert(Opcode == op::kXorReal, "a REAL operator without its rule");
    return Xor(x, y);
  }
}

// Selects the operators that Binary sends through Arithmetic. An operator added here also needs a
// branch in PlainOf, whose static_assert otherwise stops the build.
template <int Opcode>
constexpr bool kPlainArithmetic =
    Opcode == op::kAddReal || Opcode == op::kSubReal || Opcode == op::kMulReal || Opcode == op::kDivReal;

template <int Opcode>
double PlainOf(double x, double y) {
  if constexpr (Opcode == op::kAddReal) return x + y;
  else if constexpr (Opcode == op::kSubReal) return x - y;
  else if constexpr (Opcode == op::kMulReal) return x * y;
  else {
    static_assert(Opcode == op::kDivReal, "plain arithmetic is + - * / only");
    return x / y;
  }
}

// Calls f with the operator as a compile-time constant. Every elementwise
// operator of the opcode table has a case.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
#pragma GCC diagnostic error "-Wswitch-enum"
template <class F>
decltype(auto) WithOperator(int opcode, F&& f) {
  // The cast to the enumeration lets the two diagnostics above check the cases. -Wswitch-enum
  // reports a missing enumerator even though there is a default, so a new opcode must be placed
  // here or in the macro.
  switch (static_cast<opcode_table::Opcode>(opcode)) {
    // The opcode travels as a type, so f can use it as a template argument. f must return the same
    // type for each operator, because the return type is deduced from all these returns.
    case op::kAddReal: return f(std::integral_constant<int, op::kAddReal>{});
    case op::kSubReal: return f(std::integral_constant<int, op::kSubReal>{});
    case op::kMulReal: return f(std::integral_constant<int, op::kMulReal>{});
    case op::kDivReal: return f(std::integral_constant<int, op::kDivReal>{});
    case op::kPowReal: return f(std::integral_constant<int, op::kPowReal>{});
    case op::kEqReal: return f(std::integral_constant<int, op::kEqReal>{});
    case op::kNeReal: return f(std::integral_constant<int, op::kNeReal>{});
    case op::kGeReal: return f(std::integral_constant<int, op::kGeReal>{});
    case op::kGtReal: return f(std::integral_constant<int, op::kGtReal>{});
    case op::kLeReal: return f(std::integral_constant<int, op::kLeReal>{});
    case op::kLtReal: return f(std::integral_constant<int, op::kLtReal>{});
    case op::kAndReal: return f(std::integral_constant<int, op::kAndReal>{});
    case op::kOrReal: return f(std::integral_constant<int, op::kOrReal>{});
    case op::kXorReal: return f(std::integral_constant<int, op::kXorReal>{});
    ZOLT_NOT_BINARY_IN_ENTRY_BLOCK
    default: ProgramBug(__FILE__, __LINE__);
  }
}
#pragma GCC diagnostic pop

}  // namespace

double ScalarRule(int opcode, double a, double b) {
  return WithOperator(opcode, [&](auto code) { return RuleOf<code()>(a, b); });
}

// The switch on the opcode happens once per block, not per entry; the loops are compiled
// separately for each operator.
void Binary(int opcode, const Lane& a, const Lane& b, Lane& d, int n) {
  WithOperator(opcode, [&](auto code) {
    constexpr int c = code();
    const auto rule = [](double x, double y) { return RuleOf<c>(x, y); };
    if constexpr (kPlainArithmetic<c>)
      Arithmetic<c == op::kDivReal>([](double x, double y) { return PlainOf<c>(x, y); }, rule, a, b, d, n);
    else
      ByRule(rule, a, b, d, n);
  });
}

void Negate(Lane& d, int n) {
  if (d.scalar) {
    d.value = scalar::Negate(d.value);
    return;
  }
  // Reads through data but writes to buffer, so an array the lane only points at keeps its values.
  // Unlike Not, this leaves typeless as it was.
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

// Runs the builtin entry by entry through one reused cell. The type and value are set again before
// each call because the builtin works on the cell in place and leaves its result there.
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
