// Draws from normal posteriors given by their precision (single equations
// and systems, from a cross-product matrix or from two normal sources), and
// the residual sums of squares computed from a cross-product matrix.
#include <cstdint>
#include <vector>

#include "core/messages/errors.h"
#include "language/builtins/array_results.h"
#include "language/builtins/builtin_calls.h"
#include "language/builtins/builtin_table.h"
#include "language/builtins/cell_values.h"
#include "language/values/matrix_value.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/matrix/sym_packed_products.h"
#include "numerics/random/draws.h"

namespace builtin {
namespace {

// Draws coefficient vectors from normal posteriors and computes residual moments, all from packed
// symmetric matrices. The lower triangle is stored row by row, so PackedIndex needs i >= j:
// element (2, 1) sits at 2 * 3 / 2 + 1 = 4. Each drawing function builds a posterior precision H
// and the vector m = H times the posterior mean, then hands both to DrawFromPrecision, which
// destroys H. The residual functions instead evaluate quadratic forms in the cross-product matrix.
// CallPosteriorDraw stores the outcome over a[0] once the arguments have been used.
std::size_t PackedIndex(std::int32_t i, std::int32_t j) { return static_cast<std::size_t>(i) * (i + 1) / 2 + j; }

// One draw of N(H^-1 m, H^-1) into out. H (packed) is overwritten; a
// precision that is not positive definite warns and the draw proceeds with
// the deficient rows zeroed.
void DrawFromPrecision(std::vector<double>& h, const std::vector<double>& m, double* out, std::int32_t n) {
  // Afterwards h holds a lower triangular G with G'G = H^-1. The return value is the number of
  // usable rows, so a value below n signals a deficient precision.
  if (n > 0 && SymPackedFactor(h.data(), n, kPackedFactorInvert, nullptr, nullptr) < n) ReportWarning(614);
  std::vector<double> t(static_cast<std::size_t>(n)), z(t.size());
  LowerPackedTimesVector(h.data(), m.data(), t.data(), n);
  DrawNormals(z.data(), n);
  // The noise is added between the two products: out = G'(G m + z) = H^-1 m + G'z, whose variance
  // is G'G = H^-1. For n = 1, H = 4 and m = 8, G is 1/2, t is 4 + z and out is 2 + z/2, with mean
  // 2 and variance 1/4.
  for (std::int32_t i = 0; i < n; ++i) t[i] += z[i];
  LowerPackedTransposeTimesVector(h.data(), t.data(), out, n);
}

// Uses up h, so callers pass a matrix they no longer need.
MATRIX* VectorDraw(std::vector<double>& h, const std::vector<double>& m, std::int32_t n) {
  double* out = nullptr;
  MATRIX* result = NewRealVector(n, &out);
  DrawFromPrecision(h, m, out, n);
  return result;
}

// The elements of a mean vector of n entries, or none for an empty one;
// error 602 for any other length.
std::vector<double> MeanOf(const OperandView& b, std::int32_t n, std::int32_t columns, int code) {
  // An empty result stands for a zero mean, and callers must allow for it before indexing.
  if (ViewLength(b) == 0) return {};
  if (ViewLength(b) != n) RaiseError(602, n, columns, b.rows, b.cols, BuiltinName(code));
  return DenseColumns(b);
}

// m += H b for a packed H of order n; nothing for an empty b.
void AddPrecisionTimesMean(std::vector<double>& m, const std::vector<double>& h, const std::vector<double>& b,
                           std::int32_t n) {
  if (b.empty()) return;
  std::vector<double> hb(static_cast<std::size_t>(n));
  SymPackedTimesVector(h.data(), b.data(), hb.data(), n);
  for (std::int32_t i = 0; i < n; ++i) m[i] += hb[i];
}

// Combines two sources given as precision and mean: a holds H1, b1, H2, b2. The posterior has
// precision H1 + H2 and m = H1 b1 + H2 b2. In one dimension, H1 = 1, b1 = 0, H2 = 3 and b2 = 4
// give m = 12 and H = 4, so the mean is 3.
MATRIX* TwoSources(ValueCell* a, int code) {
  const OperandView h1v = ViewArgument(a[0]), h2v = ViewArgument(a[2]);
  // One order n and one packed length are used for both matrices from here on, which holds only if
  // the shapes agree.
  CheckConformable(h1v, h2v, conform::kSameShape, BuiltinName(code));
  const std::int32_t n = h1v.cols;
  const std::vector<double> b1 = MeanOf(ViewArgument(a[1]), n, n, code);
  const std::vector<double> b2 = MeanOf(ViewArgument(a[3]), n, n, code);
  const std::vector<double> h1 = PackedCopy(h1v, BuiltinName(code)), h2 = PackedCopy(h2v, BuiltinName(code));
  std::vector<double> m(static_cast<std::size_t>(n), 0.0);
  AddPrecisionTimesMean(m, h1, b1, n);
  AddPrecisionTimesMean(m, h2, b2, n);
  std::vector<double> h(h1.size());
  for (std::size_t k = 0; k < h.size(); ++k) h[k] = h1[k] + h2[k];
  return VectorDraw(h, m, n);
}

// Here a[1] is already the precision times the mean, so it goes to the draw without being
// multiplied by H.
MATRIX* WeightedMean(ValueCell* a, int code) {
  const OperandView hv = ViewArgument(a[0]);
  const std::int32_t n = hv.cols;
  std::vector<double> m = MeanOf(ViewArgument(a[1]), n, hv.cols, code);
  // The draw reads n entries of m, so an omitted vector has to be expanded to zeros.
  if (m.empty()) m.assign(static_cast<std::size_t>(n), 0.0);
  std::vector<double> h = PackedCopy(hv, BuiltinName(code));
  return VectorDraw(h, m, n);
}

// Posterior draw for one equation. CMOM has the k regressors first and the dependent variable
// last, a[1] is the residual precision, and a[2] and a[3] are the prior precision and mean.
MATRIX* SingleRegression(ValueCell* a, int code) {
  const OperandView cmomv = ViewArgument(a[0]), h0v = ViewArgument(a[2]);
  const std::int32_t k = h0v.rows;
  if (k != cmomv.rows - 1)
    RaiseError(603, cmomv.rows, cmomv.cols, BuiltinName(code), "Size of CMOM to be one larger than Prior Precision");
  const std::vector<double> b0 = MeanOf(ViewArgument(a[3]), h0v.cols, h0v.cols, code);
  const std::vector<double> cmom = PackedCopy(cmomv, BuiltinName(code));
  const std::vector<double> h0 = PackedCopy(h0v, BuiltinName(code));
  std::vector<double> h = h0;
  const double precision = a[1].value.real;
  // The loop covers only the leading k(k+1)/2 entries of cmom, which are X'X because the last row
  // is stored at the end. With k = 2 it uses entries 0 to 2; entries 3 and 4 are X'y and entry 5
  // is y'y.
  for (std::size_t i = 0; i < h.size(); ++i) h[i] += precision * cmom[i];
  std::vector<double> m(static_cast<std::size_t>(k));
  for (std::int32_t i = 0; i < k; ++i) m[i] = precision * cmom[PackedIndex(k, i)];
  // Uses the prior h0, not h, which by now includes the data.
  AddPrecisionTimesMean(m, h0, b0, k);
  return VectorDraw(h, m, k);
}

// Posterior draw for m equations sharing the same k regressors. CMOM holds the regressors first,
// then the m dependent variables; a[1] is the residual precision S. Coefficients are stacked
// equation by equation, so coefficient x of equation j is at j * k + x.
MATRIX* SystemRegression(ValueCell* a, int code) {
  const OperandView cmomv = ViewArgument(a[0]), sv = ViewArgument(a[1]), h0v = ViewArgument(a[2]),
                    b0v = ViewArgument(a[3]);
  if (ViewLength(b0v) != h0v.rows) RaiseError(602, b0v.rows, b0v.cols, h0v.rows, h0v.cols, BuiltinName(code));
  const std::int32_t m = sv.rows, k = cmomv.rows - m;
  // The product is formed in 64 bits so that large sizes cannot overflow and match by accident.
  if (std::int64_t{k} * m != h0v.rows)
    RaiseError(603, h0v.rows, h0v.cols, BuiltinName(code), "Size of CMOM to be Regressors + Equations");
  const std::vector<double> cmom = PackedCopy(cmomv, BuiltinName(code)), s = PackedCopy(sv, BuiltinName(code));
  const std::vector<double> h0 = PackedCopy(h0v, BuiltinName(code)), b0 = DenseColumns(b0v);
  const std::int32_t n = k * m;
  // H = H0 + S (x) X'X, block (i, j) of k x k holding S(i, j) X'X.
  std::vector<double> h = h0;
  for (std::int32_t r = 0; r < n; ++r)
    for (std::int32_t c = 0; c <= r; ++c) {
      // Splits a stacked position into equation and regressor: with k = 3, r = 7 is equation 2,
      // regressor 1. If k is 0, n is 0 and the division is not reached.
      const std::int32_t i = r / k, x = r % k, j = c / k, y = c % k;
      const double sij = i >= j ? s[PackedIndex(i, j)] : s[PackedIndex(j, i)];
      // x can be smaller than y even though c <= r: k = 3, r = 3, c = 2 give x = 0 and y = 2. The
      // indices are swapped to stay in the stored triangle.
      const double xx = x >= y ? cmom[PackedIndex(x, y)] : cmom[PackedIndex(y, x)];
      h[PackedIndex(r, c)] += sij * xx;
    }
  // mean = H0 vec(B0) + vec(X'Y S); X'Y(x, e) is CMOM(k + e, x).
  std::vector<double> mean(static_cast<std::size_t>(n), 0.0);
  AddPrecisionTimesMean(mean, h0, b0, n);
  for (std::int32_t j = 0; j < m; ++j)
    for (std::int32_t x = 0; x < k; ++x) {
      // Element (x, j) of X'Y S. The row k + e always exceeds x, so the CMOM index needs no swap,
      // while S does.
      double sum = 0;
      for (std::int32_t e = 0; e < m; ++e)
        sum += cmom[PackedIndex(k + e, x)] * (e >= j ? s[PackedIndex(e, j)] : s[PackedIndex(j, e)]);
      mean[static_cast<std::size_t>(j) * k + x] += sum;
    }
  double* out = nullptr;
  // The draw takes the shape of the prior mean; the length check above ensures that it has exactly
  // n elements.
  MATRIX* result = NewRealRectangular(b0v.rows, b0v.cols, &out);
  DrawFromPrecision(h, mean, out, n);
  return result;
}

const char* const kCmomSize = "Size of CMOM to be Cols(Beta) + Rows(Beta)";

// With v = (b, -1), v' CMOM v = b'X'Xb - 2b'X'y + y'y, the residual sum of squares. For X'X = 2,
// X'y = 3, y'y = 5 and b = 1 this is 2 - 6 + 5 = 1.
double ResidualSumOfSquares(ValueCell* a, int code) {
  const OperandView cmomv = ViewArgument(a[0]), bv = ViewArgument(a[1]);
  if (ViewLength(bv) + 1 != cmomv.rows) RaiseError(603, cmomv.rows, cmomv.cols, BuiltinName(code), kCmomSize);
  std::vector<double> v = DenseColumns(bv);
  v.push_back(-1.0);
  return SymPackedQuadForm(PackedCopy(cmomv, BuiltinName(code)).data(), v.data(), cmomv.rows);
}

// The matrix form of the same idea: V' CMOM V is the m by m residual cross-product matrix, on
// whatever scale CMOM has, as nothing is divided here.
MATRIX* ResidualMoments(ValueCell* a, int code) {
  const OperandView cmomv = ViewArgument(a[0]), bv = ViewArgument(a[1]);
  const std::int32_t k = bv.rows, m = bv.cols, rows = k + m;
  if (rows != cmomv.rows) RaiseError(603, cmomv.rows, cmomv.cols, BuiltinName(code), kCmomSize);
  // V = [B; -I], rows x m by columns.
  std::vector<double> v(static_cast<std::size_t>(rows) * m, 0.0);
  for (std::int32_t j = 0; j < m; ++j) {
    for (std::int32_t i = 0; i < k; ++i) v[static_cast<std::size_t>(j) * rows + i] = ViewReal(bv, i, j);
    // Column j picks dependent variable j with a -1 in row k + j; with k = m = 2, column 1 has it
    // at index 1 * 4 + 2 + 1 = 7.
    v[static_cast<std::size_t>(j) * rows + k + j] = -1.0;
  }
  std::vector<double> work(static_cast<std::size_t>(rows));
  double* out = nullptr;
  MATRIX* result = NewRealSymmetric(m, &out);
  SymPackedCrossProducts(PackedCopy(cmomv, BuiltinName(code)).data(), v.data(), out, work.data(), rows, m);
  return result;
}

}  // namespace

// Every helper returns a finished result before a[0] is overwritten, which matters because a[0] is
// also its first argument.
bool CallPosteriorDraw(int code, ValueCell* a) {
  switch (code) {
    case BuiltinCode("%RANMVPOST"): SetArray(a[0], TwoSources(a, code)); return true;
    case BuiltinCode("%RANMVPOSTHB"): SetArray(a[0], WeightedMean(a, code)); return true;
    case BuiltinCode("%RANMVPOSTCMOM"): SetArray(a[0], SingleRegression(a, code)); return true;
    case BuiltinCode("%RANMVKRONCMOM"): SetArray(a[0], SystemRegression(a, code)); return true;
    case BuiltinCode("%RSSCMOM"): SetReal(a[0], ResidualSumOfSquares(a, code)); return true;
    case BuiltinCode("%SIGMACMOM"): SetArray(a[0], ResidualMoments(a, code)); return true;
    default: return false;
  }
}

}  // namespace builtin
