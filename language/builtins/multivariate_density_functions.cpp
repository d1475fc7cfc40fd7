// Multivariate log densities over SYMMETRIC covariance matrices, the
// Dirichlet log density, and the distribution of quadratic forms in normal variables.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "language/builtins/array_results.h"
#include "language/builtins/builtin_calls.h"
#include "language/builtins/builtin_table.h"
#include "language/builtins/cell_values.h"
#include "numerics/distributions/multivariate_densities.h"
#include "numerics/distributions/univariate_log_densities.h"
#include "numerics/quadform/imhof.h"

namespace builtin {
namespace {

// Evaluates multivariate log densities and the distribution functions of quadratic forms for one
// builtin call and leaves a REAL in the first argument cell. CallMultivariateDensity accepts or
// declines the code, and Density checks shapes, copies the arguments into local vectors and calls
// the numerical routine. Symmetric matrices travel as packed copies, so a routine that takes a
// writable pointer cannot disturb the program's own array. In the cases that test for missing
// values, the test comes before the numerics and yields NA at once.
bool AnyMissing(const std::vector<double>& x) {
  return std::any_of(x.begin(), x.end(), [](double v) { return IsNA(v); });
}

// A vector u whose length must be the number of columns of S.
void RequireLength(const OperandView& s, const OperandView& u, int code) {
  // Only the number of elements is compared, so the orientation of u does not matter: a 3 by 3 S
  // accepts u as 3 by 1 or 1 by 3.
  if (ViewLength(u) != s.cols) RaiseError(602, s.rows, s.cols, u.rows, u.cols, BuiltinName(code));
}

// log density of u at covariance S: `density` of the packed copy of S.
template <typename Density>
double AtCovariance(const OperandView& sv, const OperandView& uv, int code, Density density) {
  // The length is settled before the density runs, because the density is told only sv.cols and
  // reads that many entries of u.
  RequireLength(sv, uv, code);
  // Not const, since the density callbacks take the matrix through a writable pointer; the copy is
  // theirs to use.
  std::vector<double> s = PackedCopy(sv, BuiltinName(code));
  const std::vector<double> u = DenseColumns(uv);
  if (AnyMissing(s) || AnyMissing(u)) return NAValue;
  return density(s.data(), u.data(), sv.cols);
}

// Computes the value without writing to the cells, so the caller can store the result over a[0]
// afterwards.
double Density(int code, ValueCell* a) {
  switch (code) {
    case BuiltinCode("%LOGDENSITY"):
      return AtCovariance(ViewArgument(a[0]), ViewArgument(a[1]), code,
                          [](double* s, const double* u, int n) { return MVNormalLogDensity(s, u, n); });
    case BuiltinCode("%LOGTDENSITY"):
    case BuiltinCode("%LOGTDENSITYSTD"): {
      const double nu = a[2].value.real;
      return AtCovariance(ViewArgument(a[0]), ViewArgument(a[1]), code,
                          [nu](double* s, const double* u, int n) { return MVTLogDensity(s, u, nu, n); });
    }
    case BuiltinCode("%LOGGEDDENSITY"): {
      const double c = a[1].value.real;
      // The operands come in another order here than in the cases above: u is a[0], the shape c is
      // a[1] and the matrix is a[2].
      return AtCovariance(ViewArgument(a[2]), ViewArgument(a[0]), code,
                          [c](double* s, const double* u, int n) { return MVGedLogDensity(s, u, c, n); });
    }
    case BuiltinCode("%LOGDENSITYDIAG"): {
      const OperandView vv = ViewArgument(a[0]), uv = ViewArgument(a[1]);
      // Equal shapes give equal lengths, which lets v.size() serve as the count for both vectors
      // in the call below.
      CheckConformable(vv, uv, conform::kSameShape, BuiltinName(code));
      const std::vector<double> v = DenseColumns(vv), u = DenseColumns(uv);
      if (AnyMissing(u)) return NAValue;
      return MVNormalLogDensityDiag(v.data(), u.data(), static_cast<int>(v.size()));
    }
    case BuiltinCode("%LOGDENSITYCV"): {
      const OperandView sv = ViewArgument(a[0]), qv = ViewArgument(a[1]);
      // Both matrices must have the same order, because the single order sv.cols describes the two
      // packed copies.
      CheckConformable(sv, qv, conform::kSameShape, BuiltinName(code));
      std::vector<double> s = PackedCopy(sv, BuiltinName(code));
      const std::vector<double> q = PackedCopy(qv, BuiltinName(code));
      if (AnyMissing(s) || AnyMissing(q)) return NAValue;
      return MVNormalLogDensityAtSigma(s.data(), q.data(), a[2].value.real, sv.cols);
    }
    case BuiltinCode("%LOGCONCDENSITY"): {
      const OperandView sv = ViewArgument(a[0]);
      std::vector<double> s = PackedCopy(sv, BuiltinName(code));
      return MVNormalLogDensityConcentrated(s.data(), a[1].value.real, sv.cols);
    }
    case BuiltinCode("%LOGDIRICHLET"): {
      const OperandView xv = ViewArgument(a[0]), alphav = ViewArgument(a[1]);
      CheckConformable(xv, alphav, conform::kSameShape, BuiltinName(code));
      const std::vector<double> x = DenseColumns(xv), alpha = DenseColumns(alphav);
      // The builtin takes x first and alpha second, while the routine wants alpha first; keep the
      // swap when editing.
      return LogDirichletDensity(alpha.data(), x.data(), static_cast<int>(x.size()));
    }
    case BuiltinCode("%QFORMPDF"): {
      const OperandView av = ViewArgument(a[0]);
      const std::vector<double> s = PackedCopy(av, BuiltinName(code));
      if (IsNA(a[1].value.real)) return NAValue;
      // Despite the builtin's name, the value is the cumulative distribution at a[1], not a
      // density.
      return QFormCdf(s.data(), av.cols, a[1].value.real);
    }
    case BuiltinCode("%QFORMDPDF"): {
      // The eigenvalues are given directly, so no matrix is packed and the number of elements is
      // the order of the form.
      const std::vector<double> d = DenseColumns(ViewArgument(a[0]));
      if (IsNA(a[1].value.real)) return NAValue;
      return QFormCdfFromEigenvalues(d.data(), static_cast<std::int32_t>(d.size()), a[1].value.real);
    }
    // Reached only when CallMultivariateDensity lets through a code that has no case here.
    default: ProgramBug(__FILE__, __LINE__);
  }
}

}  // namespace

// The codes listed here must match the cases of Density: a code missing here is declined, and one
// missing there ends in ProgramBug. A declined code leaves the cells untouched.
bool CallMultivariateDensity(int code, ValueCell* a) {
  switch (code) {
    case BuiltinCode("%LOGDENSITY"): case BuiltinCode("%LOGTDENSITY"): case BuiltinCode("%LOGTDENSITYSTD"):
    case BuiltinCode("%LOGGEDDENSITY"): case BuiltinCode("%LOGDENSITYDIAG"): case BuiltinCode("%LOGDENSITYCV"):
    case BuiltinCode("%LOGCONCDENSITY"): case BuiltinCode("%QFORMPDF"): case BuiltinCode("%QFORMDPDF"):
    case BuiltinCode("%LOGDIRICHLET"):
      SetReal(a[0], Density(code, a));
      return true;
    default: return false;
  }
}

}  // namespace builtin
