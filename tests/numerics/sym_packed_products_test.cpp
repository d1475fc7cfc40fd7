// Products of packed symmetric and packed lower-triangular matrices against
// naive dense products, and the structure matrices against the identities
// that define them.
#include "numerics/matrix/sym_packed_products.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "numerics/matrix/structure_matrices.h"
#include "tests/numerics/matrix_fixtures.h"

namespace {

using matrixtest::Matrix;
using matrixtest::Multiply;
using matrixtest::Transpose;
using matrixtest::Unpack;
using matrixtest::UnpackLower;

// n and m differ so that a routine which swaps its two dimensions cannot agree with the reference
// by chance.
constexpr int n = 4;  // order of the square arguments
constexpr int m = 3;  // second dimension of the rectangular ones

// Inputs shared by the cases: packed A, B (symmetric) and L (lower), dense
// n x m P and Q, dense n x n Ssq, vectors x and y of length n.
struct Inputs {
  // A packed matrix of order 4 has 10 elements. B and L are built the same way and differ in how
  // they are read: Unpack mirrors the triangle, while UnpackLower leaves zeros above the diagonal.
  Matrix A = matrixtest::RandomSpdPacked(n, 1);
  Matrix B = matrixtest::Pack(matrixtest::RandomMatrix(n, n, 2), n);
  Matrix L = matrixtest::Pack(matrixtest::RandomMatrix(n, n, 3), n);
  Matrix P = matrixtest::RandomMatrix(n, m, 4);   // n x m
  Matrix Q = matrixtest::RandomMatrix(n, m, 5);   // n x m
  Matrix Ssq = matrixtest::RandomMatrix(n, n, 6); // dense n x n
  Matrix x = matrixtest::RandomMatrix(n, 1, 7);
  Matrix y = matrixtest::RandomMatrix(n, 1, 8);
};

// compute calls the routine under test and reference builds the same result from dense products.
// Both return a Matrix, scalars as a single element, so one comparison serves all cases.
struct ProductCase {
  const char* name;
  std::function<Matrix(const Inputs&)> compute;
  std::function<Matrix(const Inputs&)> reference;
};

// Packs a dense product for comparison with a packed result. The order is a parameter because some
// products are m x m rather than n x n.
Matrix Lower(const Matrix& dense, int order) { return matrixtest::Pack(dense, order); }

TEST(SymPackedProducts, AgreeWithDenseProducts) {
  const Inputs in;
  // The reference lambdas capture these dense forms by reference, so they must outlive the loop
  // that runs the cases.
  const Matrix Ad = Unpack(in.A, n), Bd = Unpack(in.B, n), Ld = UnpackLower(in.L, n);
  const std::vector<ProductCase> cases = {
      {"InnerProduct",
       [](const Inputs& v) { return Matrix{SymPackedInnerProduct(v.A.data(), v.B.data(), n)}; },
       [&](const Inputs&) {
         // The inner product of two symmetric matrices, the sum of a_ij * b_ij, equals the trace
         // of AB.
         const Matrix ab = Multiply(Ad, Bd, n, n, n);
         double t = 0;
         for (int i = 0; i < n; ++i) t += ab[i * n + i];
         return Matrix{t};
       }},
      {"QuadForm", [](const Inputs& v) { return Matrix{SymPackedQuadForm(v.A.data(), v.x.data(), n)}; },
       [&](const Inputs& v) { return Multiply(v.x, Multiply(Ad, v.x, n, n, 1), 1, n, 1); }},
      {"QuadForms",
       [](const Inputs& v) {
         Matrix out(m);
         SymPackedQuadForms(v.A.data(), v.P.data(), out.data(), n, m);
         return out;
       },
       [&](const Inputs& v) {
         const Matrix c = Multiply(Transpose(v.P, n, m), Multiply(Ad, v.P, n, n, m), m, n, m);
         Matrix d(m);
         // Quadratic form i uses column i of P, which makes it the i-th diagonal element of P'AP.
         for (int i = 0; i < m; ++i) d[i] = c[i * m + i];
         return d;
       }},
      {"CrossProducts",
       [](const Inputs& v) {
         // The result is m x m packed, 6 elements, while the work vector has the length of a
         // column of P, n.
         Matrix out(m * (m + 1) / 2), work(n);
         SymPackedCrossProducts(v.A.data(), v.P.data(), out.data(), work.data(), n, m);
         return out;
       },
       [&](const Inputs& v) { return Lower(Multiply(Transpose(v.P, n, m), Multiply(Ad, v.P, n, n, m), m, n, m), m); }},
      {"TimesVector",
       [](const Inputs& v) {
         Matrix y(n);
         SymPackedTimesVector(v.A.data(), v.x.data(), y.data(), n);
         return y;
       },
       [&](const Inputs& v) { return Multiply(Ad, v.x, n, n, 1); }},
      {"TimesVectorByRows",
       [](const Inputs& v) {
         // Must give the same Ax as TimesVector, so both share one reference formula.
         Matrix y(n);
         SymPackedTimesVectorByRows(v.A.data(), v.x.data(), y.data(), n);
         return y;
       },
       [&](const Inputs& v) { return Multiply(Ad, v.x, n, n, 1); }},
      {"TimesVectors",
       [](const Inputs& v) {
         Matrix y(n * m);
         SymPackedTimesVectors(v.A.data(), v.P.data(), y.data(), n, m);
         return y;
       },
       [&](const Inputs& v) { return Multiply(Ad, v.P, n, n, m); }},
      {"TimesMatrix",
       [](const Inputs& v) {
         // The routine multiplies A from the left, so its argument needs n columns; P is
         // transposed to get an m x n matrix.
         const Matrix M = Transpose(v.P, n, m);  // m x n
         Matrix out(m * n);
         SymPackedTimesMatrix(M.data(), v.A.data(), out.data(), m, n);
         return out;
       },
       [&](const Inputs& v) { return Multiply(Transpose(v.P, n, m), Ad, m, n, n); }},
      {"Congruence",
       [](const Inputs& v) {
         // X is P', so XAX' has the same value as P'AP in CrossProducts; what changes is that the
         // argument is stored transposed.
         const Matrix X = Transpose(v.P, n, m);  // m x n
         Matrix out(m * (m + 1) / 2), work(n);
         SymPackedCongruence(v.A.data(), X.data(), out.data(), work.data(), n, m);
         return out;
       },
       [&](const Inputs& v) {
         const Matrix X = Transpose(v.P, n, m);
         return Lower(Multiply(X, Multiply(Ad, v.P, n, n, m), m, n, m), m);
       }},
      {"Sandwich",
       [](const Inputs& v) {
         // The fill of 9 exposes a routine that adds to its output without clearing it, or leaves
         // an element unwritten. A zero fill would hide both.
         Matrix out(n * (n + 1) / 2, 9.0);
         // The first argument is the middle matrix and the second the outer one: the result is
         // BAB.
         SymPackedSandwich(v.A.data(), v.B.data(), out.data(), n);
         return out;
       },
       [&](const Inputs&) { return Lower(Multiply(Bd, Multiply(Ad, Bd, n, n, n), n, n, n), n); }},
      {"SandwichDiagonal",
       [](const Inputs& v) {
         Matrix out(n);
         SymPackedSandwichDiagonal(v.A.data(), v.B.data(), out.data(), n);
         return out;
       },
       [&](const Inputs&) {
         const Matrix bab = Multiply(Bd, Multiply(Ad, Bd, n, n, n), n, n, n);
         Matrix d(n);
         for (int i = 0; i < n; ++i) d[i] = bab[i * n + i];
         return d;
       }},
      {"DenseSandwich",
       [](const Inputs& v) {
         Matrix out(n * n, 9.0);
         // Ssq is not symmetric, so neither is A Ssq A, and the full n x n result has to be
         // compared.
         SymPackedDenseSandwich(v.Ssq.data(), v.A.data(), out.data(), n);
         return out;
       },
       [&](const Inputs& v) { return Multiply(Ad, Multiply(v.Ssq, Ad, n, n, n), n, n, n); }},
      {"ProductLower",
       [](const Inputs& v) {
         Matrix out(n * (n + 1) / 2);
         // AB is in general not symmetric although A and B are, so the packed output holds one
         // triangle and the other cannot be recovered from it.
         SymPackedProductLower(v.A.data(), v.B.data(), out.data(), n);
         return out;
       },
       [&](const Inputs&) { return Lower(Multiply(Ad, Bd, n, n, n), n); }},
      {"SymProduct",
       [](const Inputs& v) {
         Matrix out(n * (n + 1) / 2);
         // Forms PQ' + QP', which is symmetric, so its packed triangle describes all of it.
         SymPackedSymProduct(v.P.data(), v.Q.data(), out.data(), n, m);
         return out;
       },
       [&](const Inputs& v) {
         Matrix s = Multiply(v.P, Transpose(v.Q, n, m), n, m, n);
         const Matrix t = Multiply(v.Q, Transpose(v.P, n, m), n, m, n);
         for (std::size_t i = 0; i < s.size(); ++i) s[i] += t[i];
         return Lower(s, n);
       }},
      {"CrossProductPacked",
       [](const Inputs& v) {
         Matrix out(n * (n + 1) / 2);
         // Forms PQ', of order n, with the sum running over the m columns.
         CrossProductPacked(v.P.data(), v.Q.data(), out.data(), n, m);
         return out;
       },
       [&](const Inputs& v) { return Lower(Multiply(v.P, Transpose(v.Q, n, m), n, m, n), n); }},
      {"OuterRowProductsPacked",
       [](const Inputs& v) {
         Matrix out(m * (m + 1) / 2);
         // Forms P'Q, of order m, with the sum running over the n rows; hence the output of 6
         // elements rather than 10.
         OuterRowProductsPacked(v.P.data(), v.Q.data(), out.data(), n, m);
         return out;
       },
       [&](const Inputs& v) { return Lower(Multiply(Transpose(v.P, n, m), v.Q, m, n, m), m); }},
      {"AddOuter",
       [](const Inputs& v) {
         // The update works in place, so it runs on a copy; the inputs are const and shared with
         // the other cases.
         Matrix s = v.A;
         SymPackedAddOuter(s.data(), v.x.data(), n);
         return s;
       },
       [&](const Inputs& v) {
         Matrix s = Ad;
         // The same array serves as an n x 1 column and a 1 x n row, so xx' needs no transpose.
         const Matrix xx = Multiply(v.x, v.x, n, 1, n);
         for (std::size_t i = 0; i < s.size(); ++i) s[i] += xx[i];
         return Lower(s, n);
       }},
      {"AddScaledOuter",
       [](const Inputs& v) {
         Matrix s = v.A;
         // A negative factor makes this a downdate, so the result need not stay positive definite.
         SymPackedAddScaledOuter(s.data(), v.x.data(), -2.5, n);
         return s;
       },
       [&](const Inputs& v) {
         Matrix s = Ad;
         const Matrix xx = Multiply(v.x, v.x, n, 1, n);
         for (std::size_t i = 0; i < s.size(); ++i) s[i] += -2.5 * xx[i];
         return Lower(s, n);
       }},
      {"AddSymOuter",
       [](const Inputs& v) {
         Matrix s = v.A;
         SymPackedAddSymOuter(s.data(), v.x.data(), v.y.data(), n);
         return s;
       },
       [&](const Inputs& v) {
         Matrix s = Ad;
         const Matrix xy = Multiply(v.x, v.y, n, 1, n), yx = Multiply(v.y, v.x, n, 1, n);
         // Adding both xy' and yx' keeps the update symmetric, as a packed result requires.
         for (std::size_t i = 0; i < s.size(); ++i) s[i] += xy[i] + yx[i];
         return Lower(s, n);
       }},
      {"LowerTimesVector",
       [](const Inputs& v) {
         Matrix y(n);
         LowerPackedTimesVector(v.L.data(), v.x.data(), y.data(), n);
         return y;
       },
       [&](const Inputs& v) { return Multiply(Ld, v.x, n, n, 1); }},
      {"LowerTransposeTimesVector",
       [](const Inputs& v) {
         Matrix y(n);
         // Takes the same packed L as LowerTimesVector but applies L', without the caller
         // transposing anything.
         LowerPackedTransposeTimesVector(v.L.data(), v.x.data(), y.data(), n);
         return y;
       },
       [&](const Inputs& v) { return Multiply(Transpose(Ld, n, n), v.x, n, n, 1); }},
      {"LowerTimesVectors",
       [](const Inputs& v) {
         Matrix y(n * m);
         LowerPackedTimesVectors(v.L.data(), v.P.data(), y.data(), n, m);
         return y;
       },
       [&](const Inputs& v) { return Multiply(Ld, v.P, n, n, m); }},
      {"MatrixTimesLowerTranspose",
       [](const Inputs& v) {
         const Matrix M = Transpose(v.P, n, m);
         Matrix out(m * n);
         // Multiplies by L' on the right, while MatrixTimesLower uses L itself; L is not
         // symmetric, so mixing up the two changes the result.
         MatrixTimesLowerPackedTranspose(M.data(), v.L.data(), out.data(), m, n);
         return out;
       },
       [&](const Inputs& v) { return Multiply(Transpose(v.P, n, m), Transpose(Ld, n, n), m, n, n); }},
      {"MatrixTimesLower",
       [](const Inputs& v) {
         const Matrix M = Transpose(v.P, n, m);
         Matrix out(m * n);
         MatrixTimesLowerPacked(M.data(), v.L.data(), out.data(), m, n);
         return out;
       },
       [&](const Inputs& v) { return Multiply(Transpose(v.P, n, m), Ld, m, n, n); }},
      {"SymTimesLowerTranspose",
       [](const Inputs& v) {
         Matrix out(n * n);
         // The product AL' has no symmetry, so the output is a full n x n matrix.
         SymPackedTimesLowerTranspose(v.A.data(), v.L.data(), out.data(), n);
         return out;
       },
       [&](const Inputs&) { return Multiply(Ad, Transpose(Ld, n, n), n, n, n); }},
      {"LowerTimesTranspose",
       [](const Inputs& v) {
         Matrix out(n * (n + 1) / 2);
         LowerPackedTimesTranspose(v.L.data(), out.data(), n);
         return out;
       },
       [&](const Inputs&) { return Lower(Multiply(Ld, Transpose(Ld, n, n), n, n, n), n); }},
      {"LowerSandwich",
       [](const Inputs& v) {
         Matrix out(n * (n + 1) / 2, 9.0);
         // Forms LAL'. LowerPackedCongruence below takes the same arguments but puts the transpose
         // on the left, L'AL.
         LowerPackedSandwich(v.L.data(), v.A.data(), out.data(), n);
         return out;
       },
       [&](const Inputs&) { return Lower(Multiply(Ld, Multiply(Ad, Transpose(Ld, n, n), n, n, n), n, n, n), n); }},
      {"LowerCongruence",
       [](const Inputs& v) {
         Matrix out(n * (n + 1) / 2, 9.0);
         LowerPackedCongruence(v.L.data(), v.A.data(), out.data(), n);
         return out;
       },
       [&](const Inputs&) { return Lower(Multiply(Transpose(Ld, n, n), Multiply(Ad, Ld, n, n, n), n, n, n), n); }},
      {"LowerToDense",
       [](const Inputs& v) {
         Matrix out(n * n, 9.0);
         // The reference has zeros above the diagonal, so the routine must write them over the
         // fill of 9.
         LowerPackedToDense(v.L.data(), out.data(), n);
         return out;
       },
       [&](const Inputs&) { return Ld; }},
  };
  for (const auto& c : cases) {
    // Routine and reference see the same inputs, and the case name in the message tells which
    // product failed.
    EXPECT_LT(matrixtest::RelativeError(c.compute(in), c.reference(in)), 1e-14) << c.name;
  }
}

TEST(SymPackedProducts, InnerProductOfAWorkedMatrix) {
  const Matrix a = {1, 2, 3};
  // The packed {1, 2, 3} is [[1,2],[2,3]]. Its off-diagonal element counts twice: 1 + 2 * 4 + 9 =
  // 18.
  EXPECT_EQ(SymPackedInnerProduct(a.data(), a.data(), 2), 18.0);
}

TEST(StructureMatrices, WorkedOrderTwo) {
  Matrix k(16), d(12);
  CommutationMatrix(k.data(), 2);
  DuplicationMatrix(d.data(), 2);
  // Held by columns, as is dExpected. K swaps elements 1 and 2 of vec(M), the two off-diagonal
  // ones; the middle column of D copies the single packed off-diagonal element to both places.
  const Matrix kExpected = {1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
  const Matrix dExpected = {1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1};
  EXPECT_EQ(k, kExpected);
  EXPECT_EQ(d, dExpected);
}

TEST(StructureMatrices, DefiningIdentities) {
  // Order 1 is the edge case, where the strict triangle is empty.
  for (int order : {1, 3, 4}) {
    const int sq = order * order, half = order * (order + 1) / 2, strict = order * (order - 1) / 2;
    const Matrix M = matrixtest::RandomMatrix(order, order, 11);  // vec(M) is M itself
    const Matrix Mt = Transpose(M, order, order);
    Matrix sym(sq), skew(sq);
    for (int i = 0; i < sq; ++i) {
      sym[i] = M[i] + Mt[i];
      skew[i] = M[i] - Mt[i];
    }
    Matrix vech, vechStrict;
    // The half vectors run along the rows of the lower triangle, as packed storage does. For order
    // 3, vech takes (0,0), (1,0), (1,1), (2,0), (2,1), (2,2), and the strict version drops the
    // diagonal.
    for (int r = 0; r < order; ++r) {
      for (int c = 0; c <= r; ++c) {
        vech.push_back(M[c * order + r]);
        if (c < r) vechStrict.push_back(M[c * order + r]);
      }
    }
    Matrix symVech = matrixtest::Pack(sym, order), skewStrict;
    for (int r = 0; r < order; ++r) {
      for (int c = 0; c < r; ++c) skewStrict.push_back(skew[c * order + r]);
    }
    // For order 3 the sizes are sq = 9, half = 6 and strict = 3. For order 1 Es and Ds have no
    // elements, yet their builders are still called and must write nothing.
    Matrix K(sq * sq), D(sq * half), Dplus(half * sq), E(half * sq), Es(strict * sq), Ds(sq * strict);
    CommutationMatrix(K.data(), order);
    DuplicationMatrix(D.data(), order);
    DuplicationPseudoInverse(Dplus.data(), order);
    EliminationMatrix(E.data(), order);
    StrictEliminationMatrix(Es.data(), order);
    SkewDuplicationMatrix(Ds.data(), order);
    // Exact equality works here because each product merely picks, copies or negates elements.
    EXPECT_EQ(Multiply(K, M, sq, sq, 1), Mt) << order;
    EXPECT_EQ(Multiply(D, symVech, sq, half, 1), sym) << order;
    // Averaging the two equal off-diagonal elements of a symmetric matrix returns them without
    // rounding, so this can be exact too.
    EXPECT_EQ(Multiply(Dplus, sym, half, sq, 1), symVech) << order;
    EXPECT_EQ(Multiply(E, M, half, sq, 1), vech) << order;
    if (strict > 0) {
      EXPECT_EQ(Multiply(Es, M, strict, sq, 1), vechStrict) << order;
      // Ds restores both triangles from the strict lower one, with the sign reversed above the
      // diagonal and zeros on it.
      EXPECT_EQ(Multiply(Ds, skewStrict, sq, strict, 1), skew) << order;
    }
  }
}

}  // namespace
