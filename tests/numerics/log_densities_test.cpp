// Log densities and the further distribution families against scipy, a
// second method (quadrature) where scipy has no counterpart, and their
// edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "numerics/distributions/bivariate_normal.h"
#include "numerics/distributions/extreme_value.h"
#include "numerics/distributions/ged.h"
#include "numerics/distributions/logistic.h"
#include "numerics/distributions/multivariate_densities.h"
#include "numerics/distributions/nyblom.h"
#include "numerics/distributions/univariate_log_densities.h"
#include "core/text/na_value.h"
#include "numerics/special/normal_distribution.h"
#include "tests/numerics/scipy_grid.h"
#include "tests/support/oracle.h"

namespace {

const double NA = NAValue;

// Adapter for the grid: a holds the point u in its first two places, then the packed covariance
// s11, s21, s22. The density takes a non-const matrix pointer, so it gets a local copy and the
// grid point stays intact.
double Mvn2(const std::vector<double>& a) {
  double s[3] = {a[2], a[3], a[4]};
  return MVNormalLogDensity(s, a.data(), 2);
}

// Same layout as Mvn2, with the degrees of freedom in a[5]. For positive values the matrix is the
// covariance, so the scipy expression multiplies it by (a5 - 2) / a5 to get the shape matrix; this
// needs a5 above 2.
double Mvt2(const std::vector<double>& a) {
  double s[3] = {a[2], a[3], a[4]};
  return MVTLogDensity(s, a.data(), a[5], 2);
}

TEST(LogDensities, AgreeWithScipyOverGrids) {
  const std::vector<double> positive = {1e-3, 0.1, 0.7, 1, 2.5, 10, 80};
  const std::vector<double> shapes = {0.3, 1, 2.5, 12};
  const std::vector<double> unit = {1e-4, 0.05, 0.3, 0.5, 0.8, 0.999};
  // scipy's exponent is 2 / c for shape c, so c = 1 gives the normal, 0.4 an exponent of 5 with
  // thin tails, and 2.5 an exponent of 0.8 with heavy ones.
  const std::vector<double> gedShapes = {0.4, 1, 1.6, 2.5};
  const std::vector<double> gedX = {-12, -3, -1.2, -0.2, 0.05, 0.9, 2, 6};
  // Both signs matter, since the sign decides which end of the support is finite, and 0 is the
  // limiting case where formulas that divide by the shape break down.
  const std::vector<double> evShapes = {-0.4, -0.1, 0, 0.2, 0.5};
  // Some points lie outside the support on purpose. With location 0.3, scale 1.5 and shape 0.5 the
  // GEV ends at 0.3 + 1.5 / 0.5 = 3.3, below the point 5. The Pareto grid starts at -1.5, above
  // the point -3.
  const std::vector<double> evX = {-3, -1, 0, 0.5, 2, 5};
  const std::vector<double> evP = {1e-10, 0.01, 0.3, 0.7, 0.99, 1 - 1e-9};
  // At -1 and 1 the distribution collapses onto a line and the quadrature would divide by sqrt(1 -
  // rho^2) = 0, so the scipy expression has separate formulas there. Values close to either end
  // test the nearly singular case.
  const std::vector<double> rhos = {-1, -0.99, -0.93, -0.8, -0.5, -0.2, 0, 0.1, 0.4, 0.74, 0.9, 0.95, 0.999, 1};
  const std::vector<double> bvX = {-6, -2, -0.5, 0, 0.7, 3};
  // Each row is u0, u1, s11, s21, s22, and each matrix must be positive definite. The third is
  // close to singular: 4 * 1 - 1.9^2 = 0.39.
  const std::vector<std::vector<double>> mvPoints = {
      {0.3, -1.2, 1, 0.2, 2}, {2, 1, 0.5, -0.4, 0.6}, {-3, 4, 4, 1.9, 1}, {0, 0, 1, 0, 1}, {5, -5, 2, -1.9, 2}};
  std::vector<std::vector<double>> mvtPoints;
  // Pairs each of the five points with three degrees of freedom, giving 15 rows. The extra value
  // is appended to the copy, so mvPoints keeps its five columns for the normal case.
  for (const auto& p : mvPoints)
    for (double nu : {3.0, 7.5, 40.0}) {
      mvtPoints.push_back(p);
      mvtPoints.back().push_back(nu);
    }
  // Scale that gives scipy's generalized normal unit variance, since its variance is scale^2 *
  // gamma(1.5 c) / gamma(c / 2). For c = 1 it is sqrt(2), which yields the standard normal. The
  // text is pasted into the expressions below, where a1 is the shape.
  const std::string gedScale = "np.sqrt(special.gamma(a1 / 2) / special.gamma(1.5 * a1))";

  // The scipy expressions translate between parametrisations, so argument order and signs matter.
  // The GEV shape is passed as it is, but the generalized Pareto shape changes sign; the inverse
  // gamma takes the reciprocal of a2 as its scale. For InvGedCdf the scipy quantile is refined on
  // the lower tail below 0.5 and on the upper tail otherwise, because 1 - p keeps more relative
  // precision there.
  std::vector<GridCase> cases = {
      {"LogGammaDensity", "stats.gamma.logpdf(a0, a1, scale=a2)",
       [](auto& a) { return LogGammaDensity(a[0], a[1], a[2]); }, Grid({positive, shapes, {0.5, 3}}), 1e-13, 1},
      {"LogInvGammaDensity", "stats.invgamma.logpdf(a0, a1, scale=1 / a2)",
       [](auto& a) { return LogInvGammaDensity(a[0], a[1], a[2]); }, Grid({positive, shapes, {0.5, 3}}), 1e-13,
       1},
      {"LogBetaDensity", "stats.beta.logpdf(a0, a1, a2)",
       [](auto& a) { return LogBetaDensity(a[0], a[1], a[2]); }, Grid({unit, shapes, shapes}), 1e-13, 1},
      {"LogInvChiSquaredDensity", "stats.invgamma.logpdf(a0, a1 / 2, scale=a1 * a2 / 2)",
       [](auto& a) { return LogInvChiSquaredDensity(a[0], a[1], a[2]); }, Grid({positive, shapes, {0.5, 3}}),
       1e-13, 1},
      {"GedCdf", "stats.gennorm.cdf(a0, 2 / a1, scale=" + gedScale + ")",
       [](auto& a) { return GedCdf(a[0], a[1]); }, Grid({gedX, gedShapes}), 1e-12},
      {"GED density", "stats.gennorm.pdf(a0, 2 / a1, scale=" + gedScale + ")",
       [](auto& a) {
         // GedCdf is called only for its side effect: it leaves the density at the same point in
         // GedDensityOut, which must be read before another GedCdf call replaces it.
         GedCdf(a[0], a[1]);
         return GedDensityOut;
       },
       // At c = 0.4, x = 6 the exponent is about 4000: its rounding alone
       // moves the density by 4e-12 of itself.
       Grid({gedX, gedShapes}), 1e-11},
      {"InvGedCdf",
       "refine(lambda x: stats.gennorm.cdf(x, 2 / a1, scale=" + gedScale + "), a0, stats.gennorm.ppf(a0, 2 / a1, scale=" +
           gedScale + ")) if a0 < 0.5 else refine(lambda x: stats.gennorm.sf(x, 2 / a1, scale=" + gedScale +
           "), 1 - a0, stats.gennorm.ppf(a0, 2 / a1, scale=" + gedScale + "))",
       [](auto& a) { return InvGedCdf(a[0], a[1]); }, Grid({{1e-12, 0.01, 0.2, 0.6, 0.95, 0.9999}, gedShapes}),
       1e-11},
      {"GEVCdf", "stats.genextreme.cdf(a0, a1, loc=a2, scale=a3)",
       [](auto& a) { return GEVCdf(a[0], a[1], a[2], a[3]); }, Grid({evX, evShapes, {0.3}, {1.5}}), 1e-12},
      {"LogGEVDensity", "stats.genextreme.logpdf(a0, a1, loc=a2, scale=a3)",
       [](auto& a) { return LogGEVDensity(a[0], a[1], a[2], a[3]); }, Grid({evX, evShapes, {0.3}, {1.5}}),
       1e-13, 1},
      {"InvGEV", "stats.genextreme.ppf(a0, a1, loc=a2, scale=a3)",
       [](auto& a) { return InvGEV(a[0], a[1], a[2], a[3]); }, Grid({evP, evShapes, {0.3}, {1.5}}), 1e-12, 1},
      {"GPCdf", "stats.genpareto.cdf(a0, -a1, loc=a2, scale=a3)",
       [](auto& a) { return GPCdf(a[0], a[1], a[2], a[3]); }, Grid({evX, evShapes, {-1.5}, {1.5}}), 1e-13},
      {"LogGPDensity", "stats.genpareto.logpdf(a0, -a1, loc=a2, scale=a3)",
       [](auto& a) { return LogGPDensity(a[0], a[1], a[2], a[3]); }, Grid({evX, evShapes, {-1.5}, {1.5}}),
       1e-13, 1},
      {"InvGP", "stats.genpareto.ppf(a0, -a1, loc=a2, scale=a3)",
       [](auto& a) { return InvGP(a[0], a[1], a[2], a[3]); }, Grid({evP, evShapes, {-1.5}, {1.5}}), 1e-12, 1},
      {"LogisticFunction", "special.expit(a0 - np.log(a1))",
       [](auto& a) { return LogisticFunction(a[0], a[1]); }, Grid({{-300, -30, -2, 0, 0.5, 4, 40}, {0.2, 1, 7}}),
       1e-13},
      {"LogLogisticCdf", "-np.logaddexp(0, -a0)", [](auto& a) { return LogLogisticCdf(a[0]); },
       Grid({{-1000, -400, -50, -3, -0.1, 0, 0.2, 5, 40, 399, 500}}), 1e-14},
      {"BivariateNormalCdf",
       "(min(special.ndtr(a0), special.ndtr(a1)) if a2 == 1 else "
       " max(0.0, special.ndtr(a0) - special.ndtr(-a1)) if a2 == -1 else "
       " integrate.quad(lambda t: np.exp(-t * t / 2) / np.sqrt(2 * np.pi) * "
       "   special.ndtr((a1 - a2 * t) / np.sqrt(1 - a2 * a2)), -np.inf, a0, epsabs=0, epsrel=1e-13, limit=500)[0])",
       [](auto& a) { return BivariateNormalCdf(a[0], a[1], a[2]); }, Grid({bvX, bvX, rhos}), 1e-11, 1e-6},
      {"MVNormalLogDensity n=2", "stats.multivariate_normal.logpdf([a0, a1], cov=[[a2, a3], [a3, a4]])", Mvn2,
       mvPoints, 1e-13, 1},
      {"MVTLogDensity n=2",
       "stats.multivariate_t.logpdf([a0, a1], shape=np.array([[a2, a3], [a3, a4]]) * (a5 - 2) / a5, df=a5)", Mvt2,
       mvtPoints, 1e-13, 1},
  };
  // The table holds functions and expressions, not results; the comparison with scipy happens in
  // this single call.
  CheckAgainstScipy(cases);
}

// The multivariate GED over the plane with identity covariance: the
// density in polar form must integrate to 1 and give E|u|^2 = 2 (the
// trace of the covariance); for n = 1 it is the GED density itself.
TEST(LogDensities, MultivariateGedIsANormalisedDensityWithItsCovariance) {
  for (double c : {0.5, 1.0, 1.6}) {
    double mass = 0, second = 0;
    const int steps = 400000;
    // Each ring is 60 / 400000 = 1.5e-4 wide. The cut at 60 must leave out a negligible tail even
    // for c = 1.6, whose density falls off most slowly, like exp(-const * r^1.25).
    const double rMax = 60, dr = rMax / steps;
    for (int i = 1; i <= steps; ++i) {
      // The first midpoint is 7.5e-5, so the density is not evaluated at the origin.
      const double r = (i - 0.5) * dr;  // midpoint rule
      // The packed identity is set again in each pass because the density receives a writable
      // pointer to it.
      double s[3] = {1, 0, 1};
      const double u[2] = {r, 0};
      // With identity covariance the density depends on r alone, so its value at (r, 0) holds for
      // the whole ring, whose area is 2 pi r dr.
      const double f = std::exp(MVGedLogDensity(s, u, c, 2)) * 2 * M_PI * r * dr;
      mass += f;
      second += f * r * r;
    }
    EXPECT_NEAR(mass, 1, 1e-7) << c;
    EXPECT_NEAR(second, 2, 1e-6) << c;
    for (double x : {-2.5, 0.3, 4.0}) {
      double s = 1;
      // Called to set GedDensityOut for the comparison on the next line; the returned probability
      // is not needed.
      GedCdf(x, c);
      EXPECT_NEAR(std::exp(MVGedLogDensity(&s, &x, c, 1)), GedDensityOut, 1e-15) << c << ' ' << x;
    }
  }
}

TEST(LogDensities, KnownValuesAndEdgeCases) {
  // Passed by address below as 1 x 1 covariance matrices: a valid one, a singular one and one with
  // a negative variance.
  double one = 1, zero = 0, minus = -1;
  const double u0 = 0;
  double scale5[1] = {1}, cov5[1] = {1};
  // With 5 degrees of freedom the exponent is (5 + 1) / 2 = 3. Taking 1 as the scale gives uT^2 /
  // 5 inside the logarithm; taking it as the covariance gives uT^2 / (5 * 0.6) = uT^2 / 3.
  const double uT = 0.7;
  // The entries of bad sum to 1.1, so they are not a point of the simplex and the Dirichlet
  // density must be missing.
  const double alpha11[2] = {1, 1}, half[2] = {0.5, 0.5}, bad[2] = {0.5, 0.6};
  // Packed 2 x 2 matrices. det sigma = 2 * 1 - 0.5^2 = 1.75, the divisor in the trace term below.
  // hatCopy repeats sigmahat so that the concentrated likelihood gets a writable array of its own;
  // there sigma equals sigmahat, the trace is n = 2 and the determinant is 1.5 * 0.9 - 0.04 =
  // 1.31.
  double sigma[3] = {2, 0.5, 1}, sigmahat[3] = {1.5, 0.2, 0.9}, hatCopy[3] = {1.5, 0.2, 0.9};
  // v holds variances, not standard deviations: the quadratic form is 1 / 2 + 1 / 0.5 = 2.5, and
  // the logarithms of 2 and 0.5 cancel.
  const double v[2] = {2, 0.5}, u2[2] = {1, -1};
  // The calls run in order while the table is being initialised; the loop after it only compares.
  // A tolerance of 0 asks for the exact value.
  struct Case {
    const char* what;
    double got, want, tolerance;
  } cases[] = {
      {"MVNormal n=1 at 0", MVNormalLogDensity(&one, &u0, 1), -0.9189385332046728, 1e-16},
      // nu = -5: S is the scale; nu = 5: S is the covariance, scale 3/5.
      {"MVT scale", MVTLogDensity(scale5, &uT, -5, 1),
       std::log(std::tgamma(3.0) / (std::sqrt(5 * M_PI) * std::tgamma(2.5))) - 3 * std::log1p(uT * uT / 5), 1e-14},
      {"MVT covariance", MVTLogDensity(cov5, &uT, 5, 1),
       std::log(std::tgamma(3.0) / (std::sqrt(5 * M_PI * 0.6) * std::tgamma(2.5))) - 3 * std::log1p(uT * uT / 3),
       1e-14},
      {"MVNormal diagonal", MVNormalLogDensityDiag(v, u2, 2),
       -2 * 0.9189385332046728 - 0.5 * (0.5 + 2 + std::log(2.0) + std::log(0.5)), 1e-15},
      // Sample log likelihood: -nobs/2 (n log 2 pi + log det sigma + tr(sigma^-1 sigmahat)).
      {"MVNormal at sigma", MVNormalLogDensityAtSigma(sigma, sigmahat, 10, 2),
       -5 * (2 * std::log(2 * M_PI) + std::log(1.75) + (1.5 * 1 - 2 * 0.2 * 0.5 + 0.9 * 2) / 1.75), 1e-12},
      {"MVNormal concentrated", MVNormalLogDensityConcentrated(hatCopy, 10, 2),
       -5 * (2 * std::log(2 * M_PI) + std::log(1.5 * 0.9 - 0.04) + 2), 1e-12},
      {"Dirichlet(1,1) at (0.5,0.5)", LogDirichletDensity(alpha11, half, 2), 0, 1e-14},
      {"GedCdf(0, 2.3)", GedCdf(0, 2.3), 0.5, 0},
      {"GED c = 1 is normal", GedCdf(-1.3, 1), NormalCdf(-1.3), 1e-15},
      {"GEV k = 0 is Gumbel", GEVCdf(1.2, 0, 0.2, 2), std::exp(-std::exp(-0.5)), 1e-16},
      {"GEV below its support (k < 0)", GEVCdf(-5, -0.5, 0, 1), 0, 0},
      {"GEV above its support (k > 0)", GEVCdf(5, 0.5, 0, 1), 1, 0},
      {"InvGEV(1, 0.5)", InvGEV(1, 0.5, 0.3, 1.5), 0.3 + 2 * 1.5, 1e-15},
      {"GPCdf at mu", GPCdf(0.3, 0.2, 0.3, 1), 0, 0},
      {"Logistic(401)", LogisticFunction(401, 3), 1, 0},
      {"Logistic(-401)", LogisticFunction(-401, 3), 0, 0},
      {"LogLogisticCdf(-800)", LogLogisticCdf(-800), -800, 0},
      {"BiNormal(0,0,0)", BivariateNormalCdf(0, 0, 0), 0.25, 1e-16},
      {"BiNormal rho 1", BivariateNormalCdf(0.4, -0.3, 1), NormalCdf(-0.3), 1e-16},
      {"BiNormal(0,0,0.5)", BivariateNormalCdf(0, 0, 0.5), 0.25 + std::asin(0.5) / (2 * M_PI), 1e-15},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, c.tolerance) << c.what;
  // Arguments outside the domain and infinite results give the missing value. Some differ little
  // from valid cases above: the Pareto density is missing at mu although its distribution function
  // is 0 there, and InvGEV at probability 1 is missing for shape -0.5, whose upper end is
  // infinite, but equals 3.3 for shape 0.5 with location 0.3 and scale 1.5.
  const double missing[] = {
      MVNormalLogDensity(&zero, &u0, 1), MVNormalLogDensity(&minus, &u0, 1), LogDirichletDensity(alpha11, bad, 2),
      LogGPDensity(0.3, 0.2, 0.3, 1),    InvGEV(1, -0.5, 0, 1),             BivariateNormalCdf(0, 0, 1.0000001),
      LogGammaDensity(-1, 2, 1),         LogBetaDensity(1, 2, 2),           GedCdf(1, 0),
      InvGedCdf(1, 1),                   LogLogisticCdf(NA),                GEVCdf(1, 0, 0, 0),
  };
  // The entries have no names, so a failure prints the index, counted along the rows from 0: 7 is
  // LogBetaDensity.
  for (size_t i = 0; i < std::size(missing); ++i) EXPECT_TRUE(IsNA(missing[i])) << i;
  // Singular, indefinite and missing covariance matrices (packed 2 x 2).
  const double u[2] = {0.1, 0.2};
  // The determinants are 1 - 1 = 0 and 1 - 4 = -3. In the third matrix the missing value is the
  // last diagonal element.
  double singular[3] = {1, 1, 1}, indefinite[3] = {1, 2, 1}, withMissing[3] = {1, 0, NA};
  EXPECT_TRUE(IsNA(MVNormalLogDensity(singular, u, 2)));
  EXPECT_TRUE(IsNA(MVTLogDensity(indefinite, u, 5, 2)));
  EXPECT_TRUE(IsNA(MVGedLogDensity(withMissing, u, 1.2, 2)));
  // The first function needs the determinant and inverse of sigma, so sigma is the singular one
  // and sigmahat is valid. The concentrated form takes the determinant of sigmahat itself, so
  // there that matrix is singular.
  double singularSigma[3] = {1, 1, 1}, singularHat[3] = {1, 1, 1};
  EXPECT_TRUE(IsNA(MVNormalLogDensityAtSigma(singularSigma, sigmahat, 5, 2)));
  EXPECT_TRUE(IsNA(MVNormalLogDensityConcentrated(singularHat, 5, 2)));
}

// With one component the statistic is the Cramer-von Mises limit, whose
// exact distribution scipy computes; the saddlepoint approximation holds
// it to 2 hundredths near the centre and 3.5% of the tail beyond. Further components are checked at the
// critical values 0.610, 0.749, 1.07 (10%, 5%, 1%) of two components.
TEST(LogDensities, NyblomTailAgainstExactAndCriticalValues) {
  const std::vector<double> xs = {0.05, 0.1, 1.0 / 6, 0.25, 0.353, 0.47, 0.748, 1.2, 2};
  std::string input;
  // std::to_string keeps six decimals, so 1/6 is sent as 0.166667. The shift of about 3e-7 is far
  // below the tolerance of at least 0.001.
  for (double x : xs) input += std::to_string(x) + "\n";
  const auto exact = testsupport::ParseNumbers(testsupport::RunPython(
      "import sys\nfrom scipy.stats._hypotests import _cdf_cvm_inf\n"
      "for line in sys.stdin:\n  print(repr(float(1 - _cdf_cvm_inf(float(line)))))\n",
      input));
  ASSERT_EQ(exact.size(), xs.size());
  for (size_t i = 0; i < xs.size(); ++i) {
    // The relative part rules near the centre: a tail of 0.5 allows 0.0185. For tails below about
    // 0.029 the fixed 0.001 is the larger part.
    EXPECT_NEAR(NyblomTailProb(1, xs[i]), exact[i], 0.035 * exact[i] + 0.001) << xs[i];
  }
  struct Case {
    double x, tail;
  } two[] = {{0.610, 0.10}, {0.749, 0.05}, {1.07, 0.01}};
  // The bound is absolute, so it is a tenth of the 5% tail but half of the 1% tail.
  for (const auto& c : two) EXPECT_NEAR(NyblomTailProb(2, c.x), c.tail, 0.005) << c.x;
}

}  // namespace
