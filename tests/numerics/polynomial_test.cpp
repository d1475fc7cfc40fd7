/*
 * Checks polynomial arithmetic, series division, building from lag lists and root finding against
 * hand-worked results and numpy. A Polynomial is a coefficient pointer, constant term first, plus
 * a degree; From lends it a test vector and Coefficients copies a result out for comparison.
 * Results are written into a record that the tests reuse from call to call, all between the
 * fixture's MemPushTemp and MemPopTemp.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <vector>

#include "core/memory/ememory.h"
#include "core/text/na_value.h"
#include "numerics/polynomial/polynomial.h"
#include "tests/numerics/number_text.h"
#include "tests/support/oracle.h"

namespace {

// The polynomial points into the vector and owns nothing, so the vector must stay alive, and From
// must be called again after it is reassigned. The degree follows from the size alone, even when
// the top coefficients are 0.
Polynomial From(std::vector<double>& c) {
  Polynomial p;
  p.coefficients = c.data();
  p.degree = static_cast<std::int32_t>(c.size()) - 1;
  return p;
}

std::vector<double> Coefficients(const Polynomial& p) { return {p.coefficients, p.coefficients + p.degree + 1}; }

class PolynomialTest : public ::testing::Test {
 protected:
  void SetUp() override { MemPushTemp(); }
  void TearDown() override { MemPopTemp(); }
};

TEST_F(PolynomialTest, ArithmeticAndEvaluation) {
  std::vector<double> a = {1, -0.5}, b = {2, 0, 3};
  const Polynomial pa = From(a), pb = From(b);
  Polynomial r;
  r.Add(pa, pb);
  EXPECT_EQ(Coefficients(r), (std::vector<double>{3, -0.5, 3}));
  r.Subtract(pa, pb);
  EXPECT_EQ(Coefficients(r), (std::vector<double>{-1, -0.5, -3}));
  r.Multiply(pa, pb);
  EXPECT_EQ(Coefficients(r), (std::vector<double>{2, -1, 3, -1.5}));
  EXPECT_EQ(r.Evaluate(2.0), 2 - 2 + 12 - 12);
  EXPECT_EQ(r.Evaluate(-1.0), 2 + 1 + 3 + 1.5);
  // The record may be its own operand.
  r.Multiply(r, pa);
  EXPECT_EQ(Coefficients(r), (std::vector<double>{2, -2, 3.5, -3, 0.75}));

  std::vector<double> one = {1};
  // The quotient is a power series cut at the given degree. Each coefficient is the numerator's
  // plus 0.5 times the previous quotient coefficient, so 1 / (1 - 0.5z) gives the powers of 0.5.
  r.Divide(From(one), pa, 4);
  EXPECT_EQ(Coefficients(r), (std::vector<double>{1, 0.5, 0.25, 0.125, 0.0625}));
  // (2 + 3z^2) / (1 - 0.5z) to degree 3 by the recurrence, worked by hand.
  r.Divide(pb, pa, 3);
  EXPECT_EQ(Coefficients(r), (std::vector<double>{2, 1, 3.5, 1.75}));

  // Lag 1 appears twice and the later value, -0.5, replaces 0.7 instead of adding to it. The
  // constant term is set to 1 without being listed.
  const std::int32_t lags[] = {1, 4, 1};
  const double values[] = {0.7, -0.2, -0.5};
  r.FromLagList(lags, values, 3, 4, nullptr);
  EXPECT_EQ(Coefficients(r), (std::vector<double>{1, -0.5, 0, 0, -0.2}));
  // Lags 9 and -1 do not fit a polynomial of degree 2 and are ignored, leaving 1 padded with
  // zeros.
  const std::int32_t outside[] = {9, -1};
  r.FromLagList(outside, values, 2, 2, nullptr);
  EXPECT_EQ(Coefficients(r), (std::vector<double>{1, 0, 0}));
}

TEST_F(PolynomialTest, RootsComeInDecreasingModulus) {
  struct Case {
    std::vector<double> c;
    std::vector<Complex> roots;
    std::int32_t real;
  };
  // Roots of equal modulus have a fixed order here: 1 before -1, and the positive imaginary part
  // before the negative one.
  const std::vector<Case> cases = {
      {{1, -0.5}, {{2, 0}}, 1},
      {{1, -0.75, 0.125}, {{4, 0}, {2, 0}}, 2},  // (1 - 0.5z)(1 - 0.25z)
      {{1, 0, -1}, {{1, 0}, {-1, 0}}, 2},
      {{0, 1, -1}, {{1, 0}, {0, 0}}, 2},  // z - z^2
      {{1, 0, 1}, {{0, 1}, {0, -1}}, 0},
  };
  for (const Case& c : cases) {
    std::vector<double> coefficients = c.c;
    Polynomial p = From(coefficients);
    const Complex* roots = p.Roots(nullptr);
    for (std::size_t i = 0; i < c.roots.size(); ++i) {
      EXPECT_NEAR(roots[i].re, c.roots[i].re, 1e-14) << "case " << c.c[1] << " root " << i;
      EXPECT_NEAR(roots[i].im, c.roots[i].im, 1e-14) << "case " << c.c[1] << " root " << i;
    }
    double real[4];
    EXPECT_EQ(p.RealRoots(real), c.real);
  }
  std::vector<double> c = {1, -0.5};
  EXPECT_NEAR(From(c).SmallestRootModulus(), 2, 1e-15);
  // 1 - z^2: both roots have an imaginary part of exactly 0.
  c = {1, 0, -1};
  Polynomial p = From(c);
  const Complex* roots = p.Roots(nullptr);
  EXPECT_EQ(roots[0].im, 0.0);
  EXPECT_EQ(roots[1].im, 0.0);
}

TEST_F(PolynomialTest, LeadingZerosGiveUndefinedRootsFirst) {
  // The degree is 2 by size, but the zero top coefficient leaves only the root 2. The roots array
  // keeps two slots, with NA in the first, and both the smallest modulus and the real root count
  // pass over that slot.
  std::vector<double> c = {1, -0.5, 0};
  Polynomial p = From(c);
  const Complex* roots = p.Roots(nullptr);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(roots[0].re), kNABits);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(roots[0].im), kNABits);
  EXPECT_NEAR(roots[1].re, 2, 1e-15);
  EXPECT_NEAR(p.SmallestRootModulus(), 2, 1e-15);
  double real[2];
  EXPECT_EQ(p.RealRoots(real), 1);
  c = {0, 0};
  p = From(c);
  EXPECT_TRUE(std::isnan(p.SmallestRootModulus()));
  // A constant has no roots, so the modulus is NA.
  c = {3};
  EXPECT_EQ(std::bit_cast<std::uint64_t>(From(c).SmallestRootModulus()), kNABits);
}

TEST_F(PolynomialTest, RandomPolynomialsAgreeWithNumpyRoots) {
  std::mt19937_64 rng(2026);
  std::normal_distribution<double> normal;
  for (std::int32_t degree : {2, 3, 5, 8, 12, 16, 20}) {
    std::vector<double> c(degree + 1);
    for (auto& x : c) x = normal(rng);
    Polynomial p = From(c);
    const Complex* roots = p.Roots(nullptr);
    // numpy's roots expects the highest power first, hence the reversed coefficients.
    const std::vector<double> expected = testsupport::ParseNumbers(testsupport::RunPython(
        "import sys, numpy as np\n"
        "c = np.array(sys.stdin.read().split(), float)\n"
        "for r in np.roots(c[::-1]): print(repr(r.real), repr(r.imag))\n",
        NumbersText(c)));
    ASSERT_EQ(expected.size(), 2u * degree);
    // Each root is paired with the nearest numpy root not yet taken, since the two lists need not
    // agree in order and a numpy root must not serve twice.
    std::vector<bool> used(degree, false);
    for (std::int32_t k = 0; k < degree; ++k) {
      if (k > 0) {
        EXPECT_GE(ComplexAbs(roots[k - 1].re, roots[k - 1].im), ComplexAbs(roots[k].re, roots[k].im));
      }
      int best = -1;
      double distance = 1e300;
      for (std::int32_t j = 0; j < degree; ++j) {
        const double d = std::hypot(roots[k].re - expected[2 * j], roots[k].im - expected[2 * j + 1]);
        if (!used[j] && d < distance) {
          distance = d;
          best = j;
        }
      }
      // If a root were NaN, no distance would compare as smaller and best would stay -1, so this
      // check also protects the index below.
      ASSERT_GE(best, 0);
      used[best] = true;
      const double size = std::hypot(expected[2 * best], expected[2 * best + 1]);
      // The tolerance is relative for roots beyond modulus 1 and absolute for smaller ones.
      EXPECT_LT(distance, 1e-11 * std::fmax(size, 1.0)) << "degree " << degree << " root " << k;
    }
  }
}

}  // namespace
