// Moments of 10^6 draws of every family against their theoretical values,
// the kernels the routines leave, and their edge cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "core/memory/ememory.h"
#include "numerics/random/draws.h"
#include "numerics/random/rng.h"
#include "core/text/na_value.h"

namespace {

constexpr int kDraws = 1000000;
// As a bound of DrawTruncatedNormal this means that the side is open; the edge cases also pass it
// as a missing probability.
const double kNoValue = NAValue;

// The normal CDF from the C library, independent of this library's own.
double Phi(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }
double phi(double x) { return std::exp(-x * x / 2) / std::sqrt(2 * M_PI); }

struct Moments {
  double mean, variance;
};

struct MomentCase {
  const char* family;
  std::function<double()> draw;  // one value per call
  Moments want;
};

// Sample mean and variance within 5 standard errors of the theory; the
// standard error of the variance comes from the sample fourth moment.
void CheckMoments(const MomentCase& c) {
  // Seeding inside the check makes each family's draws repeatable and independent of which cases
  // ran before it.
  RngSeed(31415);
  std::vector<double> x(kDraws);
  for (auto& v : x) v = c.draw();
  double mean = 0;
  for (double v : x) mean += v;
  mean /= kDraws;
  double m2 = 0, m4 = 0;
  for (double v : x) {
    const double d = v - mean;
    m2 += d * d;
    m4 += d * d * d * d;
  }
  m2 /= kDraws;
  m4 /= kDraws;
  const double seMean = std::sqrt(m2 / kDraws);
  // The variance of a sample variance is close to (m4 - m2^2) / n. For standard normal draws that
  // is (3 - 1) / 10^6, a standard error of about 0.0014 and a tolerance of about 0.007.
  const double seVar = std::sqrt((m4 - m2 * m2) / kDraws);
  EXPECT_NEAR(mean, c.want.mean, 5 * seMean) << c.family;
  EXPECT_NEAR(m2, c.want.variance, 5 * seVar) << c.family;
}

Moments TruncatedNormalMoments(double mu, double sd, double lower, double upper) {
  const double a = (lower - mu) / sd, b = (upper - mu) / sd;
  const double pa = std::isinf(a) ? 0 : phi(a), pb = std::isinf(b) ? 0 : phi(b);
  const double z = Phi(b) - Phi(a);
  // An infinite bound times its zero density would be NaN, so the term is set to its limit, 0.
  const double ta = std::isinf(a) ? 0 : a * pa, tb = std::isinf(b) ? 0 : b * pb;
  const double r = (pa - pb) / z;
  // For mean 1, sd 2 and the range from 0 up, a is -0.5, r is about 0.352 / 0.691 = 0.509, and the
  // mean is about 2.02.
  return {mu + sd * r, sd * sd * (1 + (ta - tb) / z - r * r)};
}

Moments BetaMoments(double a, double b) {
  const double s = a + b;
  return {a / s, a * b / (s * s * (s + 1))};
}

// The two parameters are the mean and standard deviation of the draw itself, not of its logarithm,
// so they give the moments directly.
Moments LogNormalMoments(double mean, double sd) { return {mean, sd * sd}; }

// Mean and variance of the density proportional to
// N(h; mean, var) * exp(-h/2) * exp(-u^2 exp(-h) / 2), by the trapezoid rule.
Moments SVPosteriorMoments(double u, double mean, double var) {
  // The sums w0, w1 and w2 gather the density times 1, h and h^2. The unknown normalising constant
  // and the step dh are left out because both cancel in the ratios.
  double w0 = 0, w1 = 0, w2 = 0;
  const double sd = std::sqrt(var);
  const int steps = 200000;
  const double lo = mean - 20 * sd, hi = mean + 20 * sd, dh = (hi - lo) / steps;
  for (int i = 0; i <= steps; ++i) {
    const double h = lo + i * dh;
    const double f = std::exp(-(h - mean) * (h - mean) / (2 * var) - h / 2 - 0.5 * u * u * std::exp(-h)) *
                     (i == 0 || i == steps ? 0.5 : 1);
    w0 += f;
    w1 += f * h;
    w2 += f * h * h;
  }
  const double m = w1 / w0;
  return {m, w2 / w0 - m * m};
}

TEST(RandomDraws, MomentsAgreeWithTheory) {
  const double inf = INFINITY;
  // The multivariate cases capture these buffers by reference and share them; each call fills its
  // buffer before reading it, so nothing carries over between cases.
  double buf[6];
  std::int32_t ints[3];
  const double alpha[3] = {0.5, 2, 3.5};
  const double weights[4] = {1, 2, 3, 4};
  // Adapts a routine that writes through a pointer to a callable that returns one value, so that
  // it fits MomentCase.
  const auto one = [&](auto fill) {
    return [=]() mutable {
      double v;
      fill(&v);
      return v;
    };
  };
  // The expected moments are textbook formulas. For the discrete index with weights 1 to 4 the
  // mean is (1 + 4 + 9 + 16) / 10 = 3 and the mean square is 100 / 10 = 10, so the variance is 1.
  const MomentCase cases[] = {
      {"normal", one([](double* v) { DrawNormals(v, 1); }), {0, 1}},
      {"uniform(-1, 3)", one([](double* v) { DrawUniform(v, 1, -1, 3); }), {1, 16.0 / 12}},
      {"gamma(0.3)", one([](double* v) { DrawGamma(v, 1, 0.3); }), {0.3, 0.3}},
      {"gamma(1)", one([](double* v) { DrawGamma(v, 1, 1); }), {1, 1}},
      {"gamma(1.5)", one([](double* v) { DrawGamma(v, 1, 1.5); }), {1.5, 1.5}},
      {"gamma(20)", one([](double* v) { DrawGamma(v, 1, 20); }), {20, 20}},
      {"beta(0.5, 3)", one([](double* v) { DrawBeta(v, 1, 0.5, 3); }), BetaMoments(0.5, 3)},
      {"beta(4, 2)", one([](double* v) { DrawBeta(v, 1, 4, 2); }), BetaMoments(4, 2)},
      {"bernoulli(0.3)", one([](double* v) { DrawBernoulli(v, 1, 0.3); }), {0.3, 0.21}},
      {"lognormal(2, 1.5)", one([](double* v) { DrawLogNormal(v, 1, 2, 1.5); }), LogNormalMoments(2, 1.5)},
      {"truncated normal (0, inf)", one([](double* v) { DrawTruncatedNormal(v, 1, 1, 2, 0, kNoValue); }),
       TruncatedNormalMoments(1, 2, 0, inf)},
      {"truncated normal (-0.5, 0.3)",
       one([](double* v) { DrawTruncatedNormal(v, 1, 0, 1, -0.5, 0.3); }),
       TruncatedNormalMoments(0, 1, -0.5, 0.3)},
      {"truncated normal (3, inf)", one([](double* v) { DrawTruncatedNormal(v, 1, 0, 1, 3, kNoValue); }),
       TruncatedNormalMoments(0, 1, 3, inf)},
      {"truncated normal (-inf, -1.5)",
       one([](double* v) { DrawTruncatedNormal(v, 1, 0, 1, kNoValue, -1.5); }),
       TruncatedNormalMoments(0, 1, -inf, -1.5)},
      {"truncated normal untruncated", one([](double* v) { DrawTruncatedNormal(v, 1, 2, 3, kNoValue, kNoValue); }),
       {2, 9}},
      {"dirichlet component 1",
       [&] {
         DrawDirichlet(buf, alpha, 3);
         return buf[0];
       },
       {0.5 / 6, 0.5 * 5.5 / (36 * 7)}},
      {"mvt(5) component 3",
       [&] {
         DrawMVT(buf, 3, 5);
         return buf[2];
       },
       {0, 5.0 / 3}},
      {"wishart(6) diagonal (1,1)",
       [&] {
         DrawWishartBartlett(buf, 3, 6);
         return buf[0];
       },
       {6, 12}},
      {"wishart(6) diagonal (3,3)",
       [&] {
         // The 3 x 3 matrix is packed by rows of its lower triangle, so element (3,3) is at index
         // 5 and (3,2) at index 4.
         DrawWishartBartlett(buf, 3, 6);
         return buf[5];
       },
       {6, 12}},
      {"wishart(6) off-diagonal (3,2)",
       [&] {
         DrawWishartBartlett(buf, 3, 6);
         return buf[4];
       },
       {0, 6}},
      {"integers 1..6 with replacement",
       [&] {
         DrawIntegers(ints, 1, 1, 6, 1);
         return static_cast<double>(ints[0]);
       },
       {3.5, 35.0 / 12}},
      {"integers 1..10 without replacement, third",
       [&] {
         // Without replacement each position on its own is still uniform over 1..10, so the third
         // draw has variance (10^2 - 1) / 12.
         DrawIntegers(ints, 3, 1, 10, 0);
         return static_cast<double>(ints[2]);
       },
       {5.5, 99.0 / 12}},
      {"discrete index (1, 2, 3, 4)", [&] { return static_cast<double>(DrawDiscreteIndex(weights, 4)); },
       {3, 1}},
      {"sv log variance", [] { return DrawSVLogVariance(0.5, -1, 0.5); }, SVPosteriorMoments(0.5, -1, 0.5)},
      {"sv log variance, large u", [] { return DrawSVLogVariance(3, 0, 2); }, SVPosteriorMoments(3, 0, 2)},
  };
  // The level returned here is what MemPopTempTo goes back to once all the cases have run.
  const int previous = MemPushTemp();
  for (const auto& c : cases) CheckMoments(c);
  MemPopTempTo(previous);
}

// DrawLogKernel describes the most recent draw call, summed over its values, so each check must
// come before the next draw. Constants that do not depend on the drawn values are mostly dropped.
TEST(RandomDraws, KernelsLeftByTheRoutines) {
  RngSeed(7);
  double x[6];
  DrawNormals(x, 4);
  EXPECT_NEAR(DrawLogKernel, -0.5 * (x[0] * x[0] + x[1] * x[1] + x[2] * x[2] + x[3] * x[3]), 1e-14);
  DrawGamma(x, 3, 1);
  EXPECT_NEAR(DrawLogKernel, -(x[0] + x[1] + x[2]), 1e-13);
  DrawGamma(x, 2, 2.5);
  // The kernel of shape a is (a - 1) log x - x for each value, here with a - 1 = 1.5.
  EXPECT_NEAR(DrawLogKernel, 1.5 * std::log(x[0]) - x[0] + 1.5 * std::log(x[1]) - x[1], 1e-13);
  DrawUniform(x, 3, 1, 5);
  // The uniform kernel keeps the log density: three draws over a width of 4 give -3 log 4.
  EXPECT_NEAR(DrawLogKernel, -3 * std::log(4.0), 1e-14);
  const double alpha[3] = {0.5, 2, 3.5};
  DrawDirichlet(x, alpha, 3);
  EXPECT_NEAR(x[0] + x[1] + x[2], 1, 1e-15);
  // The Dirichlet log kernel at the drawn point.
  EXPECT_NEAR(DrawLogKernel, -0.5 * std::log(x[0]) + std::log(x[1]) + 2.5 * std::log(x[2]), 1e-12);
  DrawBeta(x, 2, 2, 3);
  EXPECT_NEAR(DrawLogKernel, std::log(x[0]) + 2 * std::log(1 - x[0]) + std::log(x[1]) + 2 * std::log(1 - x[1]),
              1e-12);
  DrawMVT(x, 3, 4);
  // The exponent is (degrees of freedom + dimension) / 2 = (4 + 3) / 2 = 3.5, applied once to the
  // whole vector.
  EXPECT_NEAR(DrawLogKernel, -3.5 * std::log((x[0] * x[0] + x[1] * x[1] + x[2] * x[2]) / 4 + 1), 1e-12);
  // Wishart(I, nu) log kernel 0.5 (nu - n - 1) log det W - 0.5 tr W, with
  // det W from the packed 3 x 3 matrix directly.
  DrawWishartBartlett(x, 3, 7);
  // The packed rows are a, then b c, then d e f, so the trace is a + c + f and the determinant is
  // expanded along the first row.
  const double a = x[0], b = x[1], c = x[2], d = x[3], e = x[4], f = x[5];
  const double det = a * (c * f - e * e) - b * (b * f - e * d) + d * (b * e - c * d);
  EXPECT_NEAR(DrawLogKernel, 0.5 * (7 - 3 - 1) * std::log(det) - 0.5 * (a + c + f), 1e-10);
}

TEST(RandomDraws, EdgeCases) {
  RngSeed(11);
  double x[5];
  // Probabilities of zero, below zero and missing all give certain zeros, with a log kernel of 0.
  for (double p : {0.0, -1.0, kNoValue}) {
    DrawBernoulli(x, 5, p);
    for (double v : x) EXPECT_EQ(v, 0) << p;
    EXPECT_EQ(DrawLogKernel, 0);
  }
  // A probability above 1 acts as 1.
  DrawBernoulli(x, 5, 1.5);
  for (double v : x) EXPECT_EQ(v, 1);
  EXPECT_EQ(DrawLogKernel, 0);

  // Equal bounds leave a single possible point, which the draws must return without failing on the
  // empty interval.
  DrawTruncatedNormal(x, 5, 0, 1, 0.7, 0.7);
  for (double v : x) EXPECT_NEAR(v, 0.7, 1e-12);

  const double zeroZeroFive[3] = {0, 0, 5}, zeros[3] = {0, 0, 0};
  // The index counts from 1, and entries with zero weight before the only positive one must not be
  // chosen. When all weights are zero the last index is returned.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(DrawDiscreteIndex(zeroZeroFive, 3), 3);
  EXPECT_EQ(DrawDiscreteIndex(zeros, 3), 3);

  std::int32_t ints[12] = {};
  EXPECT_EQ(DrawIntegers(ints, 10, -4, 5, 0), 0);
  // Ten draws without replacement from the ten integers -4..5 must use each one once, so the set
  // has to equal the whole range.
  EXPECT_EQ(std::set<std::int32_t>(ints, ints + 10), (std::set<std::int32_t>{-4, -3, -2, -1, 0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(DrawIntegers(ints, 12, 3, 5, 1), 0);
  for (auto v : ints) EXPECT_TRUE(v >= 3 && v <= 5) << v;
  // More distinct integers than the range holds: refused, nothing written.
  std::fill(std::begin(ints), std::end(ints), 77);
  EXPECT_EQ(DrawIntegers(ints, 4, 1, 3, 0), 1);
  // A lower limit above the upper one is refused even with replacement, and the fill value 77
  // shows that neither refused call wrote to the array.
  EXPECT_EQ(DrawIntegers(ints, 1, 5, 4, 1), 1);
  for (auto v : ints) EXPECT_EQ(v, 77);
}

}  // namespace
