// Chi-square, t, F, Poisson and negative binomial against scipy.stats, and
// their edge cases.
#include <gtest/gtest.h>

#include <cmath>

#include "numerics/distributions/chi_squared.h"
#include "numerics/distributions/count_distributions.h"
#include "numerics/distributions/f_distribution.h"
#include "numerics/distributions/student_t.h"
#include "core/text/na_value.h"
#include "numerics/special/normal_distribution.h"
#include "tests/numerics/scipy_grid.h"

namespace {

// Checks the distribution functions against scipy over grids of arguments, against values known in
// closed form, by sending tiny tails through an inverse and back, and by asking for NA outside the
// domain. The grid test builds a table whose entries pair a scipy expression with a callable and
// its argument points, then hands the table over in one call; the other tests compare values in
// place. In the expressions a0, a1 and a2 are the entries a[0], a[1] and a[2] that the callable
// reads, so the two must agree on argument order.
const double kMissing = NAValue;

// Points come out as {x, df} with x a multiple of df, the mean of a chi-square, so one list of
// ratios reaches both tails at every df. For df = 50 and ratio 0.3 the point is {15, 50}. The
// order matters: the callables take a[0] as x and a[1] as df.
std::vector<std::vector<double>> Scaled(const std::vector<double>& dfs, const std::vector<double>& ratios) {
  std::vector<std::vector<double>> points;
  for (double df : dfs)
    for (double r : ratios) points.push_back({df * r, df});
  return points;
}

TEST(TestDistributions, AgreeWithScipyOverGrids) {
  // Below df = 2 the chi-square density grows without bound towards 0, at 2 it is the exponential,
  // and above 2 it falls to 0 there, so the list covers all three shapes.
  const std::vector<double> dfs = {0.5, 1, 2, 5, 10, 50, 200, 1000};
  // The largest ratios also reach underflow: at df = 1000 and ratio 8, x is 8000 and the tail is
  // near exp(-2460), which a double can only hold as 0.
  const std::vector<double> ratios = {1e-3, 0.05, 0.3, 0.7, 1, 1.3, 2, 4, 8};
  const std::vector<double> tails = {1e-300, 1e-100, 1e-20, 1e-12, 1e-6, 0.01, 0.05, 0.3, 0.5, 0.9, 0.999, 0.99999};
  const std::vector<double> tValues = {-40, -8, -3, -1.5, -0.4, 0, 0.1, 0.7, 2, 5, 12, 60};
  const std::vector<double> nus = {0.7, 1, 2.5, 5, 30, 300, 1000};
  // Quantiles beyond the range of doubles (t with nu < 1 below 1e-100) are left out.
  const std::vector<double> tTails = {1e-20, 1e-12, 1e-6, 0.01, 0.05, 0.3, 0.5, 0.9, 0.999, 0.99999};
  // These are lower-tail probabilities. The value just above 0.5 stands in for 0.5 itself, where
  // the quantile is exactly 0 and an error relative to it has no meaning; KnownValuesAndLimits
  // checks that point.
  const std::vector<double> probabilities = {1e-20, 1e-8, 0.001, 0.05, 0.3, 0.5000001, 0.8, 0.99, 1 - 1e-9};

  // Grid points are doubles, so callables with an integer argument cast it. References for the t
  // and F inverses switch form at a0 = 0.5: above it they match the complement 1 - a0 through the
  // incomplete beta function or the opposite tail. At a0 = 0.99999 the target is then about 1e-5,
  // which keeps digits that a probability close to 1 would lose.
  std::vector<GridCase> cases = {
      {"ChiSquaredTail", "stats.chi2.sf(a0, a1)", [](auto& a) { return ChiSquaredTail(a[0], a[1]); },
       Scaled(dfs, ratios), 1e-12},
      {"ChiSquaredDensity", "stats.chi2.pdf(a0, a1)", [](auto& a) { return ChiSquaredDensity(a[0], a[1]); },
       Scaled(dfs, ratios), 1e-12},
      {"InvChiSquaredTail", "refine(lambda x: stats.chi2.sf(x, a1), a0, stats.chi2.isf(a0, a1))", [](auto& a) { return InvChiSquaredTail(a[0], a[1]); },
       // Near p = 1 the quantile is ill-conditioned: one unit in the last
       // place of p moves it by up to 4e-11 (df = 0.5, p = 0.99999).
       Grid({tails, dfs}), 1e-10},
      {"NonCentralChiSquaredCdf", "stats.ncx2.cdf(a1, a0, a2)",
       [](auto& a) { return NonCentralChiSquaredCdf(static_cast<int>(a[0]), a[1], a[2]); },
       Grid({{1, 2, 3, 10, 50}, {0.01, 0.5, 2, 8, 30, 100, 300}, {0.5, 3, 20, 100}}), 1e-11},
      {"NonCentralChiSquaredDensity", "stats.ncx2.pdf(a1, a0, a2)",
       [](auto& a) { return NonCentralChiSquaredDensity(static_cast<int>(a[0]), a[1], a[2]); },
       Grid({{1, 2, 3, 10, 50}, {0.01, 0.5, 2, 8, 30, 100, 300}, {0.5, 3, 20, 100}}), 1e-11},
      {"InvNonCentralChiSquared", "refine(lambda x: stats.ncx2.cdf(x, a0, a2), a1, stats.ncx2.ppf(a1, a0, a2))",
       [](auto& a) { return InvNonCentralChiSquared(static_cast<int>(a[0]), a[1], a[2]); },
              // Near p = 1 one unit in the last place of p moves x by up to 3e-11 of itself.
       Grid({{1, 2, 3, 10, 50}, {1e-10, 0.01, 0.3, 0.5, 0.9, 0.999, 0.999999}, {0.5, 3, 20, 100}}), 1e-10},
      {"TTestTwoTailed", "2 * stats.t.sf(abs(a0), a1)", [](auto& a) { return TTestTwoTailed(a[0], a[1]); },
       Grid({tValues, nus}), 1e-12},
      {"TCdf", "stats.t.cdf(a0, a1)", [](auto& a) { return TCdf(a[0], a[1]); }, Grid({tValues, nus}), 1e-12},
      {"TDensity", "stats.t.pdf(a0, a1)", [](auto& a) { return TDensity(a[0], a[1]); }, Grid({tValues, nus}),
       1e-12},
      {"InvTTestTwoTailed", "refine(lambda x: 2 * stats.t.sf(x, a1), a0, stats.t.isf(a0 / 2, a1)) if a0 < 0.5 else "
       "refine(lambda x: special.betainc(0.5, a1 / 2, x * x / (x * x + a1)), 1 - a0, stats.t.isf(a0 / 2, a1))", [](auto& a) { return InvTTestTwoTailed(a[0], a[1]); },
       // Near p = 1 (t near 0) one unit in the last place of p moves t by
       // up to 1e-11 of itself.
       Grid({tTails, nus}), 1e-10},
      {"InvTCdf", "refine(lambda x: stats.t.cdf(x, a1), a0, stats.t.ppf(a0, a1)) if a0 < 0.5 else "
       "refine(lambda x: stats.t.sf(x, a1), 1 - a0, stats.t.ppf(a0, a1))", [](auto& a) { return InvTCdf(a[0], a[1]); },
       // At p = 0.5000001 the rounding of p alone moves t by 5e-10 of itself.
       Grid({probabilities, nus}), 1e-9},
      // scipy's own nct loses the far tails (by orders of magnitude below 1e-12),
      // so the reference is the mixture over W = chi-square(nu)/nu integrated by
      // adaptive quadrature: P(T <= t) = E Phi(t sqrt(W) - delta) and
      // f(t) = E sqrt(W) phi(t sqrt(W) - delta).
      {"NonCentralTCdf",
       "integrate.quad(lambda w: stats.chi2.pdf(w * a1, a1) * a1 * special.ndtr(a0 * np.sqrt(w) - a2),"
       " 0, np.inf, epsabs=0, epsrel=1e-13, limit=1000)[0]", [](auto& a) { return NonCentralTCdf(a[0], a[1], a[2]); },
       Grid({{-5, -1, 0, 0.5, 1.5, 3, 6, 12}, {1, 3, 10, 50}, {-2, 0, 0.5, 2, 5}}), 1e-10},
      {"NonCentralTDensity",
       "integrate.quad(lambda w: stats.chi2.pdf(w * a1, a1) * a1 * np.sqrt(w) * stats.norm.pdf(a0 * np.sqrt(w) - a2),"
       " 0, np.inf, epsabs=0, epsrel=1e-13, limit=1000)[0]",
       [](auto& a) { return NonCentralTDensity(a[0], a[1], a[2]); },
       Grid({{-5, -1, 0, 0.5, 1.5, 3, 6, 12}, {1, 3, 10, 50}, {-2, 0, 0.5, 2, 5}}), 1e-10},
      {"FTestTail", "stats.f.sf(a0, a1, a2)", [](auto& a) { return FTestTail(a[0], a[1], a[2]); },
       Grid({{0.01, 0.3, 1, 2.5, 6, 30}, {1, 2, 5, 20, 300}, {1, 3, 10, 60, 1000}}), 1e-12},
      {"InvFTest", "refine(lambda x: stats.f.sf(x, a1, a2), a0, stats.f.isf(a0, a1, a2)) if a0 < 0.5 else "
       "refine(lambda x: special.betainc(a1 / 2, a2 / 2, a1 * x / (a1 * x + a2)), 1 - a0, stats.f.isf(a0, a1, a2))", [](auto& a) { return InvFTest(a[0], a[1], a[2]); },
       Grid({{1e-30, 1e-8, 0.01, 0.05, 0.5, 0.9, 0.9999}, {1, 2, 5, 20, 300}, {1, 3, 10, 60, 1000}}), 1e-10},
      {"PoissonCdf", "stats.poisson.cdf(a0, a1)",
       [](auto& a) { return PoissonCdf(static_cast<int>(a[0]), a[1]); },
       Grid({{0, 1, 3, 10, 40, 200}, {0.01, 0.5, 3, 12, 50, 180}}), 1e-12},
      {"LogPoissonProb", "stats.poisson.logpmf(a0, a1)",
       [](auto& a) { return LogPoissonProb(static_cast<int>(a[0]), a[1]); },
       Grid({{0, 1, 3, 10, 40, 200}, {0.01, 0.5, 3, 12, 50, 180}}), 1e-13, 1},
      {"NegBinomialProb", "stats.nbinom.pmf(a0, a1, a2)",
       [](auto& a) { return NegBinomialProb(a[0], a[1], a[2]); },
       Grid({{0, 1, 4, 20, 100}, {0.5, 1, 3, 12}, {0.05, 0.3, 0.7, 0.95}}), 1e-12},
      {"LogNegBinomialDensity", "stats.nbinom.logpmf(a0, a1, a2)",
       [](auto& a) { return LogNegBinomialDensity(a[0], a[1], a[2]); },
       Grid({{0, 1, 4, 20, 100}, {0.5, 1, 3, 12}, {0.05, 0.3, 0.7, 0.95}}), 1e-13, 1},
  };
  // No distribution is evaluated while the table is built; the lambdas can run only from here on.
  CheckAgainstScipy(cases);
}

// Many rows rest on an identity. A missing denominator df in FTestTail means an infinite one, so F
// = 2 with 3 df becomes chi-square 3 * 2 = 6. With 1 numerator df, F = 4 is t = 2. The noncentral
// t at 0 has probability P(Z + 0.8 <= 0) = 1 - Phi(0.8). For nu = 1e6 the correction to the normal
// point 1.96 is about 9.489 / 4e6 = 2.37e-6, far above the row's tolerance, so it can't be
// dropped.
TEST(TestDistributions, KnownValuesAndLimits) {
  struct Case {
    const char* what;
    // The tolerance is absolute, and 0 demands equality.
    double got, want, tolerance;
  } cases[] = {
      {"ChiSquaredTail(3.8414..., 1)", ChiSquaredTail(3.841458820694124, 1), 0.05, 1e-12},
      {"ChiSquaredTail(0, 4)", ChiSquaredTail(0, 4), 1, 0},
      {"InvChiSquaredTail(0.05, 1)", InvChiSquaredTail(0.05, 1), 3.841458820694124, 1e-12},
      {"TTestTwoTailed(0, 10)", TTestTwoTailed(0, 10), 1, 0},
      {"TCdf(0, 7)", TCdf(0, 7), 0.5, 0},
      {"InvTCdf(0.5, 7)", InvTCdf(0.5, 7), 0, 0},
      // z + (z^3 + z)/(4 nu) + O(nu^-2) with z the normal point.
      {"InvTTestTwoTailed(0.05, 1e6)", InvTTestTwoTailed(0.05, 1e6), 1.959963984540054 + (std::pow(1.959963984540054, 3) + 1.959963984540054) / 4e6, 1e-11},
      {"t(1) is Cauchy", TCdf(1, 1), 0.75, 1e-15},
      {"FTestTail(2, 3, NA)", FTestTail(2, 3, kMissing), ChiSquaredTail(6, 3), 0},
      {"F(1, nu) is t squared", FTestTail(4, 1, 9), TTestTwoTailed(2, 9), 1e-15},
      {"NonCentralChiSquaredCdf, lambda 0", NonCentralChiSquaredCdf(4, 3, 0), 1 - ChiSquaredTail(3, 4), 1e-14},
      {"NonCentralChiSquaredCdf(4, 0, 2)", NonCentralChiSquaredCdf(4, 0, 2), 0, 0},
      {"NonCentralChiSquaredCdf(0, 0, 2): mass at 0", NonCentralChiSquaredCdf(0, 0, 2), std::exp(-1.0), 1e-16},
      // df = 0: exp(-lambda/2) at 0 plus the Poisson mixture of chi-square(2i), here with
      // lambda = 2: e^-1 (1 + sum_i P(chi2(2i) <= x) / i!) at x = 1.5.
      {"NonCentralChiSquaredCdf(0, 1.5, 2)", NonCentralChiSquaredCdf(0, 1.5, 2),
       [] {
         // The starting 1 is the i = 0 term: a chi-square with 0 df sits wholly at 0, so its
         // probability of being <= 1.5 is 1.
         double s = 1, fact = 1;
         // Stopping at 39 loses nothing a double could show, since the next term is at most 1/40!,
         // about 1e-48.
         for (int i = 1; i < 40; ++i) {
           // Multiplying before the division makes fact equal i! in each term. For i = 2 the term
           // is (1 - 0.8266) / 2 = 0.0867.
           fact *= i;
           s += (1 - ChiSquaredTail(1.5, 2 * i)) / fact;
         }
         // The Poisson weights have mean lambda / 2 = 1, so exp(-1) is common to all terms and is
         // applied once.
         return std::exp(-1.0) * s;
       }(),
       1e-14},
      {"NonCentralTCdf, delta 0", NonCentralTCdf(1.3, 6, 0), TCdf(1.3, 6), 1e-14},
      {"NonCentralTCdf, t 0", NonCentralTCdf(0, 6, 0.8), 1 - NormalCdf(0.8), 1e-15},
      {"PoissonCdf(0, 2.5)", PoissonCdf(0, 2.5), std::exp(-2.5), 1e-15},
      {"LogPoissonProb(0, 0)", LogPoissonProb(0, 0), 0, 0},
      {"PoissonProb(3, 0)", PoissonProb(3, 0), 0, 0},
      {"NegBinomialProb(0, 2.5, 0.4)", NegBinomialProb(0, 2.5, 0.4), std::pow(0.4, 2.5), 1e-15},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, c.tolerance) << c.what;
}

// The tiny tails once rounded to 0 by the inverses now invert exactly.
TEST(TestDistributions, InversesOfTinyTails) {
  for (double p : {3e-12, 1e-13, 1e-40}) {
    // Dividing by p turns the check into a relative one. Compared directly at p = 1e-40, even a
    // tail of 0 would pass a tolerance of 1e-12.
    EXPECT_NEAR(ChiSquaredTail(InvChiSquaredTail(p, 5), 5) / p, 1, 1e-12) << p;
    EXPECT_NEAR(TTestTwoTailed(InvTTestTwoTailed(p, 4), 4) / p, 1, 1e-12) << p;
    // Half of p goes in because TCdf covers one tail, where TTestTwoTailed covers both.
    EXPECT_NEAR(TCdf(InvTCdf(p / 2, 4), 4) / (p / 2), 1, 1e-12) << p;
  }
  // For 4 df the tail is about 3 / t^4, so 1e-13 lies near t = -2340.
  EXPECT_LT(InvTCdf(1e-13, 4), -1000);
  // Only a bound is asked for here: rounding 1 - 1e-13 to a double can shift the upper tail by
  // about 5e-4 of itself.
  EXPECT_GT(InvTCdf(1 - 1e-13, 4), 1000);
}

// NA is the answer for a missing argument and for one outside the domain, and also at some edges
// where a limit exists: a tail of 0 gives NA and not infinity, a Poisson count of -1 gives NA and
// not 0. InvChiSquaredTail also treats 0.999999999997 as too close to 1, though the grid above
// inverts 0.99999.
TEST(TestDistributions, MissingAndOutOfDomain) {
  const double results[] = {
      ChiSquaredTail(-1, 3),          ChiSquaredTail(2, 0),           ChiSquaredTail(kMissing, 3),
      ChiSquaredDensity(0, 3),        InvChiSquaredTail(0, 5),        InvChiSquaredTail(0.999999999997, 5),
      InvChiSquaredTail(-0.1, 5),     InvChiSquaredTail(0.5, 0),      NonCentralChiSquaredCdf(3, -1, 2),
      NonCentralChiSquaredCdf(3, 1, -2), InvNonCentralChiSquared(3, 1, 2), TTestTwoTailed(1, 0),
      TCdf(kMissing, 3),                    TDensity(1, -1),                InvTTestTwoTailed(0, 5),
      InvTCdf(1, 5),                  InvTCdf(0, 5),                  InvTCdf(kMissing, 5),
      NonCentralTCdf(1, 0, 1),        NonCentralTLogDensity(kMissing, 3, 1), FTestTail(1, 2, 0),
      FTestTail(-1, 2, 3),            InvFTest(0, 2, 3),              InvFTest(1, 2, 3),
      PoissonCdf(-1, 2),              PoissonCdf(2, -1),              LogPoissonProb(3, kMissing),
      NegBinomialProb(1, 2, 1),       NegBinomialProb(-1, 2, 0.5),    LogNegBinomialDensity(1, 2, 0),
  };
  // A failure prints the position counted from 0 through the array, so 7 means
  // InvChiSquaredTail(0.5, 0). Adding an entry in the middle shifts the numbers after it.
  for (size_t i = 0; i < std::size(results); ++i) EXPECT_TRUE(IsNA(results[i])) << i;
  // Probability 0 is not an error for this inverse: it returns the lower end of the support, while
  // probability 1 is in the NA list above.
  EXPECT_EQ(InvNonCentralChiSquared(3, 0, 2), 0);
}

}  // namespace
