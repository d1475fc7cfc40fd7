// Special functions against scipy over grids, and their edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "numerics/special/bessel.h"
#include "numerics/special/gamma_functions.h"
#include "numerics/special/incomplete_gamma_beta.h"
#include "core/text/na_value.h"
#include "numerics/special/normal_distribution.h"
#include "tests/numerics/scipy_grid.h"
#include "tests/support/oracle.h"

namespace {

constexpr double kPi = 3.141592653589793;
const double kSpecialNA = NAValue;

// The first vector is taken by value, so appending to it leaves the caller's vector unchanged.
std::vector<double> Join(std::vector<double> a, const std::vector<double>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(SpecialFunctions, AgreeWithScipyOverGrids) {
  const auto positive = Spaced(1e-3, 170, 60, true);
  // Only non-integers, because gamma has poles at zero and the negative integers; those are
  // checked as missing values in a later test.
  const auto negative = std::vector<double>{-0.5, -1.5, -2.25, -3.7, -10.1, -25.5, -99.3, -150.75};
  const auto shapes = std::vector<double>{0.1, 0.5, 1, 2.5, 10, 50, 200, 1000};
  // The second argument of the incomplete gamma functions is a multiple of the shape, so each
  // shape is tested on both sides of x = a. For a = 200 the points run from 0.2 to 4000.
  const auto xOverShape = std::vector<double>{1e-3, 0.01, 0.1, 0.5, 0.9, 1, 1.1, 2, 5, 20};
  std::vector<std::vector<double>> gammaPoints;
  for (double a : shapes)
    for (double r : xOverShape) gammaPoints.push_back({a, a * r});
  const auto betaShapes = std::vector<double>{0.1, 0.5, 1, 2.5, 10, 100, 500};
  const auto unit = std::vector<double>{1e-4, 0.01, 0.1, 0.3, 0.5, 0.7, 0.9, 0.99, 0.9999};
  // The upper end of 700 keeps exp(x) within a double, which overflows just above 709. The
  // negative arguments check the symmetry in sign as well.
  const auto besselX = Join(Spaced(1e-3, 700, 40, true), {-0.5, -4, -29.9, -30.1, -100});
  // Steps of 0.5, so x*x/2 is exact in the scaled-erfc references below.
  const auto normalX = Spaced(-37, 37, 149);

  // Each case gives its name, the scipy expression, the matching call, the points, the tolerance
  // and sometimes a floor. A floor of 1 is used for functions that cross zero, such as LogGamma at
  // 1 and 2 or InvNormalCdf at 0.5: below 1 in size the error counts as absolute, since a relative
  // one would blow up near the root.
  std::vector<GridCase> cases = {
      {"LogGamma", "special.gammaln(a0)", [](auto& a) { return LogGamma(a[0]); },
       Grid({Join(positive, negative)}), 1e-14, 1},
      {"GammaFunction", "special.gamma(a0)", [](auto& a) { return GammaFunction(a[0]); },
       Grid({Join(positive, negative)}), 1e-13},
      {"Factorial", "special.gamma(a0 + 1)", [](auto& a) { return Factorial(a[0]); },
       Grid({{0.5, 2.25, 7.5, 30.3, 100.1}}), 1e-13},
      {"BinomialCoefficient", "special.binom(a0, a1)",
       [](auto& a) { return BinomialCoefficient(a[0], a[1]); },
       Grid({{-2.5, -0.5, 0.5, 7.3, 40, 150.5}, {0.5, 1, 2, 3.5, 6}}), 1e-12},
      {"LogBinomial", "np.log(special.binom(a0, a1))",
       [](auto& a) { return LogBinomial(a[0], a[1]); },
       Grid({{7.3, 40, 150.5, 1000}, {0.5, 2, 3.5, 6}}), 1e-13, 1},
      // scipy's own betaln is off by 3e-13 at (0.5, 500) (see ExactLogBeta).
      {"LogBeta", "special.betaln(a0, a1)", [](auto& a) { return LogBeta(a[0], a[1]); },
       Grid({betaShapes, betaShapes}), 5e-13, 1},
      {"Digamma", "special.psi(a0)", [](auto& a) { return Digamma(a[0]); },
       Grid({Spaced(1e-3, 1e4, 60, true)}), 1e-14, 1},
      {"Trigamma", "special.polygamma(1, a0)", [](auto& a) { return Trigamma(a[0]); },
       Grid({Spaced(1e-3, 1e4, 60, true)}), 1e-13},
      {"IncompleteGamma", "special.gammainc(a0, a1)",
       [](auto& a) { return IncompleteGamma(a[0], a[1]); }, gammaPoints, 1e-12},
      {"IncompleteGammaUpper", "special.gammaincc(a0, a1)",
       [](auto& a) { return IncompleteGammaUpper(a[0], a[1]); }, gammaPoints, 1e-12},
      {"IncompleteBeta", "special.betainc(a0, a1, a2)",
       [](auto& a) { return IncompleteBeta(a[0], a[1], a[2]); }, Grid({betaShapes, betaShapes, unit}),
       1e-12},
      {"BesselI0", "special.iv(0, a0)", [](auto& a) { return BesselI0(a[0]); }, Grid({besselX}),
       1e-14},
      {"BesselI1", "special.iv(1, a0)", [](auto& a) { return BesselI1(a[0]); }, Grid({besselX}),
       1e-14},
      {"BesselIn", "special.iv(a0, a1)",
       [](auto& a) { return BesselIn(static_cast<int>(a[0]), a[1]); },
       Grid({{2, 3, 5, 10, 40}, besselX}), 1e-13},
      {"NormalCdf",
       "special.ndtr(a0) if a0 >= 0 else 0.5 * special.erfcx(-a0 / np.sqrt(2)) * np.exp(-a0 * a0 / 2)", [](auto& a) { return NormalCdf(a[0]); }, Grid({normalX}),
       1e-13},
      {"NormalCdfPair tail", "0.5 * special.erfcx(abs(a0) / np.sqrt(2)) * np.exp(-a0 * a0 / 2)",
       [](auto& a) {
         double cdf, tail;
         NormalCdfPair(a[0], &cdf, &tail);
         // The tail is the smaller of the two sides whatever the sign of x, which is why the
         // reference takes abs(a0): at -1.96 it equals the cdf, at 6 it equals 1 - cdf.
         return tail;
       },
       Grid({normalX}), 1e-13},
      {"NormalDensity", "stats.norm.pdf(a0)", [](auto& a) { return NormalDensity(a[0]); },
       Grid({normalX}), 1e-14},
      {"MillsRatio",
       "np.sqrt(2 / np.pi) / special.erfcx(-a0 / np.sqrt(2)) if a0 <= 0 else "
       "stats.norm.pdf(a0) / special.ndtr(a0)",
       [](auto& a) {
         double l;
         // A null third argument leaves out the derivative. The ratio is density over lower cdf;
         // for x <= 0 the reference cancels the common factor exp(-x*x/2) and divides by erfcx
         // alone, so it never forms a quotient of two tiny numbers.
         MillsRatio(a[0], &l, nullptr);
         return l;
       },
       Grid({normalX}), 1e-13},
      {"InvNormalCdf", "special.ndtri(a0)", [](auto& a) { return InvNormalCdf(a[0]); },
       Grid({Join(Spaced(1e-300, 0.5, 80, true),
                  {0.5000001, 0.6, 0.75, 0.9, 0.975, 0.999, 1 - 1e-9, 1 - 1e-15})}),
       1e-14, 1},
  };
  CheckAgainstScipy(cases);
}

struct Exact {
  const char* what;
  double got;
  double want;
  // An absolute bound handed to EXPECT_NEAR; 0 demands equality.
  double tolerance;
};

TEST(SpecialFunctions, KnownValues) {
  double cdf, tail, l, dl;
  NormalCdfPair(-1.96, &cdf, &tail);
  // Copied here because the next call writes its results into the same two variables.
  const double cdfMinus196 = cdf, tailMinus196 = tail;
  NormalCdfPair(6, &cdf, &tail);
  MillsRatio(-6, &l, &dl);
  // The negative half-integers follow from Gamma(x) = Gamma(x + 1) / x: Gamma(-0.5) = sqrt(pi) /
  // -0.5 and Gamma(-1.5) = Gamma(-0.5) / -1.5 = 4 sqrt(pi) / 3. LogGamma(-0.5) is the log of the
  // absolute value. Binomial(-0.5, 2) is (-0.5)(-1.5) / 2 = 0.375. The derivative of the Mills
  // ratio l at x is -(l + x) l, about -0.976 at -6. Phi(6) is so close to 1 that its error says
  // little about the tail, so the tail has its own row with a far smaller tolerance.
  const Exact cases[] = {
      {"LogGamma(1)", LogGamma(1), 0, 1e-14},
      {"LogGamma(2)", LogGamma(2), 0, 1e-14},
      {"LogGamma(-0.5)", LogGamma(-0.5), std::log(2 * std::sqrt(kPi)), 1e-14},
      {"Gamma(-0.5)", GammaFunction(-0.5), -2 * std::sqrt(kPi), 1e-14},
      {"Gamma(-1.5)", GammaFunction(-1.5), 4 * std::sqrt(kPi) / 3, 1e-14},
      {"Gamma(0.5)", GammaFunction(0.5), std::sqrt(kPi), 1e-15},
      {"Factorial(5)", Factorial(5), 120, 0},
      {"Factorial(20)", Factorial(20), 2432902008176640000.0, 0},
      {"Factorial(4.5)", Factorial(4.5), GammaFunction(5.5), 0},
      {"Binomial(5,2)", BinomialCoefficient(5, 2), 10, 0},
      {"Binomial(-0.5,2)", BinomialCoefficient(-0.5, 2), 0.375, 1e-14},
      {"Binomial(0.5,1)", BinomialCoefficient(0.5, 1), 0.5, 1e-14},
      {"Binomial(-1.5,1)", BinomialCoefficient(-1.5, 1), -1.5, 1e-14},
      {"Digamma(1)", Digamma(1), -0.5772156649015329, 1e-14},
      {"Trigamma(1)", Trigamma(1), kPi * kPi / 6, 1e-14},
      {"P(a,0)", IncompleteGamma(2, 0), 0, 0},
      {"P(1,x)", IncompleteGamma(1, 3), 1 - std::exp(-3.0), 1e-15},
      {"I_0(a,b)", IncompleteBeta(2, 3, 0), 0, 0},
      {"I_1(a,b)", IncompleteBeta(2, 3, 1), 1, 0},
      {"I_x(1,1)", IncompleteBeta(1, 1, 0.3), 0.3, 1e-14},
      {"BesselIn(0,x)", BesselIn(0, 2.5), BesselI0(2.5), 0},
      {"BesselIn(1,x)", BesselIn(1, 2.5), BesselI1(2.5), 0},
      {"BesselI1(-5)", BesselI1(-5), -BesselI1(5), 0},
      {"BesselIn(3,-2)", BesselIn(3, -2), -BesselIn(3, 2), 0},
      {"BesselIn(4,0)", BesselIn(4, 0), 0, 0},
      {"Phi(0)", NormalCdf(0), 0.5, 0},
      {"Phi(-1.96)", cdfMinus196, 0.024997895148220435, 1e-15},
      {"tail(-1.96)", tailMinus196, 0.024997895148220435, 1e-15},
      {"Phi(6)", cdf, 1 - 9.865876450376946e-10, 1e-16},
      {"tail(6)", tail, 9.865876450376946e-10, 1e-23},
      {"Mills(-6)", l, 6.158482604544619, 1e-13},
      {"dMills(-6)", dl, -(l - 6) * l, 0},
      {"InvNormalCdf(0.5)", InvNormalCdf(0.5), 0, 0},
      {"InvNormalCdf(0.975)", InvNormalCdf(0.975), 1.959963984540054, 1e-12},
      {"InvNormalCdf(1e-17)", InvNormalCdf(1e-17), -8.493793224109599, 1e-12},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, c.tolerance) << c.what;
}

// B(1/2, n) = 4^n n! (n-1)! / (2n)!: exact integers, logged in Python's
// 40-digit decimal arithmetic.
TEST(SpecialFunctions, ExactLogBeta) {
  // Integers stay exact until the logarithm, and 40 digits leave ample precision after subtracting
  // two large logs: for n = 5000 each is tens of thousands while the result is about -3.7. For n =
  // 3 the value is 64 * 6 * 2 / 720 = 16 / 15.
  const std::string out = testsupport::RunPython(
      "import math\nfrom decimal import Decimal, getcontext\ngetcontext().prec = 40\n"
      "for n in (3, 20, 500, 5000):\n"
      "  v = 4**n * math.factorial(n) * math.factorial(n - 1)\n"
      "  print(Decimal(v).ln() - Decimal(math.factorial(2 * n)).ln())\n");
  const auto want = testsupport::ParseNumbers(out);
  ASSERT_EQ(want.size(), 4u);
  const double n[] = {3, 20, 500, 5000};
  // The absolute part of the bound matters for n = 3, where the log is only about 0.065.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(LogBeta(0.5, n[i]), want[i], 2e-15 * std::fabs(want[i]) + 1e-14) << n[i];
}

TEST(SpecialFunctions, MissingAndOutOfDomainGiveMissing) {
  // A failure prints only the position in this array, counted from 0, so 5 means
  // BinomialCoefficient(5, 7). The binomial rows show that a lower argument above an integer upper
  // one gives missing, not 0.
  const double results[] = {
      LogGamma(0),           LogGamma(-2),          LogGamma(kSpecialNA),
      GammaFunction(-3),     Factorial(-1),         BinomialCoefficient(5, 7),
      BinomialCoefficient(-1, 2), BinomialCoefficient(3, -1), LogBinomial(-1.5, 1),
      Digamma(0),            Trigamma(-1),          IncompleteGamma(0, 1),
      IncompleteGamma(1, kSpecialNA), IncompleteBeta(0, 1, 0.5), IncompleteBeta(1, -1, 0.5),
      BesselI0(kSpecialNA),          BesselIn(-1, 2),       NormalCdf(kSpecialNA),
      InvNormalCdf(0),       InvNormalCdf(1),       InvNormalCdf(kSpecialNA),
      InvNormalStart(1.5),
  };
  for (size_t i = 0; i < std::size(results); ++i) EXPECT_TRUE(IsNA(results[i])) << i;
  // Both start as 0, so the checks pass only if the call writes a missing value to each output.
  double l = 0, d = 0;
  MillsRatio(kSpecialNA, &l, &d);
  EXPECT_TRUE(IsNA(l));
  EXPECT_TRUE(IsNA(d));
}

TEST(SpecialFunctions, MissingValueBitPatterns) {
  struct Pattern {
    std::uint64_t bits;
    bool missing;
  } patterns[] = {
      {0x7FF0000000000000ULL, true},  {0x7FF8000000000000ULL, true},  {0xFFF0000000000000ULL, true},
      {0xFFF4000000000000ULL, true},  {0xFFF8000000000000ULL, true},  {0x7FF4000000000001ULL, false},
      {0x3FF0000000000000ULL, false}, {0x7FEFFFFFFFFFFFFFULL, false},
  };
  for (const auto& p : patterns) {
    double x;
    // Copying the bytes carries the exact bit pattern over; assigning the integer would convert
    // its value instead.
    std::memcpy(&x, &p.bits, sizeof x);
    EXPECT_EQ(IsNA(x), p.missing) << std::hex << p.bits;
  }
  double na = NAValue;
  std::uint64_t bits;
  std::memcpy(&bits, &na, sizeof bits);
  // The comparison is made on bits because a NaN never equals itself, and because the sign bit is
  // part of what is pinned down here.
  EXPECT_EQ(bits, 0xFFF8000000000000ULL);
}

}  // namespace
