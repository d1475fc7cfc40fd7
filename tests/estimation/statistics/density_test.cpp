/*
 * Checks the quantile bandwidth rule, the histogram density and the kernel density with its slope,
 * partly on hand-worked numbers and partly against numpy and scipy. A test builds its data, wraps
 * the index bounds in an EntryRange and hands both to the function. In the oracle cases the same
 * numbers go as lines of text to a Python script, whose printed output is parsed into one vector
 * and compared element by element. The fixture pushes a temp memory level before a test and pops
 * it afterwards, so arrays handed back through pointers are read inside the test body and not
 * freed there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "core/text/na_value.h"
#include "estimation/nonparametric/kernel_functions.h"
#include "estimation/statistics/density.h"
#include "tests/numerics/number_text.h"
#include "tests/support/oracle.h"

namespace {

class DensityTest : public ::testing::Test {
 protected:
  void SetUp() override { MemPushTemp(); }
  void TearDown() override { MemPopTemp(); }
};

// The range holds positions only, so the data pointer is passed separately. Both ends are
// inclusive: five values give 0..4, and an empty vector gives last = -1. Mask and weights keep
// their defaults until a test sets them.
EntryRange Over(const std::vector<double>& data) {
  EntryRange r;
  r.first = 0;
  r.last = static_cast<std::int32_t>(data.size()) - 1;
  return r;
}

// The seed fixes the sample for a given standard library, but normal_distribution may produce
// other values under another one. That does no harm here, because the oracle receives the very
// values drawn.
std::vector<double> NormalSample(std::size_t n, unsigned seed) {
  std::mt19937_64 engine(seed);
  std::normal_distribution<double> normal(1.0, 2.0);
  std::vector<double> data(n);
  for (double& v : data) v = normal(engine);
  return data;
}

TEST_F(DensityTest, QuantileBandwidthFromQuartilesThenOuterPercentilesThenOne) {
  std::vector<double> halves(1000, 0.0);
  for (std::size_t i = 0; i < 500; ++i) halves[2 * i + 1] = 2.0;  // quartiles 0 and 2
  // The NA lies inside the range, yet n must come back as 1000 and not 1001. The count also enters
  // the bandwidth: 1000^(-1/3) is 0.1, and the expected result is that factor times half the
  // quartile spread of 2.
  halves.push_back(NAValue);
  const double** sorted = nullptr;
  std::int64_t n = 0;
  EXPECT_NEAR(QuantileBandwidth(halves.data(), Over(halves), &sorted, &n), 0.1, 1e-15);
  ASSERT_EQ(n, 1000);
  // The array returned through sorted holds pointers to values, not values, hence the dereference
  // before comparing neighbours.
  for (std::int64_t i = 1; i < n; ++i) ASSERT_LE(*sorted[i - 1], *sorted[i]);

  // Quartiles equal, 1% and 99% points 4.96 and 5.04.
  std::vector<double> narrow(100, 5.0);
  // Sorted, the sample is 1, then 98 fives, then 9. The 1% point lies at position 0.01 x 99 =
  // 0.99, between 1 and 5, which gives 1 + 0.99 x 4 = 4.96; by symmetry the 99% point is 5.04.
  // Their spread is the 0.08 in the expected value.
  narrow[17] = 1.0;
  narrow[60] = 9.0;
  EXPECT_NEAR(QuantileBandwidth(narrow.data(), Over(narrow), &sorted, &n), std::pow(100.0, -1.0 / 3) * 0.03125 * 0.08,
              1e-15);

  // Here the quartile spread and the outer percentile spread are both zero, so the rule ends at
  // the fixed bandwidth 1, which keeps a later division by the bandwidth defined. A range without
  // valid values ends there too and reports n = 0.
  std::vector<double> constant(10, 3.0);
  EXPECT_EQ(QuantileBandwidth(constant.data(), Over(constant), &sorted, &n), 1.0);
  std::vector<double> none(4, NAValue);
  EXPECT_EQ(QuantileBandwidth(none.data(), Over(none), &sorted, &n), 1.0);
  EXPECT_EQ(n, 0);
}

TEST_F(DensityTest, HistogramEdgesCountsAndDensity) {
  // The values probe the bin borders: 0.5 and 1.5 sit on lower edges and count in the bin that
  // starts there, while 3.5 sits on the last upper edge and is left out, as are 0.4 and the NA.
  const std::vector<double> data = {0.5, 1.49, 1.5, 2.2, 3.4999, 3.5, 0.4, NAValue};
  // The three entries that must not count carry the large weight 5, so one counted by mistake
  // would show clearly. The others give 2 + 1 = 3, 1 + 1 = 2 and 3.
  const std::vector<double> weights = {2, 1, 1, 1, 3, 5, 5, 5};
  const double centres[] = {1, 2, 3};
  // The caller owns density, with one slot per centre. The edges come back through a pointer and
  // number one more than the centres.
  double density[3], *edges = nullptr;
  HistogramDensity(data.data(), Over(data), centres, 3, density, &edges, nullptr, 1);
  EXPECT_EQ(std::vector<double>(edges, edges + 4), (std::vector<double>{0.5, 1.5, 2.5, 3.5}));
  EXPECT_EQ(std::vector<double>(density, density + 3), (std::vector<double>{2, 2, 1}));
  // With a last argument of 0 the counts 2, 2, 1 are divided by their total and the bin width: 2 /
  // (5 x 1) = 0.4. The total is 5, not 8, because entries outside the bins are left out of it.
  HistogramDensity(data.data(), Over(data), centres, 3, density, &edges, nullptr, 0);
  EXPECT_EQ(std::vector<double>(density, density + 3), (std::vector<double>{0.4, 0.4, 0.2}));
  HistogramDensity(data.data(), Over(data), centres, 3, density, &edges, weights.data(), 1);
  EXPECT_EQ(std::vector<double>(density, density + 3), (std::vector<double>{3, 2, 3}));

  // A mask leaves out entry 4 (3.4999).
  std::vector<std::int32_t> mask = {1, 1, 1, 1, 0, 1, 1, 1};
  EntryRange masked = Over(data);
  masked.mask = mask.data();
  HistogramDensity(data.data(), masked, centres, 3, density, &edges, nullptr, 1);
  EXPECT_EQ(std::vector<double>(density, density + 3), (std::vector<double>{2, 2, 0}));

  // Nothing counted: no density can be formed.
  const std::vector<double> outside = {-7.0, 9.0};
  // The total is zero, so dividing by it would be undefined; the bins are set to NA instead of
  // zero.
  HistogramDensity(outside.data(), Over(outside), centres, 3, density, &edges, nullptr, 0);
  for (double d : density) EXPECT_TRUE(IsNA(d));
}

TEST_F(DensityTest, HistogramDensityOnUnevenBinsEqualsNumpy) {
  const std::vector<double> data = NormalSample(400, 7);
  std::vector<double> weights(data.size());
  for (std::size_t i = 0; i < weights.size(); ++i) weights[i] = 0.5 + static_cast<double>(i % 5);
  // Inner edges are midpoints between centres, and each outer edge lies as far beyond its centre
  // as the nearest midpoint lies inside it: the first is -3 - 1 = -4 and the last 5.5 + 0.75 =
  // 6.25. Uneven widths show whether each bin is divided by its own width.
  const std::vector<double> centres = {-3, -1, 0, 0.5, 1, 2, 4, 5.5};
  std::vector<double> density(centres.size());
  double* edges = nullptr;
  HistogramDensity(data.data(), Over(data), centres.data(), 8, density.data(), &edges, weights.data(), 0);
  // The script splits its input by line, so the three NumbersText blocks must arrive in the order
  // it unpacks them: values, weights, centres.
  const std::vector<double> want = testsupport::ParseNumbers(testsupport::RunPython(
      "import sys, numpy as np\n"
      "l = sys.stdin.read().splitlines(); x, w, c = (np.array(s.split(), float) for s in l)\n"
      "e = np.concatenate(([1.5 * c[0] - 0.5 * c[1]], (c[1:] + c[:-1]) / 2, [1.5 * c[-1] - 0.5 * c[-2]]))\n"
      "print(*map(repr, np.histogram(x, bins=e, weights=w, density=True)[0]))\n",
      NumbersText(data) + NumbersText(weights) + NumbersText(centres)));
  ASSERT_EQ(want.size(), centres.size());
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(density[k], want[k], 1e-14) << k;
}

TEST_F(DensityTest, HistogramWithFewerThanTwoCentresReadsOnlyTheGrid) {
  const std::vector<double> data = {1.0, 2.0};
  // Exactly sized arrays: a read past them shows under AddressSanitizer.
  std::vector<double> centre = {1.0}, density = {5.0};
  double* edges = nullptr;
  // A single centre has no neighbour to set a width, so both edges fall on the centre itself and
  // the density is 0, replacing the 5 stored beforehand.
  HistogramDensity(data.data(), Over(data), centre.data(), 1, density.data(), &edges, nullptr, 0);
  EXPECT_EQ(density[0], 0.0);
  EXPECT_EQ(edges[0], 1.0);
  EXPECT_EQ(edges[1], 1.0);
  // With no centres the grid and density pointers may be null; the call only has to return.
  HistogramDensity(data.data(), Over(data), nullptr, 0, nullptr, &edges, nullptr, 0);
}

TEST_F(DensityTest, GaussianDensityAndSlopeEqualScipyKde) {
  const std::vector<double> data = NormalSample(250, 11);
  std::vector<double> grid;
  for (int i = 0; i <= 40; ++i) grid.push_back(-6.0 + 0.3 * i);
  const double h = 0.45;
  std::vector<double> density(grid.size()), slope(grid.size());
  KernelDensity(data.data(), Over(data), grid.data(), static_cast<std::int64_t>(grid.size()), density.data(),
                slope.data(), kernel::kGaussian, h);
  // The slope by a central difference of scipy's density.
  const std::vector<double> want = testsupport::ParseNumbers(testsupport::RunPython(
      "import sys, numpy as np, scipy.stats as st\n"
      "l = sys.stdin.read().splitlines(); x, g = (np.array(s.split(), float) for s in l[:2]); h = float(l[2])\n"
      "k = st.gaussian_kde(x, bw_method=h / np.std(x, ddof=1)); d = 1e-5\n"
      "print(*map(repr, np.concatenate((k(g), (k(g + d) - k(g - d)) / (2 * d)))))\n",
      NumbersText(data) + NumbersText(grid) + "0.45\n"));
  ASSERT_EQ(want.size(), 2 * grid.size());
  for (std::size_t j = 0; j < grid.size(); ++j) {
    EXPECT_NEAR(density[j], want[j], 1e-12) << grid[j];
    // The tolerance is wider than for the density because the reference slope is itself a finite
    // difference, with its own truncation and rounding error.
    EXPECT_NEAR(slope[j], want[grid.size() + j], 1e-7) << grid[j];
  }

  // Far from every value both are (near) zero.
  const double far = 1000.0;
  // Starting from 1 proves that both outputs are written. At a distance of some 2200 bandwidths
  // the Gaussian exponential underflows to exactly 0, so exact comparison is sound.
  double d = 1, s = 1;
  KernelDensity(data.data(), Over(data), &far, 1, &d, &s, kernel::kGaussian, h);
  EXPECT_EQ(d, 0.0);
  EXPECT_EQ(s, 0.0);
}

TEST_F(DensityTest, EpanechnikovAndLogisticEqualNumpySums) {
  const std::vector<double> data = NormalSample(180, 3);
  std::vector<double> weights(data.size());
  for (std::size_t i = 0; i < weights.size(); ++i) weights[i] = 1.0 + static_cast<double>(i % 3);
  EntryRange range = Over(data);
  // The weights travel inside the range here, unlike the histogram, which takes them as an
  // argument. The kernel sum is then divided by the sum of weights times h, as in the script.
  range.weights = weights.data();
  std::vector<double> grid;
  for (int i = 0; i <= 30; ++i) grid.push_back(-5.0 + 0.4 * i);
  const double h = 0.8;
  const auto G = static_cast<std::int64_t>(grid.size());
  std::vector<double> epa(grid.size()), epaSlope(grid.size()), logistic(grid.size()), logisticSlope(grid.size());
  KernelDensity(data.data(), range, grid.data(), G, epa.data(), epaSlope.data(), kernel::kEpanechnikov, h);
  KernelDensity(data.data(), range, grid.data(), G, logistic.data(), logisticSlope.data(), kernel::kLogistic, h);
  const std::vector<double> want = testsupport::ParseNumbers(testsupport::RunPython(
      "import sys, numpy as np, scipy.stats as st\n"
      "l = sys.stdin.read().splitlines(); x, w, g = (np.array(s.split(), float) for s in l); h = 0.8\n"
      "def f(kern, g): u = (x[:, None] - g[None, :]) / h; return (w[:, None] * kern(u)).sum(0) / (w.sum() * h)\n"
      "epa = lambda u: np.where(abs(u) < 1, 0.75 * (1 - u * u), 0.0); d = 1e-5\n"
      "print(*map(repr, np.concatenate((f(epa, g), f(st.logistic.pdf, g),"
      " (f(st.logistic.pdf, g + d) - f(st.logistic.pdf, g - d)) / (2 * d)))))\n",
      NumbersText(data) + NumbersText(weights) + NumbersText(grid)));
  ASSERT_EQ(want.size(), 3 * grid.size());
  for (std::size_t j = 0; j < grid.size(); ++j) {
    EXPECT_NEAR(epa[j], want[j], 1e-13) << grid[j];
    // For this kernel a requested slope comes back as NA while the density is still computed.
    EXPECT_TRUE(IsNA(epaSlope[j]));
    EXPECT_NEAR(logistic[j], want[grid.size() + j], 1e-13) << grid[j];
    EXPECT_NEAR(logisticSlope[j], want[2 * grid.size() + j], 1e-8) << grid[j];
  }
}

TEST_F(DensityTest, EveryKernelIntegratesToOneAndLogisticStaysFinite) {
  // One value at 0: the density is the scaled kernel; its integral is 1.
  const std::vector<double> one = {0.0};
  const double h = 0.5;
  // The loop relies on the kernel codes being consecutive integers between these two names. The
  // grid reaches 24 bandwidths to either side, so even the logistic tails outside it, about
  // 2e^-24, are far below the tolerance.
  for (int code = kernel::kEpanechnikov; code <= kernel::kParzen; ++code) {
    // Midpoint rule on cells whose edges include +-h, where the flat and
    // triangular kernels have their kinks and jumps.
    const int steps = 240000;
    const double a = -12.0, step = 24.0 / steps;
    std::vector<double> grid(steps), density(steps);
    for (int i = 0; i < steps; ++i) grid[i] = a + (i + 0.5) * step;
    // A null slope pointer asks for the density alone.
    KernelDensity(one.data(), Over(one), grid.data(), steps, density.data(), nullptr, code, h);
    double integral = 0.0;
    for (int i = 0; i < steps; ++i) integral += density[i] * step;
    EXPECT_NEAR(integral, 1.0, 1e-8) << "kernel " << code;
  }
  // Parzen's two pieces meet at |u| = 0.5.
  EXPECT_NEAR(KernelWeight(kernel::kParzen, 0.5 - 1e-12), KernelWeight(kernel::kParzen, 0.5), 1e-10);

  // With h = 1 the first grid point is 1000 bandwidths from both values. exp(1000) overflows a
  // double, so a logistic formula that divides by powers of such a term would give NaN.
  const std::vector<double> far = {0.0, 2000.0};
  const double grid[] = {1000.0, -900.0};
  double density[2], slope[2];
  KernelDensity(far.data(), Over(far), grid, 2, density, slope, kernel::kLogistic, 1.0);
  for (int j = 0; j < 2; ++j) {
    EXPECT_TRUE(std::isfinite(density[j]));
    EXPECT_TRUE(std::isfinite(slope[j]));
  }

  // Without a valid value there is nothing to average, so density and slope are both NA, not zero
  // as they are far from existing data.
  const std::vector<double> none = {NAValue};
  KernelDensity(none.data(), Over(none), grid, 1, density, slope, kernel::kGaussian, 1.0);
  EXPECT_TRUE(IsNA(density[0]));
  EXPECT_TRUE(IsNA(slope[0]));
}

}  // namespace
