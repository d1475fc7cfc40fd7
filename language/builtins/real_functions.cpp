// Integer, real and elementary mathematical functions.
#include "language/builtins/real_functions.h"

#include <cmath>
#include <ctime>

#include "core/messages/errors.h"
#include "core/precision/relative_precision.h"
#include "core/text/na_value.h"
#include "language/builtins/builtin_calls.h"
#include "language/builtins/builtin_table.h"
#include "language/builtins/cell_values.h"
#include "language/builtins/integer_functions.h"
#include "language/expressions/scalar_rules.h"

namespace builtin {

// Evaluates elementary REAL and INTEGER functions on the argument cells and writes the result over
// the first one. CallArithmetic offers the code first to Unary, when the first cell is REAL or
// untyped, then to Binary, and finally to its own switch for integer and mixed functions. Missing
// values are handled along the way: they pass through the one-argument functions and make the
// two-argument ones NA. RoundTo works on the absolute value and restores the sign, so halves go
// away from zero: -2.5 to 0 decimals is -3.
double RoundTo(double x, std::int32_t d) {
  if (IsNA(x)) return x;
  // A negative d rounds to tens and beyond: d = -2 makes f 0.01, so 1234 becomes 12 / 0.01 = 1200.
  const double f = std::pow(10.0, d);
  // The small excess over one half catches products that land just under it: 1.005 * 100 is
  // slightly below 100.5 in binary, yet still rounds to 1.01.
  const double r = std::floor(std::fabs(x) * f + 0.50000000001) / f;
  return x < 0 ? -r : r;
}

// The power transform (x^l - 1) / l, with its limit log(x) at l = 0, where the formula would
// divide by zero. For x = 4 and l = 0.5 it gives (2 - 1) / 0.5 = 2.
double BoxCox(double x, double l) {
  if (IsNA(x) || IsNA(l)) return NAValue;
  if (l == 0) return x > 0 ? std::log(x) : NAValue;
  return (std::pow(x, l) - 1) / l;
}

namespace {

constexpr double kInchesPerCentimetre = 0.39370078740157477;
constexpr double kVersion = 9.2;
// %OVCHECK turns values beyond this magnitude into NA; the bound itself is kept.
constexpr double kOverflowBound = 1e50;

// The one-argument REAL functions; a missing argument is kept.
bool Unary(int code, double x, double& r) {
  // Returns false for a code that is not its own. It computes without testing for a missing x; the
  // caller then discards the result and keeps the NA.
  switch (code) {
    case BuiltinCode("SIN", 2): r = std::sin(x); return true;
    case BuiltinCode("COS", 2): r = std::cos(x); return true;
    case BuiltinCode("TAN", 2): r = std::tan(x); return true;
    case BuiltinCode("EXP"): r = std::exp(x); return true;
    case BuiltinCode("%ATAN"): r = std::atan(x); return true;
    case BuiltinCode("%COSH"): r = std::cosh(x); return true;
    case BuiltinCode("%SINH"): r = std::sinh(x); return true;
    case BuiltinCode("%TANH"): r = std::tanh(x); return true;
    // Arguments outside the domain give NA rather than an infinity or NaN, here and in SQRT, %ACOS
    // and %ASIN.
    case BuiltinCode("LOG"): r = x > 0 ? std::log(x) : NAValue; return true;
    case BuiltinCode("SQRT"): r = x >= 0 ? std::sqrt(x) : NAValue; return true;
    case BuiltinCode("ABS"): r = std::fabs(x); return true;
    case BuiltinCode("%ACOS"): r = std::fabs(x) <= 1 ? std::acos(x) : NAValue; return true;
    case BuiltinCode("%ASIN"): r = std::fabs(x) <= 1 ? std::asin(x) : NAValue; return true;
    case BuiltinCode("%COT"): r = scalar::Divide(1.0, std::tan(x)); return true;
    case BuiltinCode("%SEC"): r = scalar::Divide(1.0, std::cos(x)); return true;
    case BuiltinCode("%CSC"): r = scalar::Divide(1.0, std::sin(x)); return true;
    case BuiltinCode("%SIGN"): r = x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0; return true;
    case BuiltinCode("%PLUS", 2): r = std::fmax(x, 0.0); return true;
    case BuiltinCode("%MINUS", 2): r = std::fmin(x, 0.0); return true;
    // Measured from the floor, so it is not negative: -1.25 gives -1.25 + 2 = 0.75.
    case BuiltinCode("%FRAC"): r = x - std::floor(x); return true;
    case BuiltinCode("%NOPREC"): r = std::fabs(x) <= RelativePrecision ? 1.0 : 0.0; return true;
    case BuiltinCode("%OVCHECK"): r = x > kOverflowBound || x < -kOverflowBound ? NAValue : x; return true;
    case BuiltinCode("%CM"): r = x * kInchesPerCentimetre; return true;
    default: return false;
  }
}

// The two-argument REAL functions; NA when either argument is missing.
bool Binary(int code, const ValueCell* cells, double& r) {
  // Loads both operands and tells whether both are present.
  const auto operands = [&](double& a, double& b) {
    a = cells[0].value.real;
    b = cells[1].value.real;
    return !IsNA(a) && !IsNA(b);
  };
  double a = 0, b = 0;
  // The code is matched before the cells are read, because for other functions they may hold
  // integers or there may be no second argument.
  switch (code) {
    case BuiltinCode("%TSIGN"):
    case BuiltinCode("%MAX"):
    case BuiltinCode("%MIN"):
    case BuiltinCode("%BOXCOX"):
      if (!operands(a, b)) {
        r = NAValue;
        return true;
      }
      break;
    default: return false;
  }
  switch (code) {
    // The size of a with the sign of b: (-3, 2) gives 3 and (3, -2) gives -3. A zero b gives 0,
    // not |a|.
    case BuiltinCode("%TSIGN"): r = b > 0 ? std::fabs(a) : b < 0 ? -std::fabs(a) : 0.0; return true;
    case BuiltinCode("%MAX"): r = std::fmax(a, b); return true;
    case BuiltinCode("%MIN"): r = std::fmin(a, b); return true;
    // Only %BOXCOX is left, as the first switch has turned away all other codes.
    default: r = BoxCox(a, b); return true;
  }
}

}  // namespace

bool CallArithmetic(int code, ValueCell* a) {
  ValueCell& r = a[0];
  double value = 0;
  // An entry outside a series reads as a REAL without type whose value is NA.
  if ((a[0].typeId == typeid_::kReal || a[0].typeId == 0) && Unary(code, a[0].value.real, value)) {
    // For a missing argument the cell is left exactly as it was, including the zero type of an
    // entry outside a series.
    if (!IsNA(a[0].value.real)) SetReal(r, value);
    return true;
  }
  if (Binary(code, a, value)) {
    SetReal(r, value);
    return true;
  }
  const std::int32_t i = a[0].value.integer;
  switch (code) {
    case BuiltinCode("FLOAT"): SetReal(r, i); return true;
    // An integer cannot hold NA, so a missing argument becomes 0.
    case BuiltinCode("FIX"): SetInteger(r, IsNA(a[0].value.real) ? 0 : scalar::TruncateToInteger(a[0].value.real)); return true;
    case BuiltinCode("%IMAX"): SetInteger(r, i > a[1].value.integer ? i : a[1].value.integer); return true;
    case BuiltinCode("%IMIN"): SetInteger(r, i < a[1].value.integer ? i : a[1].value.integer); return true;
    // Negation goes through the scalar rules because the lowest 32-bit integer has no positive
    // counterpart.
    case BuiltinCode("%IABS"): SetInteger(r, i < 0 ? scalar::Negate(i) : i); return true;
    case BuiltinCode("%MOD"): SetInteger(r, Modulo(i, a[1].value.integer)); return true;
    case BuiltinCode("%IDIV"): SetInteger(r, scalar::DivideWithWarning(i, a[1].value.integer)); return true;
    case BuiltinCode("%CLOCK"): SetInteger(r, ClockPosition(i, a[1].value.integer)); return true;
    case BuiltinCode("%BLOCK"): SetInteger(r, CycleNumber(i, a[1].value.integer)); return true;
    case BuiltinCode("%ROUND"): SetReal(r, RoundTo(a[0].value.real, a[1].value.integer)); return true;
    case BuiltinCode("%VALID", 2): SetReal(r, IsNA(a[0].value.real) ? 0.0 : 1.0); return true;
    case BuiltinCode("%ZOLTVERSION"): SetReal(r, kVersion); return true;
    // This is calendar time in whole seconds, not processor time, reduced from 64 bits to an
    // INTEGER.
    case BuiltinCode("%CPUTIME"): SetInteger(r, scalar::Wrap(static_cast<std::int64_t>(std::time(nullptr)))); return true;
    default: return false;
  }
}

}  // namespace builtin
