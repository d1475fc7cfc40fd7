/*
 * Computes the objective and gradient that the optimiser minimises when a structural model is
 * fitted to a covariance matrix. Each evaluation puts the parameters into the user's variables,
 * evaluates the matrix formulas, applies the rejection rules and returns a negative log likelihood
 * or posterior, or a missing value where the model is invalid. The factor form works with F = B^-1
 * A and the covariance form with V directly. Both share the work arrays in CvmodelWork, which must
 * be sized first, and each call overwrites them. The gradients depend on this: they evaluate the
 * current point, then move one parameter at a time and finally restore the variables.
 */
#include "instructions/timeseries/cvmodel_model.h"

#include <algorithm>
#include <cmath>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "language/expressions/evaluator.h"
#include "numerics/matrix/dense_products.h"
#include "numerics/matrix/gauss_jordan.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/special/log_two_pi.h"

namespace {

// An absolute step, not scaled by the parameter, used for one-sided differences in both gradients.
constexpr double kDifferenceStep = 1e-6;

// A matrix formula into its buffer: 615 when the value is no array, 605
// when it is not n x n; false when an element is missing.
bool EvaluateSquare(DlmItem& item, std::int32_t n) {
  std::int32_t rows = 0, cols = 0;
  if (!DlmEvaluate(item.words, Evaluator().entry, item.buffer, n * n, rows, cols)) RaiseError(615, "matrix formula gives no array");
  if (rows != n || cols != n) RaiseError(605, static_cast<long>(n), static_cast<long>(n), static_cast<long>(rows),
                                         static_cast<long>(cols));
  for (std::int32_t k = 0; k < n * n; ++k)
    if (IsNA(item.buffer[k])) return false;
  return true;
}

// The value of a REAL formula; NA when it gives none.
double ScalarOf(const std::int32_t* words) {
  double value = NAValue;
  std::int32_t rows = 0, cols = 0;
  if (!DlmEvaluate(words, Evaluator().entry, &value, 1, rows, cols) || rows * cols < 1) return NAValue;
  return value;
}

// ONLYIF must be nonzero and REJECT must be zero, and a missing value rejects the point in either
// case. The formulas read the user's variables, so x must have been scattered before the call.
// Constraints count only while checkConstraints is set.
bool Rejected(CvmodelWork& w, const double* x) {
  if (w.onlyIf) {
    const double v = ScalarOf(w.onlyIf);
    if (IsNA(v) || v == 0.0) return true;
  }
  if (w.reject) {
    const double v = ScalarOf(w.reject);
    if (IsNA(v) || v != 0.0) return true;
  }
  return w.checkConstraints && ViolatesConstraints(w.bound, x);
}

// In-place inverse of an n x n matrix by columns; false when singular.
bool Invert(CvmodelWork& w, double* m, double* determinant) {
  // Uses w.scratch and w.pivots as workspace, so m must not be w.scratch.
  return InvertGaussJordan(m, w.n, w.pivots.data(), w.scratch.data(), determinant) == 0;
}

// q_i = (F sigma F')_ii into q.
void Diagonals(CvmodelWork& w, const double* F, double* q) {
  const std::int32_t n = w.n;
  MatrixMultiply(F, w.sigma.data(), w.product.data(), n, n, n);
  for (std::int32_t i = 0; i < n; ++i) {
    double s = 0.0;
    // Only the diagonal of the second product is needed, so row i of F sigma is multiplied by row
    // i of F without forming the full matrix.
    for (std::int32_t k = 0; k < n; ++k) s += w.product[k * n + i] * F[k * n + i];
    q[i] = s;
  }
}

// Multipliers of the value's parts: c on the sum over the diagonals, and
// the degrees of freedom on the log determinant.
double DiagonalWeight(const CvmodelWork& w) {
  // With T = 100, a correction of 4 and a prior DF of 0, the marginal weight is 96 / 2 + 0 + 1 =
  // 49.
  const double t = w.observations, df = w.observations - w.dfc;
  switch (w.treatment) {
    case kCvIdentity: return t / 2.0;
    case kCvMarginal: return df / 2.0 + w.priorDf + 1.0;
    default: return df / 2.0;
  }
}

double CovarianceValue(CvmodelWork& w, const double* x) {
  const std::int32_t n = w.n;
  // Evaluating V scatters x, which the rejection formulas then read.
  if (!CvmodelCovarianceAt(w, x, w.shifted.data()) || Rejected(w, x)) return NAValue;
  const double* V = w.shifted.data();
  double logDet = 0.0, trace = 0.0;
  if (n == 1) {
    // Written as a negated comparison so that a NaN is turned away as well as zero and negative
    // values.
    if (!(V[0] > 0.0)) return NAValue;
    logDet = std::log(V[0]);
    trace = w.sigma[0] / V[0];
  } else {
    std::vector<double>& packed = w.scratch;
    for (std::int32_t i = 0; i < n; ++i)
      for (std::int32_t j = 0; j <= i; ++j) packed[PackedIndex(i, j)] = V[j * n + i];
    // Fewer than n accepted pivots means that V is not positive definite, so the point has no
    // likelihood. On success, packed holds V^-1. The double loop below then gives the trace of
    // V^-1 sigma as a sum of element products, which works because both matrices are symmetric.
    if (SymPackedFactor(packed.data(), n, kPackedInverse, &logDet, nullptr) < n) return NAValue;
    for (std::int32_t i = 0; i < n; ++i)
      for (std::int32_t k = 0; k < n; ++k) trace += packed[PackedIndex(i, k)] * w.sigma[i * n + k];
  }
  return n * w.observations * kHalfLogTwoPi + w.observations / 2.0 * (logDet + trace);
}

}  // namespace

void SizeCvmodelWork(CvmodelWork& w) {
  const auto nn = static_cast<std::size_t>(w.n) * static_cast<std::size_t>(w.n);
  for (std::vector<double>* v : {&w.F, &w.Finv, &w.product, &w.shifted, &w.dF}) v->assign(nn, 0.0);
  w.q.assign(static_cast<std::size_t>(w.n), 0.0);
  // scratch serves two uses: workspace for the inversion and the packed triangle in
  // CovarianceValue. For n = 2 the second size, 5, is the larger one; from n = 3 on it is n * n.
  w.scratch.assign(std::max<std::size_t>(nn, 2 * static_cast<std::size_t>(w.n) + 1), 0.0);
  w.pivots.assign(static_cast<std::size_t>(w.n) + 1, 0);
  for (DlmItem* item : {&w.a, &w.b, &w.v})
    if (item->words) {
      DlmPrepareItem(*item);
      DlmSizeItem(*item, w.n, w.n);
    }
}

bool CvmodelFactorAt(CvmodelWork& w, const double* x, double* out) {
  const std::int32_t n = w.n;
  ScatterParameters(w.bound->set, w.bound->targets, x);
  if (w.a.words && !EvaluateSquare(w.a, n)) return false;
  if (w.b.words && !EvaluateSquare(w.b, n)) return false;
  if (!w.b.words) {
    std::copy(w.a.buffer, w.a.buffer + n * n, out);
    return true;
  }
  // w.product is borrowed for B^-1, so out must be a different array. With B alone the result is
  // B^-1, as if A were the identity; with A alone it is A.
  std::vector<double>& inverse = w.product;
  std::copy(w.b.buffer, w.b.buffer + n * n, inverse.begin());
  if (!Invert(w, inverse.data(), nullptr)) return false;
  if (!w.a.words) std::copy(inverse.begin(), inverse.end(), out);
  else MatrixMultiply(inverse.data(), w.a.buffer, out, n, n, n);
  return true;
}

bool CvmodelCovarianceAt(CvmodelWork& w, const double* x, double* out) {
  ScatterParameters(w.bound->set, w.bound->targets, x);
  if (!EvaluateSquare(w.v, w.n)) return false;
  std::copy(w.v.buffer, w.v.buffer + w.n * w.n, out);
  return true;
}

double CvmodelFactorObjective(const double* x, void* user) {
  auto& w = *static_cast<CvmodelWork*>(user);
  const std::int32_t n = w.n;
  // Forming F scatters x, which the rejection formulas then read.
  if (!CvmodelFactorAt(w, x, w.F.data()) || Rejected(w, x)) return NAValue;
  Diagonals(w, w.F.data(), w.q.data());
  double sum = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const double qi = w.q[static_cast<std::size_t>(i)];
    if (w.treatment == kCvIdentity) {
      sum += qi;
    } else {
      if (!(qi > 0.0)) return NAValue;
      sum += std::log(qi);
    }
  }
  // Inverts a copy, because the gradient needs F and F^-1 side by side after this call.
  std::copy(w.F.begin(), w.F.end(), w.Finv.begin());
  double determinant = 0.0;
  if (!Invert(w, w.Finv.data(), &determinant) || determinant == 0.0) return NAValue;
  const double t = w.observations, df = w.observations - w.dfc;
  // Squaring the determinant makes its sign irrelevant: the term is df times the log of its
  // absolute value.
  double value = DiagonalWeight(w) * sum - df / 2.0 * std::log(determinant * determinant) + n * t * kHalfLogTwoPi;
  // With the variances concentrated out, each q_i is divided by itself, and the n ones add up to
  // this constant.
  if (w.treatment != kCvIdentity) value += n * t / 2.0;
  return value;
}

void CvmodelFactorGradient(OptimizerState* s, void* user) {
  auto& w = *static_cast<CvmodelWork*>(user);
  const std::int32_t n = w.n, k = s->nParams;
  std::fill(s->gradient, s->gradient + k, 0.0);
  // F, F^-1 and q at the current point.
  if (IsNA(CvmodelFactorObjective(s->x, user))) return;
  // The chain rule is exact in F and only dF is a difference. For n = 1, F = x, sigma = 4, T = 100
  // and no correction under the identity treatment, x = 0.5 gives 100 * 2 - 100 * 2 = 0, the
  // optimum where q = 1.
  const double weight = 2.0 * DiagonalWeight(w);
  const double df = w.observations - w.dfc;
  std::vector<double> moved(s->x, s->x + k);
  // sigma F' is the same for every parameter.
  std::vector<double> sigmaFt(static_cast<std::size_t>(n) * n);
  MatrixMultiplyBT(w.sigma.data(), w.F.data(), sigmaFt.data(), n, n, n);
  for (std::int32_t j = 0; j < k; ++j) {
    moved[static_cast<std::size_t>(j)] = s->x[j] + kDifferenceStep;
    const bool ok = CvmodelFactorAt(w, moved.data(), w.shifted.data());
    moved[static_cast<std::size_t>(j)] = s->x[j];
    // A step to a point where F cannot be formed leaves this element at zero.
    if (!ok) continue;
    for (std::size_t e = 0; e < w.dF.size(); ++e) w.dF[e] = (w.shifted[e] - w.F[e]) / kDifferenceStep;
    double diagonal = 0.0, trace = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
      double d = 0.0;
      for (std::int32_t m = 0; m < n; ++m) d += w.dF[m * n + i] * sigmaFt[i * n + m];
      diagonal += w.treatment == kCvIdentity ? d : d / w.q[static_cast<std::size_t>(i)];
      for (std::int32_t m = 0; m < n; ++m) trace += w.Finv[m * n + i] * w.dF[i * n + m];
    }
    s->gradient[j] = weight * diagonal - df * trace;
  }
  // The last step left a moved parameter in the user's variables, so the current point is put
  // back.
  ScatterParameters(w.bound->set, w.bound->targets, s->x);
}

double CvmodelCovarianceObjective(const double* x, void* user) {
  return CovarianceValue(*static_cast<CvmodelWork*>(user), x);
}

void CvmodelCovarianceGradient(OptimizerState* s, void* user) {
  auto& w = *static_cast<CvmodelWork*>(user);
  const std::int32_t k = s->nParams;
  // Takes k + 1 evaluations, all counted as function calls. Nothing is kept from the base point
  // but its value, since every call overwrites the work arrays.
  const double base = CovarianceValue(w, s->x);
  ++s->functionCalls;
  std::vector<double> moved(s->x, s->x + k);
  for (std::int32_t j = 0; j < k; ++j) {
    moved[static_cast<std::size_t>(j)] = s->x[j] + kDifferenceStep;
    const double up = CovarianceValue(w, moved.data());
    ++s->functionCalls;
    moved[static_cast<std::size_t>(j)] = s->x[j];
    // A missing value on either side of the difference gives a zero element, so that it cannot
    // spread into the search direction.
    s->gradient[j] = IsNA(base) || IsNA(up) ? 0.0 : (up - base) / kDifferenceStep;
  }
  ScatterParameters(w.bound->set, w.bound->targets, s->x);
}
