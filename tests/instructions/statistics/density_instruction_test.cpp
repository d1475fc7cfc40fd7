// DENSITY run as programs, compared with numpy, scipy and statsmodels on
// the values the program prints.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ParseNumbers;
using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::RunPython;
using testsupport::TaggedNumbers;

// Both comparison tests put this text before their own commands. The series is printed with 16
// decimals under the tag "data", so Python works on the values the program used and need not
// reproduce its random draws.
const char* kData = R"(ALLOCATE 200
SEED 11
SET z = %RAN(1.0) + 0.3*%RAN(1.0)^2
DO t=1,200
  DISPLAY "data" *.################ z(t)
END DO
)";

// Seventeen significant digits bring a double back unchanged when Python parses it. The space
// after the last value lets several results be joined into one input text.
std::string JoinedDensities(const std::vector<double>& x) {
  std::ostringstream out;
  out.precision(17);
  for (double v : x) out << v << ' ';
  return out.str();
}

void ExpectDensitiesNear(const std::vector<double>& got, const std::vector<double>& want, double tolerance,
                const std::string& what) {
  // A failure here leaves this helper but not the calling test. It keeps the loop from reading
  // past the end of the shorter vector.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tolerance) << what << " [" << i << "]";
}

// The densities are compared at the grid points the program printed, so an error in the grid shows
// up in the checks of its two ends and not as a wrong density.
TEST(DensityInstructionTest, KernelDensitiesEqualScipyAndStatsmodels) {
  if (!testsupport::PythonHas({"numpy", "scipy", "statsmodels"})) GTEST_SKIP() << "oracles missing";
  ProgramFolder folder;
  // %EBW is displayed before the next DENSITY replaces it. The third command names no TYPE, and
  // its result is held against the Epanechnikov kernel.
  const ProgramResult r = folder.Run(std::string(kData) + R"(
DENSITY(TYPE=GAUSSIAN) z * * g f
DISPLAY "ebw" *.################ %EBW
DO i=1,100
  DISPLAY "gauss" *.################ g(i) f(i)
END DO
DENSITY(TYPE=GAUSSIAN,SMOOTHING=2) z
DISPLAY "smooth" *.################ %EBW
DENSITY(BANDWIDTH=0.5,MAX=40) z * * ge fe
DO i=1,40
  DISPLAY "epa" *.################ ge(i) fe(i)
END DO
)");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<double> data = TaggedNumbers(r.output, "data");
  // Python cuts its input by position: 200 data values, then 100 and 40 grid points. A wrong count
  // here would shift those slices.
  ASSERT_EQ(data.size(), 200u);
  const std::vector<double> gauss = TaggedNumbers(r.output, "gauss");
  ASSERT_EQ(gauss.size(), 200u);
  const std::vector<double> epa = TaggedNumbers(r.output, "epa");
  ASSERT_EQ(epa.size(), 80u);
  std::vector<double> grid, egrid;
  // Each displayed row is a grid point followed by its density, so the even positions hold the
  // grid and the odd ones the densities.
  for (std::size_t i = 0; i < 200; i += 2) grid.push_back(gauss[i]);
  for (std::size_t i = 0; i < 80; i += 2) egrid.push_back(epa[i]);
  // scipy multiplies a scalar bw_method by the sample standard deviation, so h is divided by it
  // first to make h itself the bandwidth.
  const std::vector<double> o = ParseNumbers(RunPython(R"(
import sys, numpy as np
from scipy.stats import gaussian_kde
from statsmodels.nonparametric.kde import KDEUnivariate
v = np.array([float(t) for t in sys.stdin.read().split()])
x, g, ge = v[:200], v[200:300], v[300:340]
q1, q3 = np.quantile(x, [0.25, 0.75])
h = 0.79 * (q3 - q1) * len(x) ** -0.2
f = gaussian_kde(x, bw_method=h / np.std(x, ddof=1))(g)
k = KDEUnivariate(x)
k.fit(kernel='epa', bw=0.5, fft=False)
fe = [float(k.evaluate(p)) for p in ge]  # one point at a time: its vector form fails for EPA
out = [h, x.min(), x.max()] + list(f) + list(fe)
print(' '.join(repr(float(t)) for t in out))
)", JoinedDensities(data) + JoinedDensities(grid) + JoinedDensities(egrid)));
  // The bandwidth, the two extremes, 100 Gaussian and 40 Epanechnikov densities make 143. The
  // iterator offsets 3 and 103 below depend on this layout.
  ASSERT_EQ(o.size(), 143u);
  const std::vector<double> ebw = TaggedNumbers(r.output, "ebw");
  ASSERT_EQ(ebw.size(), 1u);
  EXPECT_NEAR(ebw[0], o[0], 1e-13);
  EXPECT_NEAR(grid.front(), o[1], 1e-15);
  EXPECT_NEAR(grid.back(), o[2], 1e-14);
  std::vector<double> f, fe;
  for (std::size_t i = 1; i < 200; i += 2) f.push_back(gauss[i]);
  for (std::size_t i = 1; i < 80; i += 2) fe.push_back(epa[i]);
  ExpectDensitiesNear(f, std::vector<double>(o.begin() + 3, o.begin() + 103), 1e-9, "gaussian");
  ExpectDensitiesNear(fe, std::vector<double>(o.begin() + 103, o.end()), 1e-9, "epanechnikov");
  ExpectDensitiesNear(TaggedNumbers(r.output, "smooth"), {2 * ebw[0]}, 1e-15, "smoothing");
}

TEST(DensityInstructionTest, HistogramOnGivenCentresEqualsNumpy) {
  if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "numpy missing";
  ProgramFolder folder;
  // The centres T - 3 are -2 to 2, which gives unit bins with edges from -2.5 to 2.5. Entry 21 is
  // the first with a positive weight, 1.21.
  const ProgramResult r = folder.Run(std::string(kData) + R"(
SET(SCRATCH) c 1 5 = T - 3.0
DENSITY(TYPE=HISTOGRAM,GRID=INPUT,COUNTS) z * * c n
DENSITY(TYPE=HISTOGRAM,GRID=INPUT,PRINT) z * * c d
SET w = %IF(T<=20,-1.0,1.0+0.01*T)
DENSITY(TYPE=HISTOGRAM,GRID=INPUT,COUNTS,WEIGHT=w) z * * c m
DO i=1,5
  DISPLAY "bin" *.################ n(i) d(i) m(i)
END DO
)");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("From"), std::string::npos);
  const std::vector<double> o = ParseNumbers(RunPython(R"(
import sys, numpy as np
x = np.array([float(t) for t in sys.stdin.read().split()])
edges = np.arange(-2.5, 3.0, 1.0)
n, _ = np.histogram(x, bins=edges)
d, _ = np.histogram(x, bins=edges, density=True)
# Entries 1..20 have a negative weight and take no part.
w = 1.0 + 0.01 * np.arange(1, 201)
m, _ = np.histogram(x[20:], bins=edges, weights=w[20:])
out = []
for i in range(5):
    out += [n[i], d[i], m[i]]
print(' '.join(repr(float(t)) for t in out))
)", JoinedDensities(TaggedNumbers(r.output, "data"))));
  // Weighted counts of about 100 are summed in another order.
  ExpectDensitiesNear(TaggedNumbers(r.output, "bin"), o, 1e-12, "bins");
}

TEST(DensityInstructionTest, DefaultsAndRefusals) {
  ProgramFolder folder;
  // The refused command stands last because it ends the program with status 1; the "flat" line is
  // already printed by then.
  const ProgramResult r = folder.Run(R"(ALLOCATE 30
SET c = 3.0
DENSITY c * * g f
DISPLAY "flat" %EBW g(1) g(100) f(1)
SET(SCRATCH) one 1 1 = 0.0
DENSITY(TYPE=HISTOGRAM,GRID=INPUT) c * * one
)");
  EXPECT_EQ(r.status, 1);
  const std::vector<double> flat = TaggedNumbers(r.output, "flat");
  ASSERT_EQ(flat.size(), 4u);
  EXPECT_EQ(flat[0], 1.0);  // constant data: bandwidth 1
  // With constant data the smallest and largest value coincide, so the first and the hundredth
  // grid point are both 3.
  EXPECT_EQ(flat[1], 3.0);
  EXPECT_EQ(flat[2], 3.0);
  EXPECT_NEAR(flat[3], 0.75, 1e-15);  // every value at the point: K(0) / h
  EXPECT_NE(r.output.find("## 1505 GRID is 1: it must be >=2"), std::string::npos) << r.output;
}

}  // namespace
