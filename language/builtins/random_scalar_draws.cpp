// The scalar random draws. Each makes one REAL, or, assigned at once to a
// REAL array, fills every stored element of the array in one call of its
// draw routine (fill mode).
#include <cmath>
#include <cstdint>

#include "core/messages/errors.h"
#include "language/builtins/builtin_calls.h"
#include "language/builtins/builtin_table.h"
#include "language/builtins/cell_values.h"
#include "language/expressions/opcodes.h"
#include "language/values/matrix_value.h"
#include "language/values/type_relations.h"
#include "language/values/type_table.h"
#include "numerics/random/draws.h"
#include "numerics/random/rng.h"

namespace builtin {
namespace {

// Supplies scalar random draws along two paths that share Draw. CallScalarDraw asks it for one
// value and stores that in a[0]; CallFillingDraw looks ahead in the instruction stream and, when
// the draw is being assigned to a REAL array, has it fill the array's own storage. FillsTarget
// decides which codes may use Draw, so its list and Draw's cases have to agree. The comparison
// here is written as !(x > 0) so that a NaN parameter also raises error 608.
void RequirePositive(double x, int code) {
  if (!(x > 0)) RaiseError(608, BuiltinName(code));
}

// n draws of the function into out, arguments checked first.
void Draw(int code, const ValueCell* a, double* out, int n) {
  switch (code) {
    case BuiltinCode("%RAN"): {
      const double s = a[0].value.real;
      DrawNormals(out, n);
      // A scale of 1 changes no bit: skip the pass.
      if (s != 1.0)
        for (int i = 0; i < n; ++i) out[i] *= s;
      return;
    }
    case BuiltinCode("%UNIFORM"): DrawUniform(out, n, a[0].value.real, a[1].value.real); return;
    case BuiltinCode("%RANFLIP"): DrawBernoulli(out, n, a[0].value.real); return;
    case BuiltinCode("%RANGAMMA"):
      RequirePositive(a[0].value.real, code);
      DrawGamma(out, n, a[0].value.real);
      return;
    case BuiltinCode("%RANCHISQR"):
      RequirePositive(a[0].value.real, code);
      // A chi-square with v degrees of freedom is twice a gamma draw of shape v / 2: for v = 6 the
      // shape is 3 and the doubled mean is 6.
      DrawGamma(out, n, a[0].value.real / 2);
      for (int i = 0; i < n; ++i) out[i] *= 2;
      return;
    case BuiltinCode("%RANBETA"):
      RequirePositive(a[0].value.real, code);
      RequirePositive(a[1].value.real, code);
      DrawBeta(out, n, a[0].value.real, a[1].value.real);
      return;
    case BuiltinCode("%RANLOGNORMAL"):
      RequirePositive(a[0].value.real, code);
      RequirePositive(a[1].value.real, code);
      DrawLogNormal(out, n, a[0].value.real, a[1].value.real);
      return;
    case BuiltinCode("%RANT"):
      RequirePositive(a[0].value.real, code);
      DrawMVT(out, n, a[0].value.real);
      return;
    case BuiltinCode("%RANTRUNCATE"):
      DrawTruncatedNormal(out, n, a[0].value.real, a[1].value.real, a[2].value.real, a[3].value.real);
      return;
    // Reached only if FillsTarget admits a code without a case above.
    default: ProgramBug(__FILE__, __LINE__);
  }
}

// Both entry points test this before calling Draw; a new case there needs its code here as well.
bool FillsTarget(int code) {
  switch (code) {
    case BuiltinCode("%RAN"): case BuiltinCode("%UNIFORM"): case BuiltinCode("%RANFLIP"):
    case BuiltinCode("%RANGAMMA"): case BuiltinCode("%RANCHISQR"): case BuiltinCode("%RANBETA"):
    case BuiltinCode("%RANLOGNORMAL"): case BuiltinCode("%RANT"): case BuiltinCode("%RANTRUNCATE"):
      return true;
    default: return false;
  }
}

// Tells whether the cell refers to an existing array of REAL elements; an untyped cell or a null
// object fails.
bool IsRealArray(const ValueCell& c) {
  if (c.typeId <= 0) return false;
  const int kind = CurrentTypeTable().Key(DereferenceType(c.typeId)).kind;
  // The range test relies on the array kinds being numbered consecutively from kVector to kMatrix.
  // The null test must precede the cast and ElementType below.
  if (kind < typekind::kVector || kind > typekind::kMatrix || !c.value.object) return false;
  return static_cast<const MATRIX*>(c.value.object)->ElementType() == typeid_::kReal;
}

}  // namespace

bool CallScalarDraw(int code, ValueCell* a) {
  switch (code) {
    // Reports what the latest draw that sets DrawLogKernel left there, such as %RANGRID, so it has
    // to be read before another such draw.
    case BuiltinCode("%RANLOGKERNEL"): SetReal(a[0], DrawLogKernel); return true;
    case BuiltinCode("%RANINTEGER"): {
      // An empty range (hi below lo) has nothing to draw from.
      std::int32_t x = 0;
      // A nonzero return means that no integer was drawn, and x would still be its initial 0.
      if (DrawIntegers(&x, 1, a[0].value.integer, a[1].value.integer, 1) != 0) RaiseError(608, BuiltinName(code));
      SetInteger(a[0], x);
      return true;
    }
    case BuiltinCode("%RANSVKSC"):
      SetReal(a[0], DrawSVLogVariance(a[0].value.real, a[1].value.real, a[2].value.real));
      return true;
    default:
      if (!FillsTarget(code)) return false;
      double x = 0;
      // Drawn into a local because Draw still reads its parameters from a, whose first cell
      // receives the result.
      Draw(code, a, &x, 1);
      SetReal(a[0], x);
      return true;
  }
}

}  // namespace builtin

// Handles a draw followed by a conversion to a matrix and a store. On success it moves pc and sp
// past both steps; on false neither has changed, so the draw can still be made as a scalar.
bool CallFillingDraw(int code, ValueCell* cells, int& sp, const std::int32_t*& pc) {
  if (pc[0] != op::kRealToMatrix || !builtin::FillsTarget(code)) return false;
  // The arguments are on top of the stack with the target just below: sp = 5 and two arguments
  // give first = 4 and the target in cells[3].
  const int first = sp - builtin::ArgumentsOf(code).count + 1;
  // Once the conversion has been seen there is no falling back: anything but an immediate store
  // into a REAL array is error 604.
  if (first < 1 || pc[1] != op::kStoreMatrix || !builtin::IsRealArray(cells[first - 1]))
    RaiseError(604, BuiltinName(code));
  MATRIX* m = static_cast<MATRIX*>(cells[first - 1].value.object);
  builtin::Draw(code, &cells[first], static_cast<double*>(m->Data()), m->ElementCount());
  // The conversion and the assignment are done; the target stays as the
  // assignment's value.
  pc += 2;
  // Drops the arguments and leaves the target on top, sp = 3 in the example above.
  sp = first - 1;
  return true;
}
