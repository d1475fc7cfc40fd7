// Window weight profiles and their degrees of freedom, worked by hand, and
// the circular average at the edges of the ordinates.
#include <gtest/gtest.h>

#include <vector>

#include "estimation/spectral/data_taper.h"
#include "estimation/spectral/spectral_window.h"

namespace {

struct WeightCase {
  int shape;
  std::int32_t half;
  std::vector<double> weights;
  double edf;
};

TEST(SpectralWindow, WeightProfilesAndDegreesOfFreedom) {
  const WeightCase cases[] = {
      {windowshape::kFlat, 3, {1, 1, 1, 1}, 7.0},
      {windowshape::kTent, 2, {1, 2.0 / 3, 1.0 / 3}, 81.0 / 19},
      {windowshape::kTriangular, 2, {1, 2.0 / 3, 1.0 / 3}, 81.0 / 19},
      // 1 - (d/3)^2: sum 1 + 2 (8/9 + 5/9) = 35/9; squares 1 + 2 (64 + 25)/81 = 259/81.
      {windowshape::kQuadratic, 2, {1, 8.0 / 9, 5.0 / 9}, (35.0 / 9) * (35.0 / 9) / (259.0 / 81)},
      // Width 1: the centre alone, weight 1 whatever the profile.
      {windowshape::kTent, 0, {1}, 1.0},
      {windowshape::kQuadratic, 0, {1}, 1.0},
  };
  for (const WeightCase& c : cases) {
    const std::vector<double> w = WindowWeights(c.shape, c.half);
    ASSERT_EQ(w.size(), c.weights.size()) << c.shape;
    for (std::size_t d = 0; d < w.size(); ++d) EXPECT_NEAR(w[d], c.weights[d], 1e-15) << c.shape << " " << d;
    EXPECT_NEAR(EquivalentDegreesOfFreedom(w), c.edf, 1e-13) << c.shape;
  }
}

TEST(SpectralWindow, CircularAverageWrapsAndSkipsExcludedOrdinates) {
  const Complex x[] = {{100, 0}, {1, 1}, {2, 0}, {3, 0}, {4, -4}};
  Complex y[5];
  // Width 3, ordinate 0 left out: y_0 = (x_4 + x_1)/2, y_1 = (x_1 + x_2)/2,
  // y_4 = (x_3 + x_4)/2.
  SmoothCircular(x, y, 5, {1.0, 1.0}, {0, 1, 1, 1, 1});
  EXPECT_DOUBLE_EQ(y[0].re, 2.5);
  EXPECT_DOUBLE_EQ(y[0].im, -1.5);
  EXPECT_DOUBLE_EQ(y[1].re, 1.5);
  EXPECT_DOUBLE_EQ(y[4].re, 3.5);
  // Width 1 without ordinate 0: that ordinate has no weight and gets the
  // unscaled (zero) sum; the others keep their values.
  SmoothCircular(x, y, 5, {1.0}, {0, 1, 1, 1, 1});
  EXPECT_EQ(y[0].re, 0.0);
  EXPECT_EQ(y[3].re, 3.0);
  // A window wider than the ordinates wraps more than once.
  SmoothCircular(x, y, 2, {1.0, 1.0, 1.0}, {1, 1});
  EXPECT_DOUBLE_EQ(y[0].re, (100 + 1 + 100 + 1 + 100) / 5.0);
}

TEST(DataTaper, TrapezoidAndCosineFactors) {
  const std::vector<double> p = TaperWeights(tapershape::kTrapezoid, 4);
  EXPECT_EQ(p, (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
  // u = 16, t = 4: r = 1/4, E = 1/3, F = 0.4; squares 8 + 2 (1/16 + 1/4 + 9/16 + 1).
  const TaperFactors f = TaperCorrection(tapershape::kTrapezoid, 4, 16, p);
  EXPECT_NEAR(f.kappa, 1.35, 1e-15);
  EXPECT_NEAR(f.scale, 8 + 2 * 1.875, 1e-15);
  const TaperFactors none = TaperCorrection(tapershape::kCosine, 0, 16, {});
  EXPECT_EQ(none.kappa, 1.0);
  EXPECT_EQ(none.scale, 16.0);
}

}  // namespace
