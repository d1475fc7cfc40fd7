// Functions of COMPLEX values.
#include <cmath>

#include "core/text/na_value.h"
#include "language/builtins/builtin_calls.h"
#include "language/builtins/builtin_table.h"
#include "language/builtins/cell_values.h"
#include "language/values/series_table.h"

namespace builtin {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// The point on the unit circle at angle x, in radians; a missing angle gives a value missing in
// both parts.
Complex Unit(double x) {
  if (IsNA(x)) return {NAValue, NAValue};
  return {std::cos(x), std::sin(x)};
}

}  // namespace

bool CallComplex(int code, ValueCell* a) {
  // A copy of both parts, taken before a case overwrites a[0]. It has meaning just for the
  // functions whose first argument is COMPLEX; the others read the cell afresh.
  const Complex z = CellComplex(a[0]);
  switch (code) {
    case BuiltinCode("%CMPLX"): SetComplex(a[0], {a[0].value.real, a[1].value.real}); return true;
    case BuiltinCode("%REAL"): SetReal(a[0], z.re); return true;
    case BuiltinCode("%IMAG"): SetReal(a[0], z.im); return true;
    case BuiltinCode("%CABS"): SetReal(a[0], ComplexAbs(z.re, z.im)); return true;
    case BuiltinCode("%ARG"): SetReal(a[0], ComplexArg(z.re, z.im)); return true;
    case BuiltinCode("%CEXP"): SetComplex(a[0], ComplexExp(z.re, z.im)); return true;
    case BuiltinCode("%CLOG"): SetComplex(a[0], ComplexLog(z.re, z.im)); return true;
    case BuiltinCode("%CSQRT"): SetComplex(a[0], ComplexSqrt(z.re, z.im)); return true;
    case BuiltinCode("%CONJG"): SetComplex(a[0], ComplexConj(z)); return true;
    case BuiltinCode("%UNIT"): SetComplex(a[0], Unit(a[0].value.real)); return true;
    case BuiltinCode("%UNIT2"): {
      const std::int32_t j = a[0].value.integer, n = a[1].value.integer;
      // Frequencies count from 1, so j = 1 is angle 0, and j = 3 with n = 8 is a quarter turn,
      // giving i. Converting j first keeps the subtraction out of integer arithmetic; n = 0 gives
      // 1 instead of a division by zero.
      SetComplex(a[0], Unit(n == 0 ? 0.0 : kTwoPi * (static_cast<double>(j) - 1) / n));
      return true;
    }
    case BuiltinCode("%ZLAG"): {
      // The lag operator at frequency j of the complex series' length.
      const std::int32_t j = a[0].value.integer, n = FrequencyLength();
      const double x = a[1].value.real;
      // A missing or zero lag, or a zero length, leaves the angle at 0 and the result at 1.
      // Otherwise the conjugate turns the angle negative: j = 2, n = 4 and x = 1 give -i.
      const double angle = IsNA(x) || x == 0 || n == 0 ? 0.0 : kTwoPi * (static_cast<double>(j) - 1) / n * x;
      SetComplex(a[0], ComplexConj(Unit(angle)));
      return true;
    }
    default: return false;
  }
}

}  // namespace builtin
