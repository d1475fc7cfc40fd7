// Functions of polynomials held as coefficient vectors, constant first.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "language/builtins/array_results.h"
#include "language/builtins/builtin_calls.h"
#include "language/builtins/builtin_table.h"
#include "language/builtins/cell_values.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"
#include "numerics/polynomial/polynomial.h"

namespace builtin {
namespace {

// The polynomial over a copy of the argument's coefficients; an empty
// vector is the zero polynomial.
struct Coefficients {
  // Owns the coefficients that p points into, so it must not be resized while p is in use.
  std::vector<double> values;
  Polynomial p;
  explicit Coefficients(const ValueCell& c) : values(DenseColumns(ViewArgument(c))) {
    // Without this the degree below would be -1; with it an empty argument becomes the constant 0
    // of degree 0.
    if (values.empty()) values.push_back(0.0);
    // The address is taken after the push_back, which may have moved the storage.
    p.coefficients = values.data();
    // The values (1, 2, 3) mean 1 + 2x + 3x^2, of degree 2. A trailing zero is not trimmed and
    // still counts towards the degree.
    p.degree = static_cast<std::int32_t>(values.size()) - 1;
  }
};

MATRIX* VectorOf(const double* x, std::int32_t n) {
  double* out = nullptr;
  MATRIX* m = NewRealVector(n, &out);
  std::copy(x, x + n, out);
  return m;
}
MATRIX* VectorOf(const Polynomial& p) { return VectorOf(p.coefficients, p.degree + 1); }

// The quotient a / b to n + 1 terms; below 1, n is deg a - deg b (at least
// 0). The first terms do not depend on how many are asked for.
MATRIX* Quotient(const Polynomial& a, const Polynomial& b, std::int32_t n) {
  // With degrees 3 and 1 and n = 0 this is max(2, 0) + 1 = 3 terms; n = 4 gives 5.
  const std::int32_t terms = (n < 1 ? std::max(a.degree - b.degree, 0) : n) + 1;
  Polynomial q;
  // The last argument is a highest power, not a count, and is kept at 1 or more. When one term is
  // wanted, the second is computed and left out of the result.
  q.Divide(a, b, std::max(terms - 1, 1));
  return VectorOf(q.coefficients, terms);
}

// A polynomial of degree n gives n entries; a constant gives an empty vector, and Roots is not
// called.
MATRIX* ComplexRoots(Polynomial& p) {
  MATRIX* m = NewTemporaryMatrix(typeid_::kComplex, storagemode::kVector);
  auto* out = static_cast<Complex*>(m->Dimension(p.degree, 1));
  if (p.degree > 0) p.Roots(out);
  return m;
}

MATRIX* RealRoots(Polynomial& p) {
  // Sized for the largest possible number of real roots, the degree; only the count found is
  // copied to the result.
  std::vector<double> roots(static_cast<std::size_t>(std::max(p.degree, 0)));
  const std::int32_t count = p.degree > 0 ? p.RealRoots(roots.data()) : 0;
  return VectorOf(roots.data(), count);
}

}  // namespace

bool CallPolynomialFunction(int code, ValueCell* a) {
  switch (code) {
    case BuiltinCode("%POLYVALUE"): SetReal(a[0], Coefficients(a[0]).p.Evaluate(a[1].value.real)); return true;
    case BuiltinCode("%POLYADD"):
    case BuiltinCode("%POLYSUB"):
    case BuiltinCode("%POLYMULT"): {
      // Both operands are copied before a[0] is replaced, so the same array may be passed twice.
      const Coefficients x(a[0]), y(a[1]);
      Polynomial r;
      if (code == BuiltinCode("%POLYADD")) r.Add(x.p, y.p);
      else if (code == BuiltinCode("%POLYSUB")) r.Subtract(x.p, y.p);
      else r.Multiply(x.p, y.p);
      SetArray(a[0], VectorOf(r));
      return true;
    }
    case BuiltinCode("%POLYDIV"): {
      const Coefficients x(a[0]), y(a[1]);
      SetArray(a[0], Quotient(x.p, y.p, a[2].value.integer));
      return true;
    }
    case BuiltinCode("%POLYCXROOTS"): {
      Coefficients x(a[0]);
      SetArray(a[0], ComplexRoots(x.p));
      return true;
    }
    case BuiltinCode("%POLYROOTS"): {
      Coefficients x(a[0]);
      SetArray(a[0], RealRoots(x.p));
      return true;
    }
    case BuiltinCode("%POLYSMALLESTROO"): {
      Coefficients x(a[0]);
      SetReal(a[0], x.p.SmallestRootModulus());
      return true;
    }
    default: return false;
  }
}

}  // namespace builtin
