// The Hessian from second differences of an objective's values against
// the closed form of a smooth function of three variables with scales far
// apart, and its refusal where the objective fails near the point.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/text/na_value.h"
#include "estimation/optimization/numerical_hessian.h"
#include "numerics/matrix/sym_packed.h"

namespace {

// f = exp(a) b^2 + 1000 sin(c) a + a b c / 50, NA for b above 10.
double Smooth(const double* x, void*) {
  if (x[1] > 10.0) return NAValue;
  return std::exp(x[0]) * x[1] * x[1] + 1000.0 * std::sin(x[2]) * x[0] + x[0] * x[1] * x[2] / 50.0;
}

std::vector<double> SmoothHessian(double a, double b, double c) {
  const double e = std::exp(a);
  // Lower triangle by rows: aa; ba bb; ca cb cc.
  return {e * b * b,
          2.0 * e * b + c / 50.0, 2.0 * e,
          1000.0 * std::cos(c) + b / 50.0, a / 50.0, -1000.0 * std::sin(c) * a};
}

TEST(NumericalHessian, EqualsTheClosedForm) {
  struct Point {
    double a, b, c;
  };
  for (const Point p : {Point{0.3, -2.0, 1.1}, Point{-1.5, 0.04, -0.7}, Point{2.0, 7.0, 3.0}}) {
    const double x[] = {p.a, p.b, p.c};
    std::vector<double> got(static_cast<std::size_t>(PackedSize(3)));
    ASSERT_TRUE(NumericalHessian(Smooth, x, 3, nullptr, got.data()));
    const std::vector<double> want = SmoothHessian(p.a, p.b, p.c);
    // Rounding of values near 1000 over steps of 1.2e-5 (b near 0) limits
    // the small elements to some 1e-6 of the largest.
    double scale = 0.0;
    for (double v : want) scale = std::fmax(scale, std::fabs(v));
    for (std::size_t k = 0; k < want.size(); ++k)
      EXPECT_NEAR(got[k], want[k], 1e-6 * scale) << "element " << k << " at " << p.a << ", " << p.b << ", " << p.c;
  }
}

TEST(NumericalHessian, RefusesWhereTheObjectiveFails) {
  const double x[] = {0.0, 10.0, 0.0};  // b + 2h passes 10
  std::vector<double> hessian(static_cast<std::size_t>(PackedSize(3)), 7.0);
  EXPECT_FALSE(NumericalHessian(Smooth, x, 3, nullptr, hessian.data()));
  for (double v : hessian) EXPECT_EQ(v, 7.0);
}

}  // namespace
