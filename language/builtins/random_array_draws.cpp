// Random draws of vectors and matrices, of integers and of an index, and
// the draw from a density given on a grid.
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "language/builtins/array_results.h"
#include "language/builtins/builtin_calls.h"
#include "language/builtins/builtin_table.h"
#include "language/builtins/cell_values.h"
#include "language/values/matrix_value.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/matrix/sym_packed_products.h"
#include "numerics/random/draws.h"
#include "numerics/random/rng.h"

namespace builtin {
namespace {

// Produces random vectors, matrices and index sets, and the draw from a tabulated density.
// CallArrayDraw reads sizes and parameters from the cells, checks them, fills a newly made array
// and only then stores it over a[0], which was also an argument. Most normal draws start as
// independent standard normals that a factor F then transforms, so a covariance is supplied as F
// with FF' equal to it. GridDraw also records the log of its density in the shared DrawLogKernel,
// which %RANLOGKERNEL reads back. Sizes of zero pass RequireNonNegative; negative ones raise error
// 608.
void RequireNonNegative(std::int32_t n, int code) {
  if (n < 0) RaiseError(608, BuiltinName(code));
}

// out (rows(F)) = F z.
void MultiplyByView(const OperandView& f, const double* z, double* out) {
  for (std::int32_t i = 0; i < f.rows; ++i) {
    double sum = 0;
    for (std::int32_t j = 0; j < f.cols; ++j) sum += ViewReal(f, i, j) * z[j];
    out[i] = sum;
  }
}

// The callers take one dimension as the order of the factor, so this check has to come before any
// sizing.
void RequireSquare(const OperandView& f, int code) {
  if (f.rows != f.cols) RaiseError(603, f.rows, f.cols, BuiltinName(code), "NxN");
}

// Degrees r of a Wishart draw of order n: 608 unless n >= 1 and r > 0,
// 1505 unless r > n.
void CheckWishart(std::int32_t n, double r, int code) {
  // Written as !(r > 0) so that a NaN is refused too, which r <= 0 would let through.
  if (n < 1 || !(r > 0)) RaiseError(608, BuiltinName(code));
  if (!(r > n)) RaiseError(1505, "r in %RANWISHART(n,r)", r, "> n");
}

// F W F' for a Wishart(I, r) draw W of F's order; its inverse when asked.
MATRIX* ScaledWishart(ValueCell* a, int code, bool inverse) {
  const OperandView f = ViewArgument(a[0]);
  RequireSquare(f, code);
  const std::int32_t n = f.rows;
  CheckWishart(n, a[1].value.real, code);
  std::vector<double> w(static_cast<std::size_t>(n) * (n + 1) / 2);
  // W is drawn for an identity scale; the congruence below turns it into a draw with scale FF'. F
  // itself need not be symmetric or triangular.
  DrawWishartBartlett(w.data(), n, a[1].value.real);
  const std::vector<double> dense = DenseColumns(f);
  std::vector<double> work(static_cast<std::size_t>(n));
  double* out = nullptr;
  MATRIX* m = NewRealSymmetric(n, &out);
  SymPackedCongruence(w.data(), dense.data(), out, work.data(), n, n);
  // Inverts in place, after the scaling, so the result is (F W F')^-1 and not F W^-1 F'.
  if (inverse) SymPackedFactor(out, n, kPackedInverse, nullptr, nullptr);
  return m;
}

// F2 Z F1' for Z of independent standard normals.
MATRIX* KroneckerNormal(ValueCell* a, int code) {
  const OperandView f1 = ViewArgument(a[0]), f2 = ViewArgument(a[1]);
  RequireSquare(f1, code);
  RequireSquare(f2, code);
  const std::int32_t n1 = f1.rows, n2 = f2.rows;
  // Z is n2 by n1, stored by columns. Since vec(F2 Z F1') = (F1 (x) F2) vec(Z), the covariance of
  // the stacked result is F1F1' (x) F2F2'.
  std::vector<double> z(static_cast<std::size_t>(n1) * n2), fz(z.size());
  DrawNormals(z.data(), static_cast<int>(z.size()));
  for (std::int32_t j = 0; j < n1; ++j) {
    const std::size_t column = static_cast<std::size_t>(j) * n2;
    MultiplyByView(f2, &z[column], &fz[column]);
  }
  double* out = nullptr;
  MATRIX* m = NewRealRectangular(n2, n1, &out);
  for (std::int32_t j = 0; j < n1; ++j)
    for (std::int32_t i = 0; i < n2; ++i) {
      double sum = 0;
      // F1 is read as (j, k), with the result's column first, which is what applies its transpose.
      for (std::int32_t k = 0; k < n1; ++k) sum += fz[static_cast<std::size_t>(k) * n2 + i] * ViewReal(f1, j, k);
      out[static_cast<std::size_t>(j) * n2 + i] = sum;
    }
  return m;
}

// A draw from the density proportional to f, linear between the sorted
// grid points x.
double GridDraw(const OperandView& xv, const OperandView& fv) {
  CheckConformable(xv, fv, conform::kSameShape, "%RANGRID");
  const std::vector<double> x = DenseColumns(xv), f = DenseColumns(fv);
  const std::size_t n = x.size();
  // Without this, c[n - 1] below would index before the start of an empty vector.
  if (n == 0) return NAValue;
  std::vector<double> c(n, 0.0);
  // Running trapezoid areas, not scaled to end at 1: x = (0, 1, 2) and f = (0, 2, 2) give c = (0,
  // 1, 3).
  for (std::size_t i = 1; i < n; ++i) c[i] = c[i - 1] + (f[i] + f[i - 1]) / 2 * (x[i] - x[i - 1]);
  // Scaling the uniform by the total area means that f need not integrate to 1.
  const double t = RngUniform() * c[n - 1];
  // Steps down to the last grid point whose area does not exceed t. With c = (0, 1, 3), t = 2
  // stops at i = 1.
  std::size_t i = n - 1;
  while (i > 0 && c[i] > t) --i;
  // Happens when t reaches the total area or the grid has one point; there is no interval to the
  // right to interpolate in.
  if (i == n - 1) {
    DrawLogKernel = std::log(f[i]);
    return x[i];
  }
  double offset, density;
  // A flat interval would make the slope 0 and divide by zero in the quadratic solution. In the
  // example t = 2 gives offset (2 - 1) / 2 = 0.5, hence a draw of 1.5.
  if (f[i + 1] == f[i]) {
    offset = (t - c[i]) / f[i];
    density = f[i];
  } else {
    // This is half the gradient, so the area up to the offset is f[i] * offset + slope * offset^2,
    // solved here for t - c[i]. In the example t = 0.25 lies in the first interval with slope 1,
    // offset 0.5 and density 1.
    const double slope = (f[i + 1] - f[i]) / (x[i + 1] - x[i]) / 2;
    offset = (std::sqrt(f[i] * f[i] + 4 * slope * (t - c[i])) - f[i]) / (2 * slope);
    density = f[i] + 2 * slope * offset;
  }
  // The log of the interpolated f, without the normalizing constant.
  DrawLogKernel = std::log(density);
  return x[i] + offset;
}

}  // namespace

// Returns false for a code it does not handle and leaves the cells as they were.
bool CallArrayDraw(int code, ValueCell* a) {
  switch (code) {
    case BuiltinCode("%RANMAT"): {
      const std::int32_t r = a[0].value.integer, c = a[1].value.integer;
      RequireNonNegative(r, code);
      RequireNonNegative(c, code);
      double* out = nullptr;
      MATRIX* m = NewRealRectangular(r, c, &out);
      DrawNormals(out, m->ElementCount());
      SetArray(a[0], m);
      return true;
    }
    case BuiltinCode("%RANSPHERE"): {
      const std::int32_t n = a[0].value.integer;
      RequireNonNegative(n, code);
      double* out = nullptr;
      MATRIX* m = NewRealVector(n, &out);
      DrawNormals(out, n);
      double sum = 0;
      for (std::int32_t i = 0; i < n; ++i) sum += out[i] * out[i];
      // Scaling normals to unit length gives a uniform point on the sphere: (3, 4) has sum 25 and
      // becomes (0.6, 0.8). For n = 0 the scale is not finite, but no element uses it.
      const double scale = 1 / std::sqrt(sum);
      for (std::int32_t i = 0; i < n; ++i) out[i] *= scale;
      SetArray(a[0], m);
      return true;
    }
    case BuiltinCode("%RANDIRICHLET"): {
      const std::vector<double> alpha = DenseColumns(ViewArgument(a[0]));
      double* out = nullptr;
      MATRIX* m = NewRealVector(static_cast<std::int32_t>(alpha.size()), &out);
      DrawDirichlet(out, alpha.data(), static_cast<int>(alpha.size()));
      SetArray(a[0], m);
      return true;
    }
    case BuiltinCode("%RANPERMUTE"):
    case BuiltinCode("%RANCOMBO"): {
      const std::int32_t n = a[0].value.integer;
      // A permutation is treated as a selection of all n integers.
      const std::int32_t k = code == BuiltinCode("%RANCOMBO") ? a[1].value.integer : n;
      // More distinct integers than the range holds cannot be drawn.
      if (n < 0 || k < 0 || k > n) RaiseError(608, BuiltinName(code));
      std::int32_t* out = nullptr;
      MATRIX* m = NewIntegerVector(k, &out);
      // The final 0 asks for distinct values from 1 to n; an empty selection skips the call.
      if (k > 0) DrawIntegers(out, k, 1, n, 0);
      SetArray(a[0], m);
      return true;
    }
    case BuiltinCode("%RANBRANCH"): {
      const std::vector<double> p = DenseColumns(ViewArgument(a[0]));
      SetInteger(a[0], DrawDiscreteIndex(p.data(), static_cast<int>(p.size())));
      return true;
    }
    case BuiltinCode("%RANGRID"): SetReal(a[0], GridDraw(ViewArgument(a[0]), ViewArgument(a[1]))); return true;
    case BuiltinCode("%RANMVNORMAL"):
    case BuiltinCode("%RANMVT"): {
      const OperandView f = ViewArgument(a[0]);
      // One normal per column of F and one result per row, so F need not be square: a 3 by 2
      // factor turns two draws into three correlated values.
      std::vector<double> z(static_cast<std::size_t>(f.cols));
      if (code == BuiltinCode("%RANMVT")) {
        if (!(a[1].value.real > 0)) RaiseError(608, BuiltinName(code));
        DrawMVT(z.data(), f.cols, a[1].value.real);
      } else {
        DrawNormals(z.data(), f.cols);
      }
      double* out = nullptr;
      MATRIX* m = NewRealVector(f.rows, &out);
      MultiplyByView(f, z.data(), out);
      SetArray(a[0], m);
      return true;
    }
    case BuiltinCode("%RANWISHART"): {
      const std::int32_t n = a[0].value.integer;
      CheckWishart(n, a[1].value.real, code);
      double* out = nullptr;
      MATRIX* m = NewRealSymmetric(n, &out);
      // The scale is the identity, so the draw goes straight into the packed storage of the
      // result.
      DrawWishartBartlett(out, n, a[1].value.real);
      SetArray(a[0], m);
      return true;
    }
    case BuiltinCode("%RANWISHARTF"): SetArray(a[0], ScaledWishart(a, code, false)); return true;
    case BuiltinCode("%RANWISHARTI"): SetArray(a[0], ScaledWishart(a, code, true)); return true;
    case BuiltinCode("%RANMVKRON"): SetArray(a[0], KroneckerNormal(a, code)); return true;
    default: return false;
  }
}

}  // namespace builtin
