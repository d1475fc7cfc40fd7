// Long lag windows: the FFT's windowed lag sums against the direct sums,
// and the quadratic-spectral middle matrix (its window spans the range)
// against numpy, whole and on a panel, with an asymmetric user window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "estimation/covariance/cov_work.h"
#include "estimation/covariance/lag_window.h"
#include "estimation/covariance/window_convolution.h"
#include "language/values/workspace_calendar.h"
#include "numerics/matrix/sym_packed.h"
#include "tests/support/oracle.h"

namespace {

using testsupport::ParseNumbers;
using testsupport::PythonHas;
using testsupport::RunPython;

// Exercises lag windows that reach across the whole sample, where summing lag by lag is costly and
// a transform takes over. One test compares the transform with a plain double loop and needs no
// Python; the others run the engine on autocorrelated data and compare with numpy. The panel case
// changes the shared workspace calendar and restores it before the next case. Comparisons are
// scaled by the largest expected value, since transform rounding spreads over all elements.
constexpr std::int32_t kLongRows = 300;
constexpr std::int32_t kLongCols = 3;

// Advances the caller's state and returns a value in [-0.5, 0.5). The sequence of calls therefore
// determines the data, and equal seeds give equal series.
double Next(std::uint64_t& state) {
  state = state * 6364136223846793005ULL + 1442695040888963407ULL;
  return static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5;
}

// Autocorrelated scores, so that the long lags matter: columns 1, x1 and
// x2 (entries 1..kLongRows), AR(1) residuals.
struct LongWindowFixture {
  std::vector<std::vector<double>> x{kLongCols, std::vector<double>(kLongRows + 1, 0.0)};
  std::vector<double> u = std::vector<double>(kLongRows + 1, 0.0);
  EntryRange range{};

  LongWindowFixture() {
    std::uint64_t state = 271828;
    double e = 0.0;
    for (std::int32_t t = 1; t <= kLongRows; ++t) {
      x[0][t] = 1.0;
      // At entry 1 this reads element 0, which is otherwise unused; its zero is the starting value
      // of the recursion.
      x[1][t] = 0.6 * x[1][t - 1] + Next(state);
      x[2][t] = 3.0 + Next(state) + 0.3 * x[1][t];
      // Each residual keeps 0.7 of the one before, so the correlation at lag k fades like 0.7^k.
      e = 0.7 * e + Next(state);
      u[t] = e;
    }
    range.Init();
    range.first = 1;
    range.last = kLongRows;
  }
  std::string Text() const {
    std::ostringstream out;
    out.precision(17);
    for (std::int32_t t = 1; t <= kLongRows; ++t) {
      for (std::int32_t j = 0; j < kLongCols; ++j) out << x[j][t] << ' ';
      out << u[t] << '\n';
    }
    return out.str();
  }
  void Attach(CovWork& w) {
    // Stores addresses into x, so the fixture must stay alive and its columns unresized while the
    // work record is used.
    for (std::int32_t j = 0; j < kLongCols; ++j) w.columnData[j] = x[static_cast<std::size_t>(j)].data();
  }
};

// numpy's middle matrix with the quadratic-spectral kernel of bandwidth b
// over all lags of blocks of `block` rows (no lag pairs two blocks): the
// first line holds b and block. Full matrix by columns.
const char* kQuadraticSpectralScript = R"(
import sys, numpy as np
lines = sys.stdin.read().split('\n')
b, block = float(lines[0].split()[0]), int(lines[0].split()[1])
d = np.array([[float(v) for v in l.split()] for l in lines[1:] if l.strip()])
g = d[:, :3] * d[:, 3][:, None]
def qs(k):
    x = k / (b + 1.0)
    a = 6 * np.pi * x / 5
    return 25 / (12 * np.pi**2 * x**2) * (np.sin(a) / a - np.cos(a))
S = np.zeros((3, 3))
for s in range(0, len(g), block):
    h = g[s:s + block]
    S += h.T @ h
    for k in range(1, len(h)):
        G = h[k:].T @ h[:-k]
        S += qs(k) * (G + G.T)
print(' '.join(repr(S[i, j]) for i in range(3) for j in range(i + 1)))
)";

// One scale serves all elements: with a largest wanted value of 500 and a tolerance of 1e-10, each
// may be off by 5e-8. A bound relative to each element would fail on small ones beside large ones.
void ExpectRelative(const std::vector<double>& got, const std::vector<double>& want, double tolerance) {
  ASSERT_EQ(got.size(), want.size());
  double scale = 0.0;
  for (double v : want) scale = std::max(scale, std::fabs(v));
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_NEAR(got[i], want[i], tolerance * scale) << "element " << i;
}

TEST(WindowConvolutionTest, TransformEqualsDirectSums) {
  struct Case {
    const char* what;
    std::int64_t count;
    std::int32_t n;
    std::int32_t L;
  };
  const std::vector<Case> cases = {
      {"odd column count, all lags", 257, 5, 256},
      {"window longer than the rows", 120, 2, 500},
      {"short window", 300, 3, 20},
      {"single column", 64, 1, 63},
  };
  for (const Case& c : cases) {
    std::uint64_t state = 99;
    std::vector<double> g(static_cast<std::size_t>(c.count * c.n));
    for (double& v : g) v = 1e3 * Next(state);
    for (std::int32_t j = 0; j < c.n; ++j) g[static_cast<std::size_t>(7 * c.n + j)] = 0.0;  // a row without data
    // Element 0 stays zero and the sums start at lag 1: the row itself is no part of its own lag
    // sum.
    std::vector<double> kernel(static_cast<std::size_t>(c.L) + 1);
    for (std::int32_t k = 1; k <= c.L; ++k) kernel[static_cast<std::size_t>(k)] = std::cos(0.01 * k) / (1.0 + 0.05 * k);
    // Filled with ones so that a function that added to its output, or skipped a row, would show
    // up as a difference.
    std::vector<double> h(g.size(), 1.0);
    WindowedLagSumsByTransform(h.data(), g.data(), c.count, c.n, c.L, kernel.data());
    double scale = 0.0, worst = 0.0;
    for (std::int64_t t = 0; t < c.count; ++t)
      for (std::int32_t j = 0; j < c.n; ++j) {
        double direct = 0.0;
        // The second condition stops at the first row. With 120 rows and L = 500 at most 119 lags
        // contribute, and row 0 has an empty sum, so its result must come out as zero.
        for (std::int64_t k = 1; k <= c.L && k <= t; ++k)
          direct += kernel[static_cast<std::size_t>(k)] * g[static_cast<std::size_t>((t - k) * c.n + j)];
        scale = std::max(scale, std::fabs(direct));
        worst = std::max(worst, std::fabs(direct - h[static_cast<std::size_t>(t * c.n + j)]));
      }
    // Errors are measured against the largest direct sum of the case, not against each sum.
    EXPECT_LE(worst, 1e-12 * scale) << c.what;
  }
  // Too few lags for the transform; all of a few hundred rows: the transform.
  EXPECT_FALSE(WindowedLagSumsPreferTransform(100000, 12));
  EXPECT_TRUE(WindowedLagSumsPreferTransform(kLongRows, kLongRows - 1));
}

class LongWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PythonHas({"numpy"})) GTEST_SKIP() << "numpy is not installed";
  }
  LongWindowFixture f;
};

TEST_F(LongWindowTest, QuadraticSpectralMiddleMatrixMatchesNumpy) {
  struct Case {
    const char* what;
    double bandwidth;
    std::int32_t panelPeriods;  // 0: not a panel
  };
  const std::vector<Case> cases = {
      {"bandwidth 4", 4.0, 0},
      {"bandwidth 30", 30.0, 0},
      {"panel of 3 x 100, bandwidth 8", 8.0, 100},
  };
  for (const Case& c : cases) {
    CalendarScheme& calendar = WorkspaceCalendar();
    const CalendarScheme saved = calendar;
    if (c.panelPeriods > 0) {
      calendar.panelKind = kPanelIndividuals;
      calendar.panelSize = c.panelPeriods;
    }
    LagWindowSpec spec;
    SetupLagWindowSpec(spec, &c.bandwidth, lagwindow::kQuadraticSpectral, nullptr, nullptr, nullptr, f.range);
    // Lags stay within one individual, so the window spans 99 lags for individuals of 100 periods
    // and 299 for the unbroken series.
    const std::int32_t segment = c.panelPeriods > 0 ? c.panelPeriods : kLongRows;
    EXPECT_EQ(spec.lagCount, segment - 1) << c.what;
    // Confirms that the case is long enough for the transform to be preferred; with a shorter
    // window the comparison would say nothing about long ones.
    EXPECT_TRUE(WindowedLagSumsPreferTransform(segment, spec.lagCount)) << c.what;
    CovWork w;
    AllocCovWork(w, kLongCols, kLongCols);
    f.Attach(w);
    w.spec = &spec;
    std::vector<double> S(PackedSize(kLongCols));
    EXPECT_EQ(CovAccumulateScores(S.data(), f.u.data(), w, 0, f.range), kLongRows) << c.what;
    // Only EXPECT checks stand between the change of the calendar and this line, so a failed check
    // cannot leave the test before the restore.
    calendar = saved;
    const std::string head = std::to_string(c.bandwidth) + " " + std::to_string(segment) + "\n";
    SCOPED_TRACE(c.what);
    ExpectRelative(S, ParseNumbers(RunPython(kQuadraticSpectralScript, head + f.Text())), 1e-10);
  }
}

TEST_F(LongWindowTest, LongAsymmetricUserWindowGivesTheFullMatrix) {
  // Lags -L..L with different weights each way: the full matrix.
  const std::int32_t L = kLongRows - 1;
  std::vector<double> user(static_cast<std::size_t>(2 * L + 1));
  // Lag k sits at index L + k, with lag 0 at 299 of 599 weights. Positive lags decay with scale 9
  // and negative ones with scale 4, so the weight falls to 1/e at lag 9 one way and at lag -4 the
  // other; swapped directions would give the transposed matrix.
  for (std::int32_t k = -L; k <= L; ++k) user[static_cast<std::size_t>(L + k)] = std::exp(-std::fabs(k) / (k > 0 ? 9.0 : 4.0));
  UserWindowWeights weights{user.data(), static_cast<std::int32_t>(user.size()), "W"};
  LagWindowSpec spec;
  SetupLagWindowSpec(spec, nullptr, 0, &weights, nullptr, nullptr, f.range);
  // The test stops here if the window is taken as symmetric, because the nine-element buffer and
  // the script's order by columns both assume a full matrix.
  ASSERT_EQ(spec.symmetric, 0);
  CovWork w;
  AllocCovWork(w, kLongCols, kLongCols);
  f.Attach(w);
  w.spec = &spec;
  std::vector<double> S(kLongCols * kLongCols);
  CovAccumulateScores(S.data(), f.u.data(), w, 0, f.range);
  const char* script = R"(
import sys, numpy as np
d = np.loadtxt(sys.stdin)
g = d[:, :3] * d[:, 3][:, None]
S = g.T @ g
for k in range(1, len(g)):
    G = g[k:].T @ g[:-k]   # (j, i) = sum g_t,j g_t-k,i
    S += np.exp(-k / 9.0) * G + np.exp(-k / 4.0) * G.T
print(' '.join(repr(v) for v in S.flatten(order='F')))
)";
  ExpectRelative(S, ParseNumbers(RunPython(script, f.Text())), 1e-10);
}

}  // namespace
