// EIGEN and QZ run as programs: eigenvalues against numpy and scipy, and
// the decompositions checked by multiplying them out here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ParseNumbers;
using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::RunPython;
using testsupport::TaggedNumbers;
using Cx = std::complex<double>;

// Square matrices held by rows here, n x n.
struct Square {
  // Stays 0 with no elements in a default-made Square, such as the members of a fresh QzResult.
  int n = 0;
  std::vector<double> a;
  // Zero-based and by rows: with n = 4, element (1,2) is a[6]. There is no range check, so callers
  // confirm the element count before they index.
  double operator()(int i, int j) const { return a[static_cast<std::size_t>(i * n + j)]; }
};

// Seventeen significant digits let a double survive the trip through text unchanged. A whole
// number gets a decimal point added, so 3 becomes 3.0, while text that already has a point or an
// exponent, such as 0.25 or 1e+20, is left alone.
std::string Number(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  std::string s = text;
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

// ||a11,a12|a21,a22|| of a matrix held by rows.
std::string Literal(const Square& m) {
  // For rows 1,2 and 3,4 the result is ||1.0,2.0|3.0,4.0||. A single bar parts the rows and the
  // double bar closes the last one.
  std::string s = "||";
  for (int i = 0; i < m.n; ++i) {
    for (int j = 0; j < m.n; ++j) s += Number(m(i, j)) + (j + 1 < m.n ? "," : "");
    s += i + 1 < m.n ? "|" : "||";
  }
  return s;
}

// A SYMMETRIC declaration of `name` filled from the lower triangle.
std::string SymmetricSetup(const std::string& name, const Square& m) {
  // The upper triangle of m is never read, so m must be symmetric for later comparisons against
  // m(i,j) to make sense. Indices shift to the program's one-based ones: m(1,0) is assigned to
  // element (2,1).
  std::string s = "DECLARE SYMMETRIC " + name + "(" + std::to_string(m.n) + "," + std::to_string(m.n) + ")\n";
  for (int i = 0; i < m.n; ++i)
    for (int j = 0; j <= i; ++j)
      s += "COMPUTE " + name + "(" + std::to_string(i + 1) + "," + std::to_string(j + 1) + ")=" + Number(m(i, j)) + "\n";
  return s;
}

// Lines "tag value" for every element of an n x n RECTANGULAR, by columns.
std::string PrintMatrix(const std::string& tag, const std::string& name, int n) {
  // The column index runs in the outer loop, so the values arrive column by column, the order that
  // Columns undoes.
  return "DO j=1," + std::to_string(n) + "\n DO i=1," + std::to_string(n) + "\n  DISPLAY \"" + tag +
         "\" *.################ " + name + "(i,j)\n END DO\nEND DO\n";
}
std::string PrintVector(const std::string& tag, const std::string& name, int n) {
  return "DO i=1," + std::to_string(n) + "\n DISPLAY \"" + tag + "\" *.################ " + name + "(i)\nEND DO\n";
}
// Each line carries the real part and then the imaginary part, the order in which Pairs joins them
// again.
std::string PrintComplexVector(const std::string& tag, const std::string& name, int n) {
  return "DO i=1," + std::to_string(n) + "\n DISPLAY \"" + tag + "\" *.################ %REAL(" + name +
         "(i)) %IMAG(" + name + "(i))\nEND DO\n";
}
// After Pairs, element (i,j), counted from zero, is entry j * n + i of the list.
std::string PrintComplexMatrix(const std::string& tag, const std::string& name, int n) {
  return "DO j=1," + std::to_string(n) + "\n DO i=1," + std::to_string(n) + "\n  DISPLAY \"" + tag +
         "\" *.################ %REAL(" + name + "(i,j)) %IMAG(" + name + "(i,j))\n END DO\nEND DO\n";
}

// Column-major n x n read back from "tag" lines.
Square Columns(const std::vector<double>& v, int n) {
  // EXPECT rather than ASSERT, because a gtest ASSERT can only be used in a function returning
  // void. A wrong count is recorded as a failure and a zero matrix comes back.
  EXPECT_EQ(v.size(), static_cast<std::size_t>(n * n));
  Square m{n, std::vector<double>(static_cast<std::size_t>(n * n))};
  // The size test in the loop condition keeps a wrong count from being read past its end. With n =
  // 4, element (1,2) comes from v[9] and is stored at a[6].
  for (int j = 0; j < n && v.size() == m.a.size(); ++j)
    for (int i = 0; i < n; ++i) m.a[static_cast<std::size_t>(i * n + j)] = v[static_cast<std::size_t>(j * n + i)];
  return m;
}

// Takes the numbers two at a time as real and imaginary part. An odd number left at the end is
// dropped, so the callers check how many values came back.
std::vector<Cx> Pairs(const std::vector<double>& v) {
  std::vector<Cx> z;
  // Written as k + 1 < size because size - 1 would wrap round for an empty unsigned count.
  for (std::size_t k = 0; k + 1 < v.size(); k += 2) z.emplace_back(v[k], v[k + 1]);
  return z;
}

// Every element is followed by a blank, the last included, so two results can be put end to end as
// one input for Python. Seventeen digits keep the values exact.
std::string Joined(const Square& m) {
  std::ostringstream out;
  out.precision(17);
  for (double x : m.a) out << x << ' ';
  return out.str();
}

// max |X Y Z' - W| over the elements.
double ProductError(const Square& x, const Square& y, const Square& z, const Square& w) {
  // The size comes from x alone; the other three must be at least as large.
  const int n = x.n;
  double worst = 0.0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      double s = 0.0;
      for (int k = 0; k < n; ++k)
        for (int l = 0; l < n; ++l) s += x(i, k) * y(k, l) * z(j, l);
      worst = std::max(worst, std::fabs(s - w(i, j)));
    }
  return worst;
}

// Largest deviation of Q'Q from the identity: each pair of columns is multiplied out, and must
// give 1 for a column with itself and 0 otherwise.
double OrthogonalityError(const Square& q) {
  double worst = 0.0;
  for (int i = 0; i < q.n; ++i)
    for (int j = 0; j < q.n; ++j) {
      double s = 0.0;
      for (int k = 0; k < q.n; ++k) s += q(k, i) * q(k, j);
      worst = std::max(worst, std::fabs(s - (i == j ? 1.0 : 0.0)));
    }
  return worst;
}

// Plays the part of B when QZ is given only one matrix: Q T Z' must then multiply out to this.
Square Identity(int n) {
  Square m{n, std::vector<double>(static_cast<std::size_t>(n * n), 0.0)};
  for (int i = 0; i < n; ++i) m.a[static_cast<std::size_t>(i * n + i)] = 1.0;
  return m;
}

// An indefinite symmetric 4 x 4 matrix (eigenvalues of both signs).
const Square kSymmetric{4, {4.0, 1.0, -2.0, 0.5,  //
                            1.0, 3.0, 0.25, 1.5,  //
                            -2.0, 0.25, -1.0, 0.75,  //
                            0.5, 1.5, 0.75, 2.0}};

// The eigenvalues are compared with numpy's, but the vectors are tested by their defining
// equations, since an eigenvector's sign is arbitrary and two libraries may differ in it.
TEST(EigenInstructionTest, SymmetricMatrixMatchesNumpyEigh) {
  if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "numpy missing";
  const int n = 4;
  ProgramFolder folder;
  // One program makes all three EIGEN calls and prints each result under its own tag, so a single
  // output serves every check below.
  const ProgramResult r = folder.Run(SymmetricSetup("a", kSymmetric) + "EIGEN(EXPLAIN=share) a values vectors\n" +
                                     PrintVector("val", "values", n) + PrintMatrix("vec", "vectors", n) +
                                     PrintMatrix("share", "share", n) + "EIGEN(SCALE) a values2 scaled\n" +
                                     PrintMatrix("scaled", "scaled", n) + "EIGEN(DMATRIX=IDENTITY) a * idscaled\n" +
                                     PrintMatrix("ident", "idscaled", n));
  ASSERT_EQ(r.status, 0) << r.output;
  // numpy's eigh lists eigenvalues in ascending order; the [::-1] turns them round to the
  // descending order expected of EIGEN.
  const std::vector<double> want = ParseNumbers(RunPython(R"(
import sys, numpy as np
a = np.array([float(t) for t in sys.stdin.read().split()]).reshape(4, 4)
print(' '.join(repr(float(v)) for v in np.linalg.eigh(a)[0][::-1]))
)", Joined(kSymmetric)));
  const std::vector<double> values = TaggedNumbers(r.output, "val");
  ASSERT_EQ(values.size(), 4u);
  ASSERT_EQ(want.size(), 4u);
  for (int k = 0; k < n; ++k) EXPECT_NEAR(values[k], want[k], 1e-12) << k;
  // The values are descending, so the last is the smallest. Without a negative one, the zero
  // branch of factor below would go untested.
  ASSERT_LT(values[3], 0.0) << "the test needs a negative eigenvalue";

  const Square v = Columns(TaggedNumbers(r.output, "vec"), n);
  const Square share = Columns(TaggedNumbers(r.output, "share"), n);
  const Square scaled = Columns(TaggedNumbers(r.output, "scaled"), n);
  const Square ident = Columns(TaggedNumbers(r.output, "ident"), n);
  // The residual check below would also hold for a zero or rescaled column; this one pins the
  // columns to unit length and right angles.
  EXPECT_LT(OrthogonalityError(v), 1e-12);
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      double av = 0.0;
      for (int k = 0; k < n; ++k) av += kSymmetric(i, k) * v(k, j);
      EXPECT_NEAR(av, values[j] * v(i, j), 1e-10) << i << "," << j;
      // Column j's part of the diagonal element a(i,i), which equals the sum over j of v(i,j)^2
      // times the eigenvalue. A share can be negative, and in the third row the divisor is -1.
      EXPECT_NEAR(share(i, j), v(i, j) * v(i, j) * values[j] / kSymmetric(i, i), 1e-12);
      // Scaled columns are expected with the sign opposite to the plain vectors: an eigenvalue of
      // 4 would give -2 times the vector. A negative eigenvalue has no real root, so its column
      // must be zero.
      const double factor = values[j] > 0.0 ? -std::sqrt(values[j]) : 0.0;
      EXPECT_NEAR(scaled(i, j), factor * v(i, j), 1e-12) << i << "," << j;
      // Compared exactly: both options must print the same numbers, not merely close ones.
      EXPECT_EQ(ident(i, j), scaled(i, j));
    }
  }
  // The shares of a row add up to a(i,i) / a(i,i), negative shares included.
  for (int i = 0; i < n; ++i) {
    double sum = 0.0;
    for (int j = 0; j < n; ++j) sum += share(i, j);
    EXPECT_NEAR(sum, 1.0, 1e-12) << "row " << i;
  }
}

TEST(EigenInstructionTest, GeneralizedProblemMatchesScipyEigh) {
  if (!testsupport::PythonHas({"numpy", "scipy"})) GTEST_SKIP() << "scipy missing";
  const int n = 4;
  // Each diagonal element exceeds the sum of the others in its row, as 1.0 against 0.25 + 0.25 in
  // the last, so the matrix is positive definite, which scipy's eigh requires of its second
  // argument.
  const Square b{4, {2.0, 0.5, 0.0, 0.25,  //
                     0.5, 3.0, 0.5, 0.0,  //
                     0.0, 0.5, 1.5, 0.25,  //
                     0.25, 0.0, 0.25, 1.0}};
  ProgramFolder folder;
  const ProgramResult r =
      folder.Run(SymmetricSetup("a", kSymmetric) + SymmetricSetup("b", b) + "EIGEN(GENERALIZED=b) a values vectors\n" +
                 PrintVector("val", "values", n) + PrintMatrix("vec", "vectors", n));
  ASSERT_EQ(r.status, 0) << r.output;
  // The script splits its 32 numbers after the first 16, so a must be joined ahead of b.
  const std::vector<double> want = ParseNumbers(RunPython(R"(
import sys, numpy as np, scipy.linalg as sl
v = np.array([float(t) for t in sys.stdin.read().split()])
a, b = v[:16].reshape(4, 4), v[16:].reshape(4, 4)
print(' '.join(repr(float(x)) for x in sl.eigh(a, b, eigvals_only=True)[::-1]))
)", Joined(kSymmetric) + Joined(b)));
  const std::vector<double> values = TaggedNumbers(r.output, "val");
  ASSERT_EQ(values.size(), 4u);
  ASSERT_EQ(want.size(), 4u);
  for (int k = 0; k < n; ++k) EXPECT_NEAR(values[k], want[k], 1e-11) << k;
  const Square x = Columns(TaggedNumbers(r.output, "vec"), n);
  // Tests a x = value * b x column by column. The equation holds at any length or sign of x, so no
  // normalisation is assumed.
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      double ax = 0.0, bx = 0.0;
      for (int k = 0; k < n; ++k) {
        ax += kSymmetric(i, k) * x(k, j);
        bx += b(i, k) * x(k, j);
      }
      EXPECT_NEAR(ax, values[j] * bx, 1e-9) << i << "," << j;
    }
}

TEST(EigenInstructionTest, GeneralMatrixSortsComplexEigenvalues) {
  if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "numpy missing";
  // P diag(3, [[0.5, 1.2], [-1.2, 0.5]]) P^-1: roots 3 and 0.5 +- 1.2i.
  const std::vector<double> made = ParseNumbers(RunPython(R"(
import numpy as np
p = np.array([[1.0, 2.0, 0.0], [0.0, 1.0, 1.0], [1.0, 0.0, 1.0]])
m = np.array([[3.0, 0.0, 0.0], [0.0, 0.5, 1.2], [0.0, -1.2, 0.5]])
a = p @ m @ np.linalg.inv(p)
print(' '.join(repr(float(x)) for x in a.ravel()))
)"));
  // Square does no checking of its own, so the count must be right before a is built and indexed.
  ASSERT_EQ(made.size(), 9u);
  const Square a{3, made};
  const int n = 3;
  ProgramFolder folder;
  // All three EIGEN calls write to cv, so it is printed under a new tag after each call, before
  // the next one overwrites it.
  const ProgramResult r = folder.Run(
      "DECLARE RECTANGULAR a\nDECLARE VECTOR[COMPLEX] cv\nDECLARE RECTANGULAR[COMPLEX] ce\nCOMPUTE a=" + Literal(a) +
      "\nEIGEN(CVALUES=cv,CVECTORS=ce) a re rv\n" + PrintComplexVector("cv", "cv", n) +
      PrintComplexMatrix("ce", "ce", n) + PrintVector("parts", "re", n) + PrintMatrix("rv", "rv", n) +
      "EIGEN(CVALUES=cv,SORT=IMAGINARY) a\n" + PrintComplexVector("byimag", "cv", n) +
      "EIGEN(CVALUES=cv,SORT=REAL) a\n" + PrintComplexVector("byreal", "cv", n));
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<Cx> cv = Pairs(TaggedNumbers(r.output, "cv"));
  ASSERT_EQ(cv.size(), 3u);
  // The root 3 comes first by modulus, 3 against sqrt(0.25 + 1.44) = 1.3 for the pair.
  EXPECT_NEAR(cv[0].real(), 3.0, 1e-12);
  EXPECT_NEAR(cv[0].imag(), 0.0, 1e-12);
  EXPECT_NEAR(cv[1].real(), 0.5, 1e-12);
  EXPECT_NEAR(cv[2].real(), 0.5, 1e-12);
  // The two conjugates tie in modulus and in real part, so either may come first; only their size
  // and opposite signs are checked.
  EXPECT_NEAR(std::fabs(cv[1].imag()), 1.2, 1e-12);
  EXPECT_NEAR(cv[1].imag(), -cv[2].imag(), 1e-12);

  const std::vector<Cx> ce = Pairs(TaggedNumbers(r.output, "ce"));
  ASSERT_EQ(ce.size(), 9u);
  const std::vector<double> re = TaggedNumbers(r.output, "parts"), rv = TaggedNumbers(r.output, "rv");
  ASSERT_EQ(re.size(), 3u);
  ASSERT_EQ(rv.size(), 9u);
  for (int j = 0; j < n; ++j) {
    EXPECT_EQ(re[j], cv[j].real());
    double norm = 0.0;
    for (int i = 0; i < n; ++i) {
      // ce is held by columns, unlike a: element (0,2) is entry 6.
      const Cx vij = ce[static_cast<std::size_t>(j * n + i)];
      norm += std::norm(vij);
      EXPECT_EQ(rv[static_cast<std::size_t>(j * n + i)], vij.real());
      Cx av = 0.0;
      for (int k = 0; k < n; ++k) av += a(i, k) * ce[static_cast<std::size_t>(j * n + k)];
      EXPECT_LT(std::abs(av - cv[j] * vij), 1e-10) << i << "," << j;
    }
    // A zero vector would satisfy the residual check above, so the squared length must be clearly
    // positive.
    EXPECT_GT(norm, 0.5) << "eigenvector " << j << " is empty";
  }
  const std::vector<Cx> byImag = Pairs(TaggedNumbers(r.output, "byimag"));
  ASSERT_EQ(byImag.size(), 3u);
  // Sorted by imaginary part the roots are 1.2, 0 and -1.2, all distinct, so every position can be
  // checked; the real root 3 sits in the middle.
  EXPECT_NEAR(byImag[0].imag(), 1.2, 1e-12);
  EXPECT_NEAR(byImag[1].real(), 3.0, 1e-12);
  EXPECT_NEAR(byImag[2].imag(), -1.2, 1e-12);
  const std::vector<Cx> byReal = Pairs(TaggedNumbers(r.output, "byreal"));
  ASSERT_EQ(byReal.size(), 3u);
  // Only the first place is certain here, as the other two roots share the real part 0.5.
  EXPECT_NEAR(byReal[0].real(), 3.0, 1e-12);
}

// A 4 x 4 A with roots 0.5, -0.4 and 1.2 +- 0.9i (two inside the unit
// circle), built in numpy.
Square MadeTransition() {
  // The product p m p^-1 keeps the roots of m. Their moduli are 0.5, 0.4 and, for the pair,
  // sqrt(1.44 + 0.81) = 1.5, which the BLOCK and CUTOFF checks depend on.
  const std::vector<double> made = ParseNumbers(RunPython(R"(
import numpy as np
p = np.array([[1.0, 0.5, 0.0, 0.2], [0.0, 1.0, 0.3, 0.0], [0.4, 0.0, 1.0, 0.5], [0.0, 0.2, 0.0, 1.0]])
m = np.zeros((4, 4))
m[0, 0], m[1, 1] = 0.5, -0.4
m[2:, 2:] = [[1.2, 0.9], [-0.9, 1.2]]
a = p @ m @ np.linalg.inv(p)
print(' '.join(repr(float(x)) for x in a.ravel()))
)"));
  EXPECT_EQ(made.size(), 16u);
  return Square{4, made};
}

// The variable names are fixed, so the QZ call in the same program must store its results in cv,
// ev, q, z, lam and om. ReadQz looks for the tags used here.
std::string QzOutputs(int n) {
  return PrintComplexVector("cv", "cv", n) + PrintVector("ev", "ev", n) + PrintMatrix("Qmat", "q", n) +
         PrintMatrix("Zmat", "z", n) + PrintMatrix("Smat", "lam", n) + PrintMatrix("Tmat", "om", n);
}

struct QzResult {
  std::vector<Cx> roots;
  std::vector<double> realParts;
  // s is read from LAMBDA and t from OMEGA, so that A = Q S Z' and B = Q T Z'.
  Square q, z, s, t;
};

// Wrong matrix sizes are reported by Columns; the number of roots is left for ExpectSchurPair to
// check.
QzResult ReadQz(const std::string& output, int n) {
  QzResult r;
  r.roots = Pairs(TaggedNumbers(output, "cv"));
  r.realParts = TaggedNumbers(output, "ev");
  r.q = Columns(TaggedNumbers(output, "Qmat"), n);
  r.z = Columns(TaggedNumbers(output, "Zmat"), n);
  r.s = Columns(TaggedNumbers(output, "Smat"), n);
  r.t = Columns(TaggedNumbers(output, "Tmat"), n);
  return r;
}

// The ASSERTs in here leave only this helper, not the test that called it, so a caller that goes
// on to index the roots has to check their number itself.
void ExpectSchurPair(const QzResult& r, const Square& a, const Square& b, const std::string& what) {
  const int n = a.n;
  EXPECT_LT(ProductError(r.q, r.s, r.z, a), 1e-10) << what;
  EXPECT_LT(ProductError(r.q, r.t, r.z, b), 1e-10) << what;
  EXPECT_LT(OrthogonalityError(r.q), 1e-12) << what;
  EXPECT_LT(OrthogonalityError(r.z), 1e-12) << what;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < i; ++j) {
      EXPECT_EQ(r.t(i, j), 0.0) << what << " T(" << i << "," << j << ")";
      // A complex pair occupies a 2 x 2 block on the diagonal of S, so the element just below the
      // diagonal may be nonzero: S(1,0) is allowed, S(2,0) is not. T has to be strictly upper
      // triangular.
      if (i > j + 1) {
        EXPECT_EQ(r.s(i, j), 0.0) << what << " S(" << i << "," << j << ")";
      }
    }
  ASSERT_EQ(r.realParts.size(), static_cast<std::size_t>(n)) << what;
  ASSERT_EQ(r.roots.size(), static_cast<std::size_t>(n)) << what;
  for (int k = 0; k < n; ++k) EXPECT_EQ(r.realParts[k], r.roots[k].real()) << what;
}

TEST(QzInstructionTest, WithoutBTheRootsAreTheEigenvaluesOfA) {
  if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "numpy missing";
  const Square a = MadeTransition();
  const int n = 4;
  ProgramFolder folder;
  const std::string setup = "DECLARE RECTANGULAR a\nDECLARE VECTOR[COMPLEX] cv\nCOMPUTE a=" + Literal(a) + "\n";
  const ProgramResult r = folder.Run(setup + "QZ(CVALUES=cv,EVALUES=ev,Q=q,Z=z,LAMBDA=lam,OMEGA=om) a\n" + QzOutputs(n));
  ASSERT_EQ(r.status, 0) << r.output;
  const QzResult plain = ReadQz(r.output, n);
  ExpectSchurPair(plain, a, Identity(n), "no BLOCK");
  // Sums of the first four powers of the roots: symmetric in the roots,
  // so the order does not matter.
  const std::vector<double> want = ParseNumbers(RunPython(R"(
import sys, numpy as np
a = np.array([float(t) for t in sys.stdin.read().split()]).reshape(4, 4)
w = np.linalg.eigvals(a)
print(' '.join(repr(float(np.sum(w ** k).real)) for k in range(1, 5)))
)", Joined(a)));
  ASSERT_EQ(want.size(), 4u);
  // Four power sums determine four roots. The first is 0.5 - 0.4 + 1.2 + 1.2 = 2.5 and the second
  // 0.25 + 0.16 + 2 * (1.44 - 0.81) = 1.67; the imaginary parts of the conjugate pair cancel.
  for (int k = 1; k <= 4; ++k) {
    Cx sum = 0.0;
    for (const Cx& root : plain.roots) sum += std::pow(root, k);
    EXPECT_NEAR(sum.real(), want[k - 1], 1e-10) << "power " << k;
    EXPECT_NEAR(sum.imag(), 0.0, 1e-10) << "power " << k;
  }

  const ProgramResult below =
      folder.Run(setup + "QZ(CVALUES=cv,EVALUES=ev,Q=q,Z=z,LAMBDA=lam,OMEGA=om,BLOCK=BELOW,SIZE=k) a\n" + QzOutputs(n) +
                 "DISPLAY \"blocksize\" k\n");
  ASSERT_EQ(below.status, 0) << below.output;
  const QzResult moved = ReadQz(below.output, n);
  // Reordering the roots changes all four matrices, yet they must still multiply out to the same a
  // and identity.
  ExpectSchurPair(moved, a, Identity(n), "BLOCK=BELOW");
  EXPECT_EQ(TaggedNumbers(below.output, "blocksize"), std::vector<double>{2.0});
  ASSERT_EQ(moved.roots.size(), 4u);
  // Comparing two truth values checks both sides at once: the first two roots must lie inside the
  // unit circle and the last two must not.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(std::abs(moved.roots[k]) < 1.0, k < 2) << "root " << k;

  // A cutoff of 1.4 leaves only the complex pair above it; REAL selects
  // the two real roots.
  const ProgramResult above = folder.Run(setup + "QZ(CVALUES=cv,BLOCK=ABOVE,CUTOFF=1.4,SIZE=k) a\n" +
                                         PrintComplexVector("cv", "cv", n) + "DISPLAY \"blocksize\" k\n" +
                                         "QZ(CVALUES=cv,BLOCK=REAL,SIZE=k) a\n" + PrintComplexVector("realfirst", "cv", n) +
                                         "DISPLAY \"realsize\" k\n");
  ASSERT_EQ(above.status, 0) << above.output;
  const std::vector<Cx> high = Pairs(TaggedNumbers(above.output, "cv"));
  ASSERT_EQ(high.size(), 4u);
  EXPECT_EQ(TaggedNumbers(above.output, "blocksize"), std::vector<double>{2.0});
  for (int k = 0; k < 4; ++k) EXPECT_EQ(std::abs(high[k]) > 1.4, k < 2) << "root " << k;
  const std::vector<Cx> real = Pairs(TaggedNumbers(above.output, "realfirst"));
  ASSERT_EQ(real.size(), 4u);
  EXPECT_EQ(TaggedNumbers(above.output, "realsize"), std::vector<double>{2.0});
  // Exact zero is meant: a real root must carry no rounding residue in its imaginary part, or it
  // would count as complex here.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(real[k].imag() == 0.0, k < 2) << "root " << k;
}

TEST(QzInstructionTest, WithBTheRootsAreScipysGeneralizedEigenvalues) {
  if (!testsupport::PythonHas({"numpy", "scipy"})) GTEST_SKIP() << "scipy missing";
  const std::vector<double> made = ParseNumbers(RunPython(R"(
import numpy as np
g = np.random.default_rng(31)
print(' '.join(repr(float(x)) for x in g.standard_normal(50)))
)"));
  ASSERT_EQ(made.size(), 50u);
  const int n = 5;
  // The fixed seed gives the same 50 draws on each run; the first 25 fill a by rows and the rest
  // fill b.
  const Square a{n, std::vector<double>(made.begin(), made.begin() + 25)};
  const Square b{n, std::vector<double>(made.begin() + 25, made.end())};
  ProgramFolder folder;
  const ProgramResult r = folder.Run("DECLARE RECTANGULAR a b\nDECLARE VECTOR[COMPLEX] cv\nCOMPUTE a=" + Literal(a) +
                                     "\nCOMPUTE b=" + Literal(b) +
                                     "\nQZ(CVALUES=cv,EVALUES=ev,Q=q,Z=z,LAMBDA=lam,OMEGA=om) a b\n" + QzOutputs(n));
  ASSERT_EQ(r.status, 0) << r.output;
  const QzResult qz = ReadQz(r.output, n);
  ExpectSchurPair(qz, a, b, "with B");
  const std::vector<double> want = ParseNumbers(RunPython(R"(
import sys, numpy as np, scipy.linalg as sl
v = np.array([float(t) for t in sys.stdin.read().split()])
w = sl.eigvals(v[:25].reshape(5, 5), v[25:].reshape(5, 5))
print(' '.join(repr(float(x)) for z in w for x in (z.real, z.imag)))
)", Joined(a) + Joined(b)));
  std::vector<Cx> expected = Pairs(want);
  ASSERT_EQ(expected.size(), 5u);
  // Each root of scipy's matched with one of ours.
  std::vector<Cx> ours = qz.roots;
  // The two libraries may list the roots in different orders, so each expected root takes the
  // nearest one left. The erase stops one computed root from matching twice.
  for (const Cx& e : expected) {
    auto nearest = std::min_element(ours.begin(), ours.end(),
                                    [&](const Cx& x, const Cx& y) { return std::abs(x - e) < std::abs(y - e); });
    // min_element returns end() for an empty list, which must not be dereferenced.
    ASSERT_NE(nearest, ours.end());
    // Relative for roots larger than 1 in modulus and absolute below that: a modulus of 20 allows
    // 2e-8, one of 0.3 allows 1e-9.
    EXPECT_LT(std::abs(*nearest - e), 1e-9 * std::max(1.0, std::abs(e))) << e;
    ours.erase(nearest);
  }
}

// With these matrices det(A - x B) = (2 - x) * 3, so 2 is the only finite root.
TEST(QzInstructionTest, ASingularBGivesNaRoots) {
  // B = diag(1, 0): the second root is infinite, NA in both parts.
  ProgramFolder folder;
  const ProgramResult r = folder.Run(
      "DECLARE VECTOR[COMPLEX] cv\nQZ(CVALUES=cv,EVALUES=ev) ||2.0,1.0|0.0,3.0|| ||1.0,0.0|0.0,0.0||\n"
      "DO i=1,2\n DISPLAY \"root\" %REAL(cv(i)) %IMAG(cv(i)) ev(i)\nEND DO\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<double> roots = TaggedNumbers(r.output, "root");
  ASSERT_EQ(roots.size(), 6u);
  // Counted rather than looked up by position, because the test does not fix which of the two
  // roots comes first.
  int finite = 0;
  for (int k = 0; k < 2; ++k) {
    // Each line holds three numbers: real part, imaginary part and the EVALUES entry, so root k
    // starts at 3 * k.
    const double re = roots[static_cast<std::size_t>(3 * k)];
    if (std::isnan(re)) {
      EXPECT_TRUE(std::isnan(roots[static_cast<std::size_t>(3 * k + 1)]));
      EXPECT_TRUE(std::isnan(roots[static_cast<std::size_t>(3 * k + 2)]));
    } else {
      ++finite;
      EXPECT_NEAR(re, 2.0, 1e-14);
      EXPECT_EQ(roots[static_cast<std::size_t>(3 * k + 2)], re);
    }
  }
  // Without this count, two NA roots would pass the loop above.
  EXPECT_EQ(finite, 1);
}

}  // namespace
