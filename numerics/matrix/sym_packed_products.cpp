/*
 * Multiplies packed symmetric and lower-triangular matrices with vectors, dense matrices and each
 * other. Code that needs both triangles reads through Sym, which mirrors the index, while the
 * faster loops take a packed row as one contiguous run ending at the diagonal. Packed results are
 * computed for j <= i only; the other matrix results are dense and held by columns. Outputs are
 * written while inputs are still being read, so the two must not overlap, except where S itself is
 * updated.
 */
#include "numerics/matrix/sym_packed_products.h"

#include "numerics/kernels/vec_kernels.h"
#include "numerics/matrix/sym_packed.h"

namespace {

using Index = std::ptrdiff_t;

inline double Sym(const double* S, Index i, Index j) { return S[PackedIndex(i, j)]; }
// Packed storage has no place for the upper triangle, so its zeros are supplied here.
inline double Lower(const double* L, Index i, Index j) { return j <= i ? L[PackedRow(i) + j] : 0.0; }

// (S x)_i.
double SymRowTimes(const double* S, const double* x, Index i, Index n) {
  double s = 0.0;
  for (Index j = 0; j < n; ++j) s += Sym(S, i, j) * x[j];
  return s;
}

// Packed out = X A X' for the n x n X read through x(i, j): row i of out
// gathers (X A)(i, l) X(j, l) over l.
template <class Element>
void SandwichInto(Element x, const double* A, double* out, std::int32_t n) {
  // The rows are accumulated over l, so out has to start at zero.
  VecZero(out, static_cast<std::int32_t>(PackedSize(n)));
  for (Index i = 0; i < n; ++i) {
    double* row = out + PackedRow(i);
    for (Index l = 0; l < n; ++l) {
      double t = 0.0;
      // t does not depend on j, so computing it once per (i, l) keeps the work cubic in n.
      for (Index k = 0; k < n; ++k) t += x(i, k) * Sym(A, k, l);
      for (Index j = 0; j <= i; ++j) row[j] += t * x(j, l);
    }
  }
}

}  // namespace

double SymPackedInnerProduct(const double* A, const double* B, std::int32_t n) {
  double s = 0.0;
  for (Index i = 0; i < n; ++i) {
    const Index row = PackedRow(i);
    // Off-diagonal products count twice, for both triangles, and the diagonal once. With A = B of
    // rows (1), (2, 3) the sum is 1 + 8 + 9 = 18.
    s += 2.0 * VecDot(A + row, B + row, static_cast<std::int32_t>(i)) + A[row + i] * B[row + i];
  }
  return s;
}

double SymPackedQuadForm(const double* S, const double* x, std::int32_t n) {
  double s = 0.0;
  for (Index i = 0; i < n; ++i) {
    const double* row = S + PackedRow(i);
    // The doubled dot product covers the elements on both sides of the diagonal. Rows (1), (2, 3)
    // with x = (1, 1) give 1 + 7 = 8.
    s += x[i] * (2.0 * VecDot(row, x, static_cast<std::int32_t>(i)) + row[i] * x[i]);
  }
  return s;
}

void SymPackedQuadForms(const double* S, const double* X, double* out, std::int32_t m, std::int32_t n) {
  for (Index i = 0; i < n; ++i) out[i] = SymPackedQuadForm(S, X + i * m, m);
}

// Packed X' S X for the m x n X. work holds m doubles and keeps S times column i while row i of
// out is formed.
void SymPackedCrossProducts(const double* S, const double* X, double* out, double* work, std::int32_t m,
                            std::int32_t n) {
  for (Index i = 0; i < n; ++i) {
    SymPackedTimesVector(S, X + i * m, work, m);
    for (Index j = 0; j <= i; ++j) out[PackedRow(i) + j] = VecDot(X + j * m, work, m);
  }
}

void SymPackedTimesVector(const double* S, const double* x, double* y, std::int32_t n) {
  for (Index i = 0; i < n; ++i) y[i] = SymRowTimes(S, x, i, n);
}

// Gives the same product as SymPackedTimesVector but reads each packed row in sequence, using an
// off-diagonal element for both of its positions in one pass.
void SymPackedTimesVectorByRows(const double* S, const double* x, double* y, std::int32_t n) {
  VecZero(y, n);
  for (Index i = 0; i < n; ++i) {
    // __restrict promises that y does not share storage with S, which lets the updates below be
    // vectorised.
    const double* __restrict row = S + PackedRow(i);
    double* __restrict out = y;
    const double xi = x[i];
    // Row i below the diagonal gives y_i, and as column i it adds to
    // y_0..y_i-1 (unrolled by four so that pairs go through the vector unit).
    const double below = VecDot(row, x, static_cast<std::int32_t>(i));
    Index j = 0;
    // For i = 6 one pass handles 0 to 3 and the loop after it handles 4 and 5.
    for (; j + 4 <= i; j += 4) {
      out[j] += xi * row[j];
      out[j + 1] += xi * row[j + 1];
      out[j + 2] += xi * row[j + 2];
      out[j + 3] += xi * row[j + 3];
    }
    for (; j < i; ++j) out[j] += xi * row[j];
    // Later rows go on adding to y[i], so it is final only after the last row. Rows (1), (2, 3)
    // with x = (1, 1) give y = (3, 5).
    y[i] += below + row[i] * xi;
  }
}

void SymPackedTimesVectors(const double* S, const double* X, double* Y, std::int32_t m, std::int32_t k) {
  for (Index r = 0; r < k; ++r) SymPackedTimesVector(S, X + r * m, Y + r * m, m);
}

// Dense M S for a k x n M: column j is the sum over l of S(l, j) times column l of M.
void SymPackedTimesMatrix(const double* M, const double* S, double* out, std::int32_t k, std::int32_t n) {
  for (Index j = 0; j < n; ++j) {
    double* column = out + j * k;
    VecZero(column, k);
    for (Index l = 0; l < n; ++l) VecAddScaled(column, M + l * k, Sym(S, l, j), k);
  }
}

// Packed X S X' of order k for a k x m X, with work holding m doubles.
void SymPackedCongruence(const double* S, const double* X, double* out, double* work, std::int32_t m,
                         std::int32_t k) {
  for (Index i = 0; i < k; ++i) {
    // work = S times row i of X.
    for (Index a = 0; a < m; ++a) {
      double s = 0.0;
      for (Index b = 0; b < m; ++b) s += Sym(S, a, b) * X[b * k + i];
      work[a] = s;
    }
    for (Index j = 0; j <= i; ++j) {
      double s = 0.0;
      for (Index a = 0; a < m; ++a) s += X[a * k + j] * work[a];
      out[PackedRow(i) + j] = s;
    }
  }
}

// Packed B A B; B is symmetric and so serves as its own transpose.
void SymPackedSandwich(const double* A, const double* B, double* out, std::int32_t n) {
  SandwichInto([B](Index i, Index j) { return Sym(B, i, j); }, A, out, n);
}

// Diagonal of B A B alone, n doubles, without storing the full product.
void SymPackedSandwichDiagonal(const double* A, const double* B, double* out, std::int32_t n) {
  for (Index i = 0; i < n; ++i) {
    double s = 0.0;
    for (Index l = 0; l < n; ++l) {
      double t = 0.0;
      for (Index k = 0; k < n; ++k) t += Sym(B, i, k) * Sym(A, k, l);
      s += t * Sym(B, l, i);
    }
    out[i] = s;
  }
}

// Dense S P S. P need not be symmetric, so all n * n elements are formed, not just one triangle.
void SymPackedDenseSandwich(const double* P, const double* S, double* out, std::int32_t n) {
  VecZero(out, n * n);
  for (Index i = 0; i < n; ++i) {
    for (Index l = 0; l < n; ++l) {
      double t = 0.0;  // (S P)(i, l)
      for (Index k = 0; k < n; ++k) t += Sym(S, i, k) * P[l * n + k];
      for (Index j = 0; j < n; ++j) out[j * n + i] += t * Sym(S, l, j);
    }
  }
}

// Lower triangle of A B. A product of symmetric matrices is in general not symmetric, so the
// packed result stands for the whole product only when A and B commute.
void SymPackedProductLower(const double* A, const double* B, double* out, std::int32_t n) {
  for (Index i = 0; i < n; ++i) {
    for (Index j = 0; j <= i; ++j) {
      double s = 0.0;
      for (Index k = 0; k < n; ++k) s += Sym(A, i, k) * Sym(B, k, j);
      out[PackedRow(i) + j] = s;
    }
  }
}

void SymPackedSymProduct(const double* A, const double* B, double* out, std::int32_t n, std::int32_t m) {
  for (Index i = 0; i < n; ++i) {
    for (Index j = 0; j <= i; ++j) {
      double s = 0.0;
      // Element (i, j) of A B' + B A' for dense n x m matrices; the sum is symmetric by
      // construction, so one triangle holds all of it.
      for (Index k = 0; k < m; ++k) s += A[k * n + i] * B[k * n + j] + B[k * n + i] * A[k * n + j];
      out[PackedRow(i) + j] = s;
    }
  }
}

// Lower triangle of P Q' for dense n x m matrices; elements above the diagonal are not computed,
// even where they differ.
void CrossProductPacked(const double* P, const double* Q, double* out, std::int32_t n, std::int32_t m) {
  for (Index i = 0; i < n; ++i) {
    for (Index j = 0; j <= i; ++j) {
      double s = 0.0;
      for (Index k = 0; k < m; ++k) s += P[k * n + i] * Q[k * n + j];
      out[PackedRow(i) + j] = s;
    }
  }
}

void OuterRowProductsPacked(const double* P, const double* Q, double* out, std::int32_t m, std::int32_t n) {
  for (Index i = 0; i < n; ++i) {
    // Pairs the i-th run of m doubles in P with the j-th run in Q, which for matrices held by
    // columns is the lower triangle of P' Q.
    for (Index j = 0; j <= i; ++j) out[PackedRow(i) + j] = VecDot(P + i * m, Q + j * m, m);
  }
}

void SymPackedAddOuter(double* S, const double* x, std::int32_t n) { SymPackedAddScaledOuter(S, x, 1.0, n); }

void SymPackedAddScaledOuter(double* S, const double* x, double a, std::int32_t n) {
  // Row i receives a * x[i] times the first i + 1 elements of x. For a = 2 and x = (1, 3) the
  // additions are 2, then 6 and 18.
  for (Index i = 0; i < n; ++i) VecAddScaled(S + PackedRow(i), x, a * x[i], static_cast<std::int32_t>(i + 1));
}

void SymPackedAddSymOuter(double* S, const double* x, const double* y, std::int32_t n) {
  for (Index i = 0; i < n; ++i) {
    double* row = S + PackedRow(i);
    // Adds x y' + y x', so passing the same vector twice adds 2 x x'.
    for (Index j = 0; j <= i; ++j) row[j] += x[i] * y[j] + y[i] * x[j];
  }
}

void LowerPackedTimesVector(const double* L, const double* x, double* y, std::int32_t n) {
  // The dot product stops at the diagonal because the rest of the row is zero.
  for (Index i = 0; i < n; ++i) y[i] = VecDot(L + PackedRow(i), x, static_cast<std::int32_t>(i + 1));
}

void LowerPackedTransposeTimesVector(const double* L, const double* x, double* y, std::int32_t n) {
  for (Index i = 0; i < n; ++i) {
    double s = 0.0;
    // Walks down column i of L, whose elements are not adjacent in storage, starting at the
    // diagonal since those above it are zero.
    for (Index k = i; k < n; ++k) s += L[PackedRow(k) + i] * x[k];
    y[i] = s;
  }
}

void LowerPackedTimesVectors(const double* L, const double* X, double* Y, std::int32_t n, std::int32_t k) {
  for (Index r = 0; r < k; ++r) LowerPackedTimesVector(L, X + r * n, Y + r * n, n);
}

void MatrixTimesLowerPackedTranspose(const double* M, const double* L, double* out, std::int32_t k,
                                     std::int32_t n) {
  // Column j of M L' is the sum over l <= j of L(j, l) times column l of M.
  for (Index j = 0; j < n; ++j) {
    double* column = out + j * k;
    VecZero(column, k);
    for (Index l = 0; l <= j; ++l) VecAddScaled(column, M + l * k, L[PackedRow(j) + l], k);
  }
}

void MatrixTimesLowerPacked(const double* M, const double* L, double* out, std::int32_t k, std::int32_t n) {
  // Column j of M L is the sum over l >= j of L(l, j) times column l of M.
  for (Index j = 0; j < n; ++j) {
    double* column = out + j * k;
    VecZero(column, k);
    for (Index l = j; l < n; ++l) VecAddScaled(column, M + l * k, L[PackedRow(l) + j], k);
  }
}

// Dense S L', since the product of the two is in general neither symmetric nor triangular.
void SymPackedTimesLowerTranspose(const double* S, const double* L, double* out, std::int32_t n) {
  for (Index i = 0; i < n; ++i) {
    for (Index j = 0; j < n; ++j) {
      double s = 0.0;  // sum over k <= j of S(i, k) L(j, k)
      for (Index k = 0; k <= j; ++k) s += Sym(S, i, k) * L[PackedRow(j) + k];
      out[j * n + i] = s;
    }
  }
}

void LowerPackedTimesTranspose(const double* L, double* out, std::int32_t n) {
  for (Index i = 0; i < n; ++i) {
    for (Index j = 0; j <= i; ++j) {
      // Row j is the shorter one, so j + 1 terms suffice. Rows (2), (1, 2) of L give (4), (2, 5).
      out[PackedRow(i) + j] = VecDot(L + PackedRow(i), L + PackedRow(j), static_cast<std::int32_t>(j + 1));
    }
  }
}

// Packed L S L', reading L through Lower so that the shared loop sees its zeros.
void LowerPackedSandwich(const double* L, const double* S, double* out, std::int32_t n) {
  SandwichInto([L](Index i, Index j) { return Lower(L, i, j); }, S, out, n);
}

// Packed L' S L, the transposed counterpart of LowerPackedSandwich.
void LowerPackedCongruence(const double* L, const double* S, double* out, std::int32_t n) {
  VecZero(out, static_cast<std::int32_t>(PackedSize(n)));
  for (Index i = 0; i < n; ++i) {
    double* row = out + PackedRow(i);
    for (Index b = 0; b < n; ++b) {
      double t = 0.0;  // (L' S)(i, b)
      for (Index a = i; a < n; ++a) t += L[PackedRow(a) + i] * Sym(S, a, b);
      // Row b of L has b + 1 stored elements and row i of out has i + 1, so the shorter length
      // applies: 2 elements for i = 3, b = 1.
      const Index top = b < i ? b : i;
      VecAddScaled(row, L + PackedRow(b), t, static_cast<std::int32_t>(top + 1));
    }
  }
}

void LowerPackedToDense(const double* L, double* out, std::int32_t n) {
  for (Index j = 0; j < n; ++j) {
    // Writes the zeros above the diagonal too, so out needs no clearing beforehand.
    for (Index i = 0; i < n; ++i) out[j * n + i] = Lower(L, i, j);
  }
}
