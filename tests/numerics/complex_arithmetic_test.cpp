#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "numerics/complex/complex.h"
#include "numerics/complex/complex_matrix.h"

namespace {

constexpr double kNA = std::numeric_limits<double>::quiet_NaN();

void ExpectComplex(Complex got, double re, double im, double tol = 1e-15) {
  EXPECT_NEAR(got.re, re, tol);
  EXPECT_NEAR(got.im, im, tol);
}

struct BinaryCase {
  Complex a, b;
  double re, im;
};

TEST(ComplexArithmetic, DivideHandlesOrdinaryZeroAndRealDivisors) {
  const BinaryCase cases[] = {
      {{1, 2}, {3, 4}, 0.44, 0.08}, {{1, 2}, {0, 0}, 0, 0},       {{1, 2}, {2, 0}, 0.5, 1},
      {{1, 2}, {0, 2}, 1, -0.5},    {{-3, 5}, {1, -1}, -4, 1},
  };
  for (const BinaryCase& c : cases) {
    Complex second{99, 99};
    ExpectComplex(ComplexDivide(c.a, c.b, &second), c.re, c.im);
    ExpectComplex(second, c.re, c.im);
  }
}

TEST(ComplexArithmetic, DivideDoesNotOverflowForVeryUnequalParts) {
  // (1 + i) / (1e300 + 1e-300 i) = 1e-300 (1 + i) to first order.
  const Complex q = ComplexDivide({1e10, 1e10}, {1e300, 1e-300});
  EXPECT_NEAR(q.re / 1e-290, 1.0, 1e-15);
  EXPECT_NEAR(q.im / 1e-290, 1.0, 1e-15);
  const Complex r = ComplexDivide({1e10, 1e10}, {1e-300, 1e300});
  EXPECT_NEAR(r.re / 1e-290, 1.0, 1e-15);
  EXPECT_NEAR(r.im / -1e-290, 1.0, 1e-15);
}

TEST(ComplexArithmetic, ProductsReciprocalsAndSimpleMaps) {
  Complex second{};
  ExpectComplex(ComplexMul({1, 2}, {3, 4}, &second), -5, 10);
  ExpectComplex(second, -5, 10);
  ExpectComplex(ComplexAdd({1, 2}, {3, 4}), 4, 6);
  ExpectComplex(ComplexSub({1, 2}, {3, 5}), -2, -3);
  ExpectComplex(ComplexReciprocal({0, 2}), 0, -0.5);
  ExpectComplex(ComplexReciprocal({4, 0}), 0.25, 0);
  ExpectComplex(ComplexReciprocal({3, 4}), 0.12, -0.16);
  ExpectComplex(ComplexReciprocal({0, 0}), 0, 0);
  ExpectComplex(ComplexScaleReal(2, {1, -3}), 2, -6);
  ExpectComplex(ComplexConj({1, -3}), 1, 3);
  ExpectComplex(ComplexIdentity({1, -3}), 1, -3);
  EXPECT_EQ(ComplexAbs(-3, 0), 3);
  EXPECT_DOUBLE_EQ(ComplexAbs(3, -4), 5);
  EXPECT_TRUE(std::isnan(ComplexMul({kNA, 0}, {1, 1}).re));
}

struct UnaryCase {
  double re, im;
  double wantRe, wantIm;
};

TEST(ComplexArithmetic, SquareRootIsPrincipal) {
  const UnaryCase cases[] = {{-4, 0, 0, 2}, {0, 2, 1, 1}, {3, 4, 2, 1}, {3, -4, 2, -1}, {-3, 4, 1, 2}, {9, 0, 3, 0}};
  for (const UnaryCase& c : cases) ExpectComplex(ComplexSqrt(c.re, c.im), c.wantRe, c.wantIm);
  // An imaginary part whose square is within rounding of a^2 + b^2 counts
  // as 0, and so does an NA one (the comparison with it fails).
  // Here the limit is |b| = sqrt(16 eps) = 5.96e-8.
  ExpectComplex(ComplexSqrt(4, 1e-7), 2, 2.5e-8);
  ExpectComplex(ComplexSqrt(4, 5e-8), 2, 0);
  ExpectComplex(ComplexSqrt(-4, kNA), 0, 2);
}

TEST(ComplexArithmetic, ArgumentLiesInHalfOpenInterval) {
  EXPECT_DOUBLE_EQ(ComplexArg(-1, -1e-20), M_PI);
  EXPECT_EQ(ComplexArg(0, 0), 0);
  EXPECT_DOUBLE_EQ(ComplexArg(0, -1), -M_PI / 2);
  EXPECT_DOUBLE_EQ(ComplexArg(-1, 0), M_PI);
  EXPECT_DOUBLE_EQ(ComplexArg(1, 1), M_PI / 4);
  EXPECT_DOUBLE_EQ(ComplexArg(-1, -1), -3 * M_PI / 4);
  // Parts within 1e4 machine epsilons (2.22e-12) of the modulus count as 0.
  EXPECT_EQ(ComplexArg(-1, -2e-12), M_PI);
  EXPECT_NEAR(ComplexArg(-1, -3e-12), -M_PI + 3e-12, 1e-15);
  EXPECT_EQ(ComplexArg(2e-12, 1), M_PI / 2);
  EXPECT_NEAR(ComplexArg(3e-12, 1), M_PI / 2 - 3e-12, 1e-15);
}

TEST(ComplexArithmetic, LogExpAndPowers) {
  ExpectComplex(ComplexLog(-1, 0), 0, M_PI);
  ExpectComplex(ComplexLog(-std::exp(2.0), 0), 2, M_PI);
  ExpectComplex(ComplexLog(0, 0), 0, 0);
  ExpectComplex(ComplexLog(0, 1), 0, M_PI / 2);
  ExpectComplex(ComplexLog(std::exp(1.5), 0), 1.5, 0);
  ExpectComplex(ComplexLog(1, 1), 0.5 * std::log(2.0), M_PI / 4);
  ExpectComplex(ComplexExp(1, 0), std::exp(1.0), 0);
  ExpectComplex(ComplexExp(0, M_PI / 2), 0, 1);
  // A negative real to a fractional power: the principal value, by the
  // logarithm above: (-8)^(1/3) = 2 (cos pi/3 + i sin pi/3).
  ExpectComplex(ComplexPow({-8, 0}, {1.0 / 3, 0}), 1, std::sqrt(3.0));
  ExpectComplex(ComplexPow({-4, 0}, {0.5, 0}), 0, 2);
  ExpectComplex(ComplexPow({-std::exp(1.0), 0}, {1.5, 0}), 0, -std::exp(1.5), 1e-14);
  ExpectComplex(ComplexPow({0, 0}, {0.5, 1}), 0, 0);
  ExpectComplex(ComplexPow({-2, 0}, {3, 0}), -8, 0);
  ExpectComplex(ComplexPow({1, 0}, {0, 1}), 1, 0);
  ExpectComplex(ComplexPow({0, 1}, {2, 0}), -1, 0);
  // (-1)^i = exp(i Log(-1)) = exp(i i pi) = exp(-pi).
  ExpectComplex(ComplexPow({-1, 0}, {0, 1}), std::exp(-M_PI), 0);
  // i^i = exp(-pi/2), real.
  ExpectComplex(ComplexPow({0, 1}, {0, 1}), std::exp(-M_PI / 2), 0);
  // (1 + i)^(1 + i) from its definition exp((1 + i) log(1 + i)).
  const double lr = 0.5 * std::log(2.0), li = M_PI / 4;
  ExpectComplex(ComplexPow({1, 1}, {1, 1}), std::exp(lr - li) * std::cos(lr + li), std::exp(lr - li) * std::sin(lr + li));
  ExpectComplex(ComplexFromAngle(M_PI / 2), 0, 1);
  ExpectComplex(ComplexFromAngle(kNA), 0, 0);
}

TEST(ComplexArithmetic, TransformSizeRoundsUpToPowersOfTwoOrThreeTimesThem) {
  struct Case {
    std::int32_t n, period, want;
  } const cases[] = {{1, 0, 1}, {5, 0, 8}, {8, 0, 8}, {1024, 0, 1024}, {1025, 0, 2048}, {100, 12, 192}, {96, 12, 96},
                     {97, 12, 192}, {0, 0, 1},
                     {1 << 30, 0, 1 << 30}, {(1 << 21) + 1, 0, 1 << 22}, {3 * (1 << 20) + 1, 12, 3 << 21},
                     {1 << 30, 12, 3 << 29}, {(1 << 30) + 1, 0, INT32_MIN}};
  for (const Case& c : cases) EXPECT_EQ(TransformSize(c.n, c.period), c.want) << c.n << " " << c.period;
}

TEST(ComplexMatrix, VectorRoutinesAndProducts) {
  const Complex a[] = {{1, 1}, {2, -1}, {0, 3}, {-1, 0}};  // 2 x 2 by columns
  const Complex b[] = {{1, 0}, {0, 1}, {2, 2}, {1, -1}};
  Complex out[4];
  ComplexVectorAdd(a, b, out, 4);
  ExpectComplex(out[2], 2, 5);
  ComplexVectorSubtract(a, b, out, 4);
  ExpectComplex(out[1], 2, -2);
  ComplexCopy(a, out, 4);
  ComplexScaleVector(out, out, 4, 0, 1);  // times i, in place
  ExpectComplex(out[0], -1, 1);
  ExpectComplex(out[2], -3, 0);
  // A B worked by hand: column 0 = a0*b0 + a2*b1, column 1 = a0*b2 + a2*b3.
  ComplexMatrixMultiply(a, b, out, 2, 2, 2);
  ExpectComplex(out[0], -2, 1);   // (1+i) + (3i)(i)
  ExpectComplex(out[1], 2, -2);   // (2-i) + (-1)(i)
  ExpectComplex(out[2], 3, 7);    // (1+i)(2+2i) + 3i(1-i) = 4i + 3 + 3i
  ExpectComplex(out[3], 5, 3);    // (2-i)(2+2i) + (-1)(1-i) = 6+2i -1 + i
  Complex t[6];
  const Complex r[] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}};  // 2 x 3
  ComplexConjTranspose(r, t, 2, 3);                                         // 3 x 2
  ExpectComplex(t[0], 1, -2);
  ExpectComplex(t[1], 5, -6);
  ExpectComplex(t[3], 3, -4);
  ExpectComplex(t[5], 11, -12);
}

}  // namespace
