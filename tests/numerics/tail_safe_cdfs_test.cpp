// The tail-safe log-likelihood terms against values of scipy.special
// (log_ndtr, log_expit) and closed forms.
#include <gtest/gtest.h>

#include <cmath>

#include "numerics/distributions/logistic.h"
#include "numerics/special/normal_distribution.h"

namespace {

struct Case {
  double x;
  double want;  // scipy.special.log_ndtr(x)
};

TEST(TailSafeCdfs, LogNormalCdfMatchesScipyFromFarTailToNearOne) {
  const Case cases[] = {
      {-40.0, -804.6084420137539},   {-10.0, -53.23128515051248},    {-5.5, -17.779376352625263},
      {-5.0, -15.064998393988727},   {-1.0, -1.841021645009264},     {0.0, -0.6931471805599453},
      {3.0, -0.001350809964748193},  {9.0, -1.1285884059538324e-19}, {-200.0, -20006.21728089819},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(LogNormalCdf(c.x), c.want, 1e-12 * std::fabs(c.want)) << "x = " << c.x;
}

TEST(TailSafeCdfs, LogisticTermsStayFiniteAndExact) {
  EXPECT_DOUBLE_EQ(LogLogisticCdf(-800.0), -800.0);
  EXPECT_DOUBLE_EQ(LogLogisticCdf(800.0), 0.0);
  // log(1/(1+e)) at q = 1, and the mirror identity log F(q) - log F(-q) = q.
  EXPECT_NEAR(LogLogisticCdf(1.0), -std::log1p(std::exp(-1.0)), 1e-15);
  EXPECT_NEAR(LogLogisticCdf(2.5) - LogLogisticCdf(-2.5), 2.5, 1e-14);
  EXPECT_DOUBLE_EQ(LogisticCdf(-800.0), 0.0);
  EXPECT_DOUBLE_EQ(LogisticCdf(800.0), 1.0);
  EXPECT_NEAR(LogisticCdf(-30.0), std::exp(-30.0) / (1.0 + std::exp(-30.0)), 1e-27);
}

}  // namespace
