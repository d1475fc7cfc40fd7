// The covariance step of the Kalman updating, checked against the inverse
// cross products it must reproduce: adding an observation x to
// Sigma = (X'X)^-1 gives (X'X + xx')^-1, dropping it again gives Sigma back.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "estimation/var/kalman_update.h"
#include "numerics/matrix/sym_packed.h"

namespace {

// The packed inverse of the 2 x 2 [[a, b], [b, c]].
std::vector<double> Inverse2(double a, double b, double c) {
  const double d = a * c - b * b;
  return {c / d, -b / d, a / d};
}

TEST(KalmanCovarianceUpdate, AddAndDropAreExactInverses) {
  // X'X = [[4, 1], [1, 3]]; x = (1, 2).
  const std::vector<double> start = Inverse2(4, 1, 3);
  std::vector<double> sigma = start;
  const double x[2] = {1.0, 2.0};
  double w[2];
  KalmanStep add;
  add.sigma = sigma.data();
  add.w = w;
  add.x = x;
  add.k = 2;
  KalmanCovarianceUpdate(add, true);
  const std::vector<double> want = Inverse2(5, 3, 7);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(sigma[i], want[i], 1e-15) << i;
  // f = 1 + x' Sigma x with the old Sigma.
  EXPECT_NEAR(add.f, 1.0 + (3.0 - 4.0 + 16.0) / 11.0, 1e-15);

  KalmanStep drop = add;
  drop.drop = true;
  KalmanCovarianceUpdate(drop, true);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(sigma[i], start[i], 1e-15) << i;
  EXPECT_NEAR(drop.f, 1.0 - x[0] * (want[0] * x[0] + want[1] * x[1]) - x[1] * (want[1] * x[0] + want[2] * x[1]),
              1e-15);
}

TEST(KalmanCovarianceUpdate, NoiseAndDiscountApplyEvenWithoutAnObservation) {
  struct Case {
    double discount;
    bool noise;
    bool valid;
    double want00;
  };
  // Sigma = I, noise = 0.5 I.
  const Case cases[] = {
      {1.0, false, false, 1.0},
      {0.5, false, false, 2.0},
      {1.0, true, false, 1.5},
      {0.5, true, false, 3.0},
      // x = (1, 0), v = 1: f = 1 + 3, Sigma00 = 3 - 9/4.
      {0.5, true, true, 0.75},
  };
  for (const Case& c : cases) {
    std::vector<double> sigma = {1.0, 0.0, 1.0};
    const std::vector<double> noise = {0.5, 0.0, 0.5};
    const double x[2] = {1.0, 0.0};
    double w[2];
    KalmanStep step;
    step.sigma = sigma.data();
    step.noise = c.noise ? noise.data() : nullptr;
    step.discount = c.discount;
    step.w = w;
    step.x = x;
    step.k = 2;
    KalmanCovarianceUpdate(step, c.valid);
    EXPECT_NEAR(sigma[0], c.want00, 1e-15) << c.discount << " " << c.noise << " " << c.valid;
  }
}

TEST(KalmanCovarianceUpdate, NonPositiveVarianceLeavesSigma) {
  // Dropping an observation that the covariance cannot lose: f <= 0.
  std::vector<double> sigma = {1.0, 0.0, 1.0};
  const double x[2] = {1.0, 1.0};
  double w[2];
  KalmanStep step;
  step.sigma = sigma.data();
  step.w = w;
  step.x = x;
  step.k = 2;
  step.drop = true;
  KalmanCovarianceUpdate(step, true);
  EXPECT_LE(step.f, 0.0);
  EXPECT_EQ(sigma, (std::vector<double>{1.0, 0.0, 1.0}));
}

}  // namespace
