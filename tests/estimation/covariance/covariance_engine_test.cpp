// The covariance engine against numpy on a fixed-seed fixture: the
// Eicker-White, lag-window, clustered and lag-product middle matrices,
// the window weights, the panel rule, and the GMM sandwich and J
// statistics of a linear instrumental-variables fit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "estimation/covariance/cov_work.h"
#include "estimation/covariance/lag_window.h"
#include "language/values/workspace_calendar.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "tests/support/oracle.h"

namespace {

using testsupport::ParseNumbers;
using testsupport::PythonHas;
using testsupport::RunPython;

// Feeds the same fixed data to the covariance engine and to short numpy scripts and compares the
// numbers. A test sizes a CovWork, attaches the fixture's columns, fills a LagWindowSpec and links
// it to the work record before it asks for a middle matrix. The GMM tests then gather weights,
// bread and middle matrix in that record, from which the closing statistics are computed.
// Symmetric results are packed lower triangles by rows, the order in which the scripts print them.
// The window-weight tests compare with closed forms and need no Python.
constexpr std::int32_t kRows = 60;
constexpr std::int32_t kCols = 3;

// Columns (entries 1..kRows, element 0 unused), residuals and clusters
// from a small linear congruential generator.
struct Fixture {
  // Each column has one spare element in front, so a series is indexed directly by its entry
  // number.
  std::vector<std::vector<double>> x{kCols, std::vector<double>(kRows + 1, 0.0)};
  std::vector<double> u = std::vector<double>(kRows + 1, 0.0);
  std::vector<double> cluster = std::vector<double>(kRows + 1, 0.0);
  // Borrowed addresses of the buffers in x, valid only while those vectors keep their size and the
  // fixture lives.
  std::vector<const double*> pointers;
  EntryRange range{};

  Fixture() {
    std::uint64_t state = 12345;
    // The shift keeps the top 53 bits and the divisor is 2^53, so values lie in [-0.5, 0.5). Every
    // call advances the shared state: one more call in the loop would change all later data.
    auto next = [&]() {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      return static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5;
    };
    for (std::int32_t t = 1; t <= kRows; ++t) {
      x[0][t] = 1.0;
      x[1][t] = 2.0 * next();
      // The share of column 1 correlates the two columns, so the off-diagonal elements are
      // exercised too.
      x[2][t] = next() + 0.3 * x[1][t];
      // The residual's spread grows with the size of column 1, by a factor between 1 and 2, so the
      // scores are heteroskedastic.
      u[t] = next() * (1.0 + std::fabs(x[1][t]));
      // Labels run 2, 4, 1, 3, 0 and repeat, which gives five clusters of twelve entries. No two
      // neighbouring rows share a label, so grouping by adjacent rows would give a wrong sum.
      cluster[t] = static_cast<double>((t * 7) % 5);
    }
    range.Init();
    range.first = 1;
    range.last = kRows;
    for (auto& c : x) pointers.push_back(c.data());
  }
  // The data as text: one line per row, x columns then u then cluster.
  std::string Text() const {
    std::ostringstream out;
    // Seventeen significant digits let Python read back exactly the same doubles; the stream's
    // default of six would swamp a tolerance of 1e-12.
    out.precision(17);
    for (std::int32_t t = 1; t <= kRows; ++t) {
      for (std::int32_t j = 0; j < kCols; ++j) out << x[j][t] << ' ';
      out << u[t] << ' ' << cluster[t] << '\n';
    }
    return out.str();
  }
  void Attach(CovWork& w) {
    // Hands over addresses and not data, so the fixture must outlive the use of the work record.
    for (std::int32_t j = 0; j < kCols; ++j) w.columnData[j] = pointers[static_cast<std::size_t>(j)];
  }
};

// numpy's middle matrix for weights w[0..L] (lag k weight w[k], both
// directions), printed as its lower triangle by rows.
const char* kMiddleScript = R"(
import sys, numpy as np
lines = sys.stdin.read().split('\n')
w = np.array([float(v) for v in lines[0].split()])
d = np.array([[float(v) for v in l.split()] for l in lines[1:] if l.strip()])
X, u = d[:, :3], d[:, 3]
g = X * u[:, None]
S = g.T @ g * w[0]
for k in range(1, len(w)):
    G = g[k:].T @ g[:-k]
    S += w[k] * (G + G.T)
print(' '.join(repr(S[i, j]) for i in range(3) for j in range(i + 1)))
)";


// The bound acts as an absolute one near zero and as a relative one for large values: a wanted 0
// allows tolerance, a wanted 99 allows 100 times that. A size mismatch leaves only this helper,
// and the calling test goes on.
void ExpectClose(const std::vector<double>& got, const std::vector<double>& want, double tolerance) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_NEAR(got[i], want[i], tolerance * (1.0 + std::fabs(want[i]))) << "element " << i;
}

TEST(LagWindowTest, WeightsOfEveryWindowType) {
  struct Case {
    const char* what;
    std::int32_t type;
    double lag;
    double damping;
    std::vector<double> expected;  // lags 0..L
  };
  // Bartlett weights are 1 - k/(L+1), so lag 1 of 4 gives 0.8. Damping raises them to a power:
  // with 3 lags and damping 2, lag 1 gives 0.75 squared, 0.5625. Parzen changes formula at k/(L+1)
  // = 1/2, hence cubic terms from lag 3 of 4.
  const std::vector<Case> cases = {
      {"Newey-West, 4 lags", lagwindow::kNeweyWest, 4, 0, {1, 0.8, 0.6, 0.4, 0.2}},
      {"no window: flat", lagwindow::kNone, 4, 0, {1, 1, 1, 1, 1}},
      {"damping 1: Bartlett", lagwindow::kNone, 3, 1, {1, 0.75, 0.5, 0.25}},
      {"damped 2", lagwindow::kDamped, 3, 2, {1, 0.5625, 0.25, 0.0625}},
      {"Parzen, 4 lags", lagwindow::kParzen, 4, 0, {1, 1 - 6 * 0.04 * 0.8, 1 - 6 * 0.16 * 0.6, 2 * 0.4 * 0.4 * 0.4,
                                                    2 * 0.2 * 0.2 * 0.2}},
      {"DM(1) lags are flat", lagwindow::kDM1, 2, 0, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    EntryRange range{};
    range.Init();
    range.first = 1;
    range.last = 100;
    LagWindowSpec spec;
    // A damping of 0 in the table means none was given, and is passed as null.
    SetupLagWindowSpec(spec, &c.lag, c.type, nullptr, c.damping != 0 ? &c.damping : nullptr, nullptr, range);
    const std::int32_t L = spec.lagCount;
    ASSERT_EQ(L + 1, static_cast<std::int32_t>(c.expected.size())) << c.what;
    ASSERT_NE(spec.weights, nullptr) << c.what;
    for (std::int32_t k = 0; k <= L; ++k) {
      // The array holds lags -L..L with lag 0 at index L. For L = 4 that is nine elements, with
      // lag 1 at index 5 and its mirror at index 3.
      EXPECT_NEAR(spec.weights[L + k], c.expected[static_cast<std::size_t>(k)], 1e-15) << c.what << " lag " << k;
      EXPECT_EQ(spec.weights[L - k], spec.weights[L + k]) << c.what;
    }
    EXPECT_EQ(spec.methodFlags, covmethod::kScores);
  }
}

TEST(LagWindowTest, QuadraticSpectralSpansTheRangeAndUserWeightsTakeOddLength) {
  EntryRange range{};
  range.Init();
  range.first = 1;
  range.last = 100;
  LagWindowSpec spec;
  const double lag = 4.0;
  SetupLagWindowSpec(spec, &lag, lagwindow::kQuadraticSpectral, nullptr, nullptr, nullptr, range);
  // The lag of 4 acts as a bandwidth and not as a cut-off: weights reach lag 99, the longest
  // distance between two of 100 entries.
  ASSERT_EQ(spec.lagCount, 99);
  // x = 1/5: the closed form of the quadratic-spectral kernel.
  const double x = 0.2, a = 6 * M_PI * x / 5;
  // Lag 1 with bandwidth 4 gives x = 1/(4+1), and it is stored one place after the centre at index
  // 99.
  EXPECT_NEAR(spec.weights[99 + 1], 25 / (12 * M_PI * M_PI * x * x) * (std::sin(a) / a - std::cos(a)), 1e-15);
  // The closed form is 0/0 at lag 0, so the weight there has to be set to its limit, 1.
  EXPECT_EQ(spec.weights[99], 1.0);

  const double user[] = {0.5, 1.0, 0.25, 9.0};
  UserWindowWeights weights{user, 4, "W"};
  // Four weights cannot centre on lag 0, so the usable length is 3 = 2L + 1 with L = 1. The spec
  // still holds the quadratic-spectral setup, which this call must replace completely.
  SetupLagWindowSpec(spec, nullptr, 0, &weights, nullptr, nullptr, range);
  EXPECT_EQ(spec.windowType, lagwindow::kUser);
  EXPECT_EQ(spec.lagCount, 1);
  EXPECT_EQ(spec.symmetric, 0);
}

class CovarianceEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip raised in SetUp keeps the test body from running, so no test of this class reaches
    // RunPython without numpy.
    if (!PythonHas({"numpy"})) GTEST_SKIP() << "numpy is not installed";
  }
  Fixture f;
};

TEST_F(CovarianceEngineTest, ScoreMiddleMatricesMatchNumpy) {
  struct Case {
    const char* what;
    std::int32_t type;
    double lag;
    std::string weights;  // for numpy, lags 0..L
  };
  const std::vector<Case> cases = {
      {"Eicker-White", lagwindow::kNone, 0, "1"},
      {"Newey-West 3", lagwindow::kNeweyWest, 3, "1 0.75 0.5 0.25"},
      {"flat 2", lagwindow::kNone, 2, "1 1 1"},
  };
  for (const Case& c : cases) {
    CovWork w;
    AllocCovWork(w, kCols, kCols);
    f.Attach(w);
    LagWindowSpec spec;
    SetupLagWindowSpec(spec, &c.lag, c.type, nullptr, nullptr, nullptr, f.range);
    w.spec = &spec;
    std::vector<double> S(PackedSize(kCols));
    EXPECT_EQ(CovAccumulateScores(S.data(), f.u.data(), w, 0, f.range), kRows);
    const auto want = ParseNumbers(RunPython(kMiddleScript, c.weights + "\n" + f.Text()));
    ExpectClose(S, want, 1e-12);
    // Normalised: the same divided by the rows.
    CovAccumulateScores(S.data(), f.u.data(), w, covmode::kNormalise, f.range);
    // Multiplying by the 60 rows must restore the plain sum. It also shows that the second call
    // overwrote S: had it added to the first result, the product would be 61 times the reference.
    for (auto& v : S) v *= kRows;
    ExpectClose(S, want, 1e-12);
  }
}

TEST_F(CovarianceEngineTest, AnAsymmetricUserWindowGivesTheFullMatrix) {
  const double user[] = {0.3, 1.0, 0.7};  // lag -1, 0, +1
  UserWindowWeights weights{user, 3, "W"};
  LagWindowSpec spec;
  SetupLagWindowSpec(spec, nullptr, 0, &weights, nullptr, nullptr, f.range);
  CovWork w;
  AllocCovWork(w, kCols, kCols);
  f.Attach(w);
  w.spec = &spec;
  // Unequal weights at lags -1 and 1 make the result asymmetric, so the output takes all nine
  // elements by columns. A packed buffer of six would be overrun.
  std::vector<double> S(kCols * kCols);
  CovAccumulateScores(S.data(), f.u.data(), w, 0, f.range);
  const char* script = R"(
import sys, numpy as np
d = np.loadtxt(sys.stdin)
g = d[:, :3] * d[:, 3][:, None]
G1 = g[1:].T @ g[:-1]   # (j, i) = sum g_t,j g_t-1,i
S = g.T @ g + 0.7 * G1 + 0.3 * G1.T
print(' '.join(repr(v) for v in S.flatten(order='F')))
)";
  ExpectClose(S, ParseNumbers(RunPython(script, f.Text())), 1e-12);
}

TEST_F(CovarianceEngineTest, AnAsymmetricWindowLeavesTheSymmetricPartInTheWorkRecord) {
  const double user[] = {0.3, 1.0, 0.7};  // lag -1, 0, +1
  UserWindowWeights weights{user, 3, "W"};
  LagWindowSpec spec;
  SetupLagWindowSpec(spec, nullptr, 0, &weights, nullptr, nullptr, f.range);
  CovWork w;
  AllocCovWork(w, kCols, kCols);
  f.Attach(w);
  w.spec = &spec;
  // This variant writes to w.S and keeps the packed form even for an asymmetric window. Averaging
  // with the transpose gives both directions of lag 1 the weight (0.7 + 0.3)/2 = 0.5.
  EXPECT_EQ(CovBuildSymmetricMiddle(f.u.data(), w, 0, f.range), kRows);
  const std::vector<double> S(w.S, w.S + PackedSize(kCols));
  const char* script = R"(
import sys, numpy as np
d = np.loadtxt(sys.stdin)
g = d[:, :3] * d[:, 3][:, None]
G1 = g[1:].T @ g[:-1]
S = g.T @ g + 0.7 * G1 + 0.3 * G1.T
S = (S + S.T) / 2
print(' '.join(repr(S[i, j]) for i in range(3) for j in range(i + 1)))
)";
  ExpectClose(S, ParseNumbers(RunPython(script, f.Text())), 1e-12);
}

TEST_F(CovarianceEngineTest, ClustersSumTheirScores) {
  LagWindowSpec spec;
  SetupLagWindowSpec(spec, nullptr, 0, nullptr, nullptr, f.cluster.data(), f.range);
  // Passing a cluster series is enough to switch the method; no lag or window type is given.
  ASSERT_EQ(spec.methodFlags, covmethod::kClustered);
  CovWork w;
  AllocCovWork(w, kCols, kCols);
  f.Attach(w);
  w.spec = &spec;
  std::vector<double> S(PackedSize(kCols));
  EXPECT_EQ(CovBuildMiddle(S.data(), f.u.data(), w, 0, f.range), kRows);
  const char* script = R"(
import sys, numpy as np
d = np.loadtxt(sys.stdin)
g = d[:, :3] * d[:, 3][:, None]
S = np.zeros((3, 3))
for c in np.unique(d[:, 4]):
    s = g[d[:, 4] == c].sum(axis=0)
    S += np.outer(s, s)
print(' '.join(repr(S[i, j]) for i in range(3) for j in range(i + 1)))
)";
  ExpectClose(S, ParseNumbers(RunPython(script, f.Text())), 1e-12);

  // Every entry its own cluster: the Eicker-White matrix.
  std::vector<double> own(kRows + 1);
  for (std::int32_t t = 1; t <= kRows; ++t) own[static_cast<std::size_t>(t)] = t;
  // The work record holds the address of spec, so setting up the same object again changes the
  // method without touching w. With one entry in each cluster, the outer product of a cluster sum
  // is that entry's own term.
  SetupLagWindowSpec(spec, nullptr, 0, nullptr, nullptr, own.data(), f.range);
  CovBuildMiddle(S.data(), f.u.data(), w, 0, f.range);
  ExpectClose(S, ParseNumbers(RunPython(kMiddleScript, "1\n" + f.Text())), 1e-12);
}

TEST_F(CovarianceEngineTest, LagProductsUnderIndependence) {
  const double lag = 2.0;
  LagWindowSpec spec;
  SetupLagWindowSpec(spec, &lag, lagwindow::kNeweyWest, nullptr, nullptr, nullptr, f.range);
  // Must follow the setup call, which sets the flags to kScores. Lag products multiply the
  // residuals' autocovariance by the columns' own lagged cross products, instead of summing
  // products of scores.
  spec.methodFlags = covmethod::kLagProducts;
  CovWork w;
  AllocCovWork(w, kCols, kCols);
  f.Attach(w);
  w.spec = &spec;
  std::vector<double> S(PackedSize(kCols));
  // Although mode is 0, this method's result is divided by the number of rows, as the script does.
  // The Newey-West weights for 2 lags are 1, 2/3 and 1/3.
  CovBuildMiddle(S.data(), f.u.data(), w, 0, f.range);
  const char* script = R"(
import sys, numpy as np
d = np.loadtxt(sys.stdin)
X, u = d[:, :3], d[:, 3]
wts = [1, 2/3, 1/3]
S = wts[0] * (u @ u) * (X.T @ X)
for k in (1, 2):
    G = X[k:].T @ X[:-k]
    S += wts[k] * (u[k:] @ u[:-k]) * (G + G.T)
S /= len(u)
print(' '.join(repr(S[i, j]) for i in range(3) for j in range(i + 1)))
)";
  ExpectClose(S, ParseNumbers(RunPython(script, f.Text())), 1e-12);
}

TEST_F(CovarianceEngineTest, NoLagPairsTwoIndividualsOfAPanel) {
  CalendarScheme& calendar = WorkspaceCalendar();
  // The workspace calendar is shared by the whole process, so the copy is needed to put it back
  // for later tests.
  const CalendarScheme saved = calendar;
  calendar.panelKind = kPanelIndividuals;
  calendar.panelSize = 20;
  const double lag = 3.0;
  LagWindowSpec spec;
  SetupLagWindowSpec(spec, &lag, lagwindow::kNone, nullptr, nullptr, nullptr, f.range);
  CovWork w;
  AllocCovWork(w, kCols, kCols);
  f.Attach(w);
  w.spec = &spec;
  std::vector<double> S(PackedSize(kCols));
  // With 20 periods each, the three individuals give 3 * (19 + 18 + 17) = 162 lag pairs; one
  // unbroken series of 60 rows would give 174.
  CovAccumulateScores(S.data(), f.u.data(), w, 0, f.range);
  calendar = saved;
  const char* script = R"(
import sys, numpy as np
d = np.loadtxt(sys.stdin)
g = d[:, :3] * d[:, 3][:, None]
S = np.zeros((3, 3))
for b in range(3):
    h = g[20 * b:20 * b + 20]
    S += h.T @ h
    for k in (1, 2, 3):
        G = h[k:].T @ h[:-k]
        S += G + G.T
print(' '.join(repr(S[i, j]) for i in range(3) for j in range(i + 1)))
)";
  ExpectClose(S, ParseNumbers(RunPython(script, f.Text())), 1e-12);
}

TEST_F(CovarianceEngineTest, GmmSandwichCriterionAndStepOfLinearInstrumentalVariables) {
  // Instruments: the three columns; one parameter regressed on column 1
  // and the constant; u are the residuals the statistics are taken at.
  CovWork w;
  // Three instruments and two parameters leave one over-identifying restriction.
  AllocCovWork(w, kCols, 2);
  f.Attach(w);
  LagWindowSpec spec;
  SetupLagWindowSpec(spec, nullptr, 0, nullptr, nullptr, nullptr, f.range);
  w.spec = &spec;
  // With neither weights nor a matrix supplied, the weights are the inverse of Z'Z and the result
  // is 1; the next test supplies weights and expects 2.
  EXPECT_EQ(PrepareInverseCrossProducts(w, nullptr, nullptr, f.range), 1);
  EXPECT_EQ(w.rank, kCols);
  // G = Z'X with X = (constant, column 1).
  const double* xp[] = {f.x[0].data(), f.x[1].data()};
  ObsRowSource xs = StandardRowSource(xp, 2);
  double xrow[2];
  double gradient[2];
  GMMGradient(gradient, xs, f.u.data(), 2, xrow, f.range, w);
  const double criterion = GMMCriterionValue(f.u.data(), f.range, w);
  // Bread (G'WG)^-1.
  std::vector<double> bread(PackedSize(2)), gwgVector(2), step(2);
  // Returns the rank of the bread, 2 when both parameters are identified. The step is an increment
  // to the coefficients, so new residuals are the old ones minus X times the step.
  EXPECT_EQ(GMMGaussNewtonStep(bread.data(), gwgVector.data(), step.data(), nullptr, xs, f.u.data(), 2, xrow,
                               f.range, w),
            2);
  w.bread = bread.data();
  // The sandwich is formed from w.bread and w.S, so both must be in place before CovFinishSandwich
  // runs.
  CovBuildMiddle(w.S, f.u.data(), w, 0, f.range);
  std::vector<double> cov(PackedSize(2));
  CovFinishSandwich(w, cov.data());
  const char* script = R"(
import sys, numpy as np
d = np.loadtxt(sys.stdin)
Z, u = d[:, :3], d[:, 3]
X = d[:, :2]
W = np.linalg.inv(Z.T @ Z)
G = Z.T @ X
g = Z.T @ u
B = np.linalg.inv(G.T @ W @ G)
S = (Z * u[:, None]).T @ (Z * u[:, None])
V = B @ G.T @ W @ S @ W @ G @ B
crit = g @ W @ g
step = B @ (G.T @ W @ g)
out = [V[0, 0], V[1, 0], V[1, 1], crit, step[0], step[1], (G.T @ W @ g)[0]]
print(' '.join(repr(v) for v in out))
)";
  const auto want = ParseNumbers(RunPython(script, f.Text()));
  ASSERT_EQ(want.size(), 7u);
  ExpectClose(cov, {want[0], want[1], want[2]}, 1e-10);
  EXPECT_NEAR(criterion, want[3], 1e-10 * (1 + want[3]));
  ExpectClose(step, {want[4], want[5]}, 1e-10);
  EXPECT_NEAR(gradient[0], want[6], 1e-10 * (1 + std::fabs(want[6])));
}

TEST_F(CovarianceEngineTest, RobustJAndItsSignificanceAtGmmEstimates) {
  // Identity weights: at the estimate G'g = 0 puts g in the range of
  // V = P'SP, where every generalised inverse gives numpy's pinv value.
  CovWork w;
  AllocCovWork(w, kCols, 2);
  f.Attach(w);
  LagWindowSpec spec;
  SetupLagWindowSpec(spec, nullptr, 0, nullptr, nullptr, nullptr, f.range);
  w.spec = &spec;
  // Packed lower triangle of the 3 by 3 identity: rows (1), (0, 1) and (0, 0, 1).
  const std::vector<double> identity = {1, 0, 1, 0, 0, 1};
  EXPECT_EQ(PrepareInverseCrossProducts(w, identity.data(), nullptr, f.range), 2);
  const double* xp[] = {f.x[0].data(), f.x[1].data()};
  ObsRowSource xs = StandardRowSource(xp, 2);
  double xrow[2];
  std::vector<double> bread(PackedSize(2)), gwgVector(2), step(2), cov(PackedSize(2));
  GMMGaussNewtonStep(bread.data(), gwgVector.data(), step.data(), nullptr, xs, f.u.data(), 2, xrow, f.range, w);
  std::vector<double> fitted(f.u);
  for (std::int32_t t = 1; t <= kRows; ++t) fitted[t] = f.u[t] - step[0] - step[1] * f.x[1][t];
  // Called for what it leaves in w, not for its value: RobustJStatistic receives nothing but the
  // record. This call and the middle matrix must both use the fitted residuals, or G'g = 0 would
  // not hold for the moments tested.
  GMMCriterionValue(fitted.data(), f.range, w);
  w.bread = bread.data();
  CovBuildMiddle(w.S, fitted.data(), w, 0, f.range);
  CovFinishSandwich(w, cov.data());
  const char* script = R"(
import sys, numpy as np
d = np.loadtxt(sys.stdin)
Z, u, X = d[:, :3], d[:, 3], d[:, :2]
G = Z.T @ X
B = np.linalg.inv(G.T @ G)
u = u - X @ (B @ G.T @ Z.T @ u)
g = Z.T @ u
S = (Z * u[:, None]).T @ (Z * u[:, None])
P = G @ B @ G.T - np.eye(3)
print(repr(g @ np.linalg.pinv(P.T @ S @ P) @ g))
)";
  const double want = ParseNumbers(RunPython(script, f.Text()))[0];
  EXPECT_NEAR(RobustJStatistic(w), want, 1e-8 * want);

  // Efficient two-step GMM of the mean alone (two over-identifying
  // restrictions): A has two unit eigenvalues, so the significance of the
  // criterion is the chi-square(2) tail exp(-J/2).
  CovWork e;
  AllocCovWork(e, kCols, 1);
  f.Attach(e);
  e.spec = &spec;
  ObsRowSource constant = StandardRowSource(xp, 1);
  std::vector<double> b1(1), v1(1), s1(1);
  PrepareInverseCrossProducts(e, nullptr, nullptr, f.range);
  // The constant is itself an instrument, so this first step is simply the sample mean of u.
  GMMGaussNewtonStep(b1.data(), v1.data(), s1.data(), nullptr, constant, f.u.data(), 1, xrow, f.range, e);
  std::vector<double> first(f.u), second(f.u);
  for (std::int32_t t = 1; t <= kRows; ++t) first[t] = f.u[t] - s1[0];
  CovBuildMiddle(e.S, first.data(), e, 0, f.range);
  std::vector<double> middle(e.S, e.S + PackedSize(kCols));
  // The copied middle matrix takes the place of Z'Z, so the weights become its inverse, as
  // efficient GMM requires.
  PrepareInverseCrossProducts(e, nullptr, middle.data(), f.range);
  GMMGaussNewtonStep(b1.data(), v1.data(), s1.data(), nullptr, constant, first.data(), 1, xrow, f.range, e);
  // The second step starts from the first-step residuals, so it is subtracted from those and not
  // from u.
  for (std::int32_t t = 1; t <= kRows; ++t) second[t] = first[t] - s1[0];
  e.bread = b1.data();
  // No middle matrix is built from the second residuals: the eigenvalues are exactly one only if
  // the weights invert the very matrix they are paired with.
  const double j = GMMCriterionValue(second.data(), f.range, e);
  // The tolerance is absolute, on a probability, and much wider than that of the algebraic
  // results.
  EXPECT_NEAR(JSignificanceByEigenvalues(e, j), std::exp(-j / 2), 2e-4);
}

TEST_F(CovarianceEngineTest, MeanTestStatisticIsTheQuadraticFormOfTheMeans) {
  CovWork w;
  AllocCovWork(w, kCols, 0);
  f.Attach(w);
  LagWindowSpec spec;
  SetupLagWindowSpec(spec, nullptr, 0, nullptr, nullptr, nullptr, f.range);
  w.spec = &spec;
  std::vector<double> means(kCols);
  // The caller supplies the storage for the means, and it must be set before the accumulation that
  // fills it.
  w.means = means.data();
  CovAccumulateScores(w.S, f.u.data(), w, covmode::kSubtractMeans, f.range);
  const double statistic = CovMeanTestStatistic(w);
  const char* script = R"(
import sys, numpy as np
d = np.loadtxt(sys.stdin)
g = d[:, :3] * d[:, 3][:, None]
m = g.mean(axis=0)
h = g - m
S = h.T @ h
print(repr(m @ np.linalg.solve(S, m)), ' '.join(repr(v) for v in m))
)";
  const auto want = ParseNumbers(RunPython(script, f.Text()));
  // The form uses the plain sum of squared deviations, so it carries no factor for the number of
  // rows.
  EXPECT_NEAR(statistic, want[0], 1e-10 * want[0]);
  ExpectClose(means, {want[1], want[2], want[3]}, 1e-12);
}

}  // namespace
