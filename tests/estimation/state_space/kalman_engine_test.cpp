// The state-space engine called directly: multivariate observations with
// correlated noise and gaps, discounting, the likelihood start, the
// variance modes, failures and presamples, checked against a textbook
// filter written in numpy or against closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/text/na_value.h"
#include "estimation/filters/state_space_trend.h"
#include "estimation/state_space/kalman_work.h"
#include "tests/support/oracle.h"

namespace {

// A model with constant matrices (by columns) and observations per entry.
struct Model {
  std::int32_t n = 1, p = 1, first = 1, last = 1;
  std::vector<double> A, C, SW, SV, X0, SX0, discount;
  std::vector<double> y;  // p per entry, entry `first` first
  EntryStorage ys;
  KalmanWork w;

  void Install() {
    AllocKalmanWork(&w, n, 0, p, n);
    auto put = [&](int slot, std::vector<double>& m) {
      if (!m.empty()) w.inputs[slot] = KalmanSlot{ConstantDataCallback, m.data()};
    };
    put(kInA, A);
    put(kInC, C);
    put(kInSW, SW);
    put(kInSV, SV);
    put(kInX0, X0);
    put(kInSX0, SX0);
    put(kInDiscount, discount);
    ys = EntryStorage{y.data(), first, last, p};
    w.inputs[kInY] = KalmanSlot{EntryStorageCallback, &ys};
  }
  SampleRange Range() const {
    SampleRange r;
    r.first = first;
    r.last = last;
    return r;
  }
};

std::string Vector(const std::vector<double>& v) {
  std::ostringstream s;
  s.precision(17);
  s << "np.array([";
  for (double x : v) {
    if (IsNA(x)) s << "np.nan,";
    else s << x << ',';
  }
  s << "])";
  return s.str();
}

// The textbook filter from x(0) ~ N(X0, SX0), predicting into the first
// entry; d discounts A P A'. Prints the log likelihood counted from entry
// index `start` and the last filtered state.
std::vector<double> NumpyFilter(const Model& m, double d, int start) {
  std::ostringstream s;
  s << "import numpy as np\n"
    << "n, p = " << m.n << ", " << m.p << "\n"
    << "A = " << Vector(m.A) << ".reshape(n, n, order='F')\n"
    << "C = " << Vector(m.C) << ".reshape(n, p, order='F')\n"
    << "Q = " << Vector(m.SW) << ".reshape(n, n, order='F')\n"
    << "H = " << Vector(m.SV) << ".reshape(p, p, order='F')\n"
    << "x = " << Vector(m.X0) << "\n"
    << "P = " << Vector(m.SX0) << ".reshape(n, n, order='F')\n"
    << "Y = " << Vector(m.y) << ".reshape(-1, p)\n"
    << "ll = 0.0\n"
    << "for t, y in enumerate(Y):\n"
    << "    x = A @ x; P = A @ P @ A.T / " << d << " + Q\n"
    << "    u = ~np.isnan(y)\n"
    << "    if not u.any(): continue\n"
    << "    Cu = C[:, u]; V = Cu.T @ P @ Cu + H[np.ix_(u, u)]; v = y[u] - Cu.T @ x\n"
    << "    K = P @ Cu @ np.linalg.inv(V); x = x + K @ v; P = P - K @ Cu.T @ P\n"
    << "    if t >= " << start << ":\n"
    << "        ll += -0.5*(u.sum()*np.log(2*np.pi) + np.linalg.slogdet(V)[1] + v @ np.linalg.solve(V, v))\n"
    << "print(repr(ll), ' '.join(repr(v) for v in x))\n";
  return testsupport::ParseNumbers(testsupport::RunPython(s.str()));
}

class KalmanEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "numpy is not installed";
  }

  // A 2-state, 2-observable model over 30 entries with correlated noise and
  // gaps (one component missing at some entries, both at one).
  static Model TwoByTwo() {
    Model m;
    m.n = 2;
    m.p = 2;
    m.first = 5;
    m.last = 34;
    m.A = {0.7, 0.2, -0.3, 0.9};
    m.C = {1.0, 0.5, 0.0, 1.0};
    m.SW = {0.4, 0.1, 0.1, 0.3};
    m.SV = {1.0, 0.6, 0.6, 0.8};
    m.X0 = {1.0, -1.0};
    m.SX0 = {2.0, 0.3, 0.3, 1.0};
    std::mt19937 gen(3);
    std::normal_distribution<double> z;
    for (int t = 0; t < 30; ++t) {
      m.y.push_back(z(gen) + 0.1 * t);
      m.y.push_back(t == 4 || t == 11 ? NAValue : z(gen));
    }
    m.y[2 * 8] = NAValue;
    return m;
  }
};

TEST_F(KalmanEngineTest, CorrelatedObservablesWithGapsFollowTheTextbookFilter) {
  Model m = TwoByTwo();
  m.Install();
  std::vector<double> state(2 * 30);
  EntryStorage states{state.data(), m.first, m.last, 2};
  m.w.outputs[kOutState] = KalmanSlot{EntryStorageCallback, &states};
  KalmanFilterForward(&m.w, m.Range());
  const std::vector<double> want = NumpyFilter(m, 1.0, 0);
  ASSERT_EQ(want.size(), 3u);
  EXPECT_EQ(m.w.status, 0);
  EXPECT_NEAR(m.w.logLResult, want[0], 1e-11 * std::fabs(want[0]));
  EXPECT_NEAR(state[58], want[1], 1e-11);
  EXPECT_NEAR(state[59], want[2], 1e-11);
  EXPECT_EQ(m.w.observationsCounted, 57.0);
  EXPECT_EQ(m.w.periodsCounted, 30);
}

TEST_F(KalmanEngineTest, DiscountAndLikelihoodStartFollowTheTextbookFilter) {
  Model m = TwoByTwo();
  m.discount = {0.9};
  m.Install();
  m.w.likelihoodStart = m.first + 6;
  KalmanFilterForward(&m.w, m.Range());
  const std::vector<double> want = NumpyFilter(m, 0.9, 6);
  ASSERT_EQ(want.size(), 3u);
  EXPECT_NEAR(m.w.logLResult, want[0], 1e-11 * std::fabs(want[0]));
  EXPECT_EQ(m.w.periodsCounted, 24);
}

TEST_F(KalmanEngineTest, ScaleWithAVeryStrongPriorTendsToTheKnownVariance) {
  Model m = TwoByTwo();
  m.Install();
  KalmanFilterForward(&m.w, m.Range());
  const double known = m.w.logLResult;
  m.w.varianceMode = kVarianceChiSquared;
  m.w.priorDf = 1e9;
  m.w.priorScale = 1.0;
  KalmanFilterForward(&m.w, m.Range());
  EXPECT_NEAR(m.w.logLResult, known, 1e-6 * std::fabs(known));
  EXPECT_NEAR(m.w.varianceResult, 1.0, 1e-6);
  // A weak prior: the scale follows the data, and the likelihood differs.
  m.w.priorDf = 1.0;
  KalmanFilterForward(&m.w, m.Range());
  EXPECT_GT(std::fabs(m.w.logLResult - known), 1e-3);
}

TEST_F(KalmanEngineTest, FailuresLeaveTheLikelihoodMissingWithTheirStatus) {
  // y = x exactly (SV = 0) and the state known (SX0 = 0, SW = 0): every
  // prediction-error variance is zero.
  Model m;
  m.first = 1;
  m.last = 5;
  m.A = {1.0};
  m.C = {1.0};
  m.SW = {0.0};
  m.SV = {0.0};
  m.X0 = {2.0};
  m.SX0 = {0.0};
  m.y = {2.0, 2.0, 2.0, 2.0, 2.0};
  m.Install();
  KalmanFilterForward(&m.w, m.Range());
  EXPECT_TRUE(IsNA(m.w.logLResult));
  EXPECT_EQ(m.w.status, 2);
  // One usable entry among failed ones: status 1.
  m.SW = {0.0};
  m.SX0 = {1.0};
  m.Install();
  KalmanFilterForward(&m.w, m.Range());
  EXPECT_TRUE(IsNA(m.w.logLResult));
  EXPECT_EQ(m.w.status, 1);
  EXPECT_EQ(m.w.periodsFailed, 4);
  // Concentrated variance with every error zero: missing.
  m.SW = {1.0};
  m.SV = {1.0};
  m.Install();
  m.w.varianceMode = kVarianceConcentrated;
  KalmanFilterForward(&m.w, m.Range());
  EXPECT_TRUE(IsNA(m.w.logLResult));
}

TEST_F(KalmanEngineTest, RestrictedPresampleEqualsTheErgodicOneOnAUnitRootModel) {
  // x1 a random walk, x2 an AR(1); y loads on both. G picks the stationary x2.
  Model m;
  m.n = 2;
  m.first = 1;
  m.last = 40;
  m.A = {1.0, 0.0, 0.0, 0.6};
  m.C = {1.0, 1.0};
  m.SW = {0.5, 0.0, 0.0, 1.0};
  m.SV = {0.3};
  std::mt19937 gen(8);
  std::normal_distribution<double> z;
  double level = 0.0;
  for (int t = 0; t < 40; ++t) m.y.push_back((level += z(gen)) + z(gen));
  m.Install();
  m.w.presampleMode = kPresampleErgodic;
  KalmanFilterForward(&m.w, m.Range());
  const double ergodic = m.w.logLResult;
  EXPECT_EQ(m.w.status, 0);
  std::vector<double> G = {0.0, 1.0};
  m.Install();
  m.w.inputs[kInG] = KalmanSlot{ConstantDataCallback, G.data()};
  m.w.restrictionRows = 1;
  m.w.presampleMode = kPresampleRestricted;
  KalmanFilterForward(&m.w, m.Range());
  EXPECT_NEAR(m.w.logLResult, ergodic, 1e-10 * std::fabs(ergodic));
  EXPECT_EQ(m.w.diffuseRank, 0);
  // The fully diffuse start counts the AR(1) state as unknown too.
  m.Install();
  m.w.presampleMode = kPresampleDiffuse;
  KalmanFilterForward(&m.w, m.Range());
  EXPECT_GT(std::fabs(m.w.logLResult - ergodic), 1e-3);
}

TEST_F(KalmanEngineTest, ConditionalDrawsReproduceExactObservations) {
  // With no measurement noise the drawn states must pass through the data.
  Model m;
  m.first = 1;
  m.last = 20;
  m.A = {1.0};
  m.C = {1.0};
  m.SW = {1.0};
  m.SV = {0.0};
  m.X0 = {0.0};
  m.SX0 = {4.0};
  for (int t = 0; t < 20; ++t) m.y.push_back(t == 6 ? NAValue : std::sin(0.4 * t) * 3.0);
  m.Install();
  std::vector<double> draw(20);
  EntryStorage states{draw.data(), 1, 20, 1};
  m.w.outputs[kOutState] = KalmanSlot{EntryStorageCallback, &states};
  KalmanConditionalSimulate(&m.w, m.Range());
  for (int t = 0; t < 20; ++t) {
    if (t != 6) {
      EXPECT_NEAR(draw[t], m.y[t], 1e-9) << t;
    }
  }
  // The gap is drawn, not copied from a neighbour.
  EXPECT_FALSE(IsNA(draw[6]));
  EXPECT_NE(draw[6], draw[5]);
}

TEST_F(KalmanEngineTest, DiffuseSmootherWithCorrelatedObservablesIsTheExactPosterior) {
  // Two states, two observables with correlated noise, one missing
  // component and one empty entry, from a fully diffuse start. The oracle
  // inverts the joint precision of all the states under a flat prior.
  Model m = TwoByTwo();
  m.last = m.first + 11;
  m.y.resize(24);
  m.y[2] = m.y[3] = NAValue;
  m.Install();
  m.w.presampleMode = kPresampleDiffuse;
  std::vector<double> state(2 * 12), variance(3 * 12);
  EntryStorage states{state.data(), m.first, m.last, 2}, variances{variance.data(), m.first, m.last, 3};
  m.w.outputs[kOutState] = KalmanSlot{EntryStorageCallback, &states};
  m.w.outputs[kOutVariance] = KalmanSlot{EntryStorageCallback, &variances};
  KalmanSmooth(&m.w, m.Range());
  EXPECT_EQ(m.w.diffuseRank, 0);
  std::ostringstream s;
  s << "import numpy as np\n"
    << "A = " << Vector(m.A) << ".reshape(2, 2, order='F')\n"
    << "C = " << Vector(m.C) << ".reshape(2, 2, order='F')\n"
    << "Qi = np.linalg.inv(" << Vector(m.SW) << ".reshape(2, 2, order='F'))\n"
    << "H = " << Vector(m.SV) << ".reshape(2, 2, order='F')\n"
    << "Y = " << Vector(m.y) << ".reshape(-1, 2); T = len(Y)\n"
    << "W = np.zeros((2*T, 2*T)); b = np.zeros(2*T)\n"
    << "for t in range(1, T):\n"
    << "    D = np.zeros((2, 2*T)); D[:, 2*t-2:2*t] = -A; D[:, 2*t:2*t+2] = np.eye(2)\n"
    << "    W += D.T @ Qi @ D\n"
    << "for t in range(T):\n"
    << "    u = ~np.isnan(Y[t])\n"
    << "    if not u.any(): continue\n"
    << "    Cu = C[:, u]; Hi = np.linalg.inv(H[np.ix_(u, u)])\n"
    << "    W[2*t:2*t+2, 2*t:2*t+2] += Cu @ Hi @ Cu.T; b[2*t:2*t+2] += Cu @ Hi @ Y[t][u]\n"
    << "V = np.linalg.inv(W); x = V @ b\n"
    << "out = []\n"
    << "for t in range(T): out += [x[2*t], x[2*t+1], V[2*t, 2*t], V[2*t+1, 2*t], V[2*t+1, 2*t+1]]\n"
    << "print(' '.join(repr(v) for v in out))\n";
  const std::vector<double> want = testsupport::ParseNumbers(testsupport::RunPython(s.str()));
  ASSERT_EQ(want.size(), 60u);
  for (int t = 0; t < 12; ++t) {
    const double got[5] = {state[2 * t], state[2 * t + 1], variance[3 * t], variance[3 * t + 1], variance[3 * t + 2]};
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(got[k], want[5 * t + k], 1e-9 * std::max(1.0, std::fabs(want[5 * t + k])))
        << t << " " << k;
  }
}

TEST_F(KalmanEngineTest, ALongSteadyRunKeepsEveryDigitOfTheLikelihood) {
  // 10^5 entries of a local level: the filter soon reaches a steady state,
  // so each entry adds nearly the same terms. The oracle sums them exactly.
  Model m;
  m.first = 1;
  m.last = 100000;
  m.A = {1.0};
  m.C = {1.0};
  m.SW = {0.5};
  m.SV = {1.5};
  m.X0 = {10.0};
  m.SX0 = {4.0};
  std::mt19937 gen(21);
  std::normal_distribution<double> z;
  double level = 10.0;
  for (int t = 0; t < 100000; ++t) m.y.push_back((level += 0.7 * z(gen)) + 1.2 * z(gen));
  m.Install();
  KalmanFilterForward(&m.w, m.Range());
  std::ostringstream data;
  data.precision(17);
  for (double v : m.y) data << v << '\n';
  const std::vector<double> want = testsupport::ParseNumbers(testsupport::RunPython(
      "import math, sys\n"
      "x, P, terms = 10.0, 4.0, []\n"
      "for v in map(float, sys.stdin.read().split()):\n"
      "    P = P + 0.5; f = P + 1.5; e = v - x\n"
      "    terms.append(-0.5*math.log(2*math.pi*f) - 0.5*e*e/f)\n"
      "    x = x + P/f*e; P = P - P*P/f\n"
      "print(repr(math.fsum(terms)))\n",
      data.str()));
  ASSERT_EQ(want.size(), 1u);
  EXPECT_NEAR(m.w.logLResult, want[0], 2e-14 * std::fabs(want[0]));
}

// The standardised errors are the prediction errors over the square roots
// of their own variances, missing where an entry has no error: two
// correlated observables with gaps, and one observable whose variance
// settles between gaps (where the filter stops recomputing it).
TEST_F(KalmanEngineTest, StandardisedErrorsAreErrorsOverTheirStandardDeviations) {
  auto check = [](Model& m) -> std::int32_t {
    const std::int32_t p = m.p, count = m.last - m.first + 1;
    const auto packed = static_cast<std::int32_t>(p * (p + 1) / 2);
    std::vector<double> errors(static_cast<std::size_t>(count * p)), variances(static_cast<std::size_t>(count * packed)),
        z(errors.size());
    EntryStorage se{errors.data(), m.first, m.last, p}, sv{variances.data(), m.first, m.last, packed},
        sz{z.data(), m.first, m.last, p};
    m.w.outputs[kOutMeasure] = KalmanSlot{EntryStorageCallback, &se};
    m.w.outputs[kOutMeasureVariance] = KalmanSlot{EntryStorageCallback, &sv};
    m.w.outputs[kOutStandardised] = KalmanSlot{EntryStorageCallback, &sz};
    KalmanFilterForward(&m.w, m.Range());
    EXPECT_EQ(m.w.status, 0);
    std::int32_t present = 0;
    for (std::int32_t t = 0; t < count; ++t)
      for (std::int32_t i = 0; i < p; ++i) {
        const double v = errors[static_cast<std::size_t>(t * p + i)];
        const double f = variances[static_cast<std::size_t>(t * packed + i * (i + 1) / 2 + i)];
        const double got = z[static_cast<std::size_t>(t * p + i)];
        if (IsNA(v)) {
          EXPECT_TRUE(IsNA(got)) << t << ' ' << i;
          continue;
        }
        ++present;
        EXPECT_EQ(got, v / std::sqrt(f)) << t << ' ' << i;
      }
    return present;
  };
  Model two = TwoByTwo();
  two.Install();
  EXPECT_EQ(check(two), 57);
  Model one;
  one.n = 2;
  one.last = 400;
  one.A = {0.0, 0.6, 1.0, 0.0};
  one.C = {1.0, 0.0};
  one.SW = {1.0, 0.95, 0.95, 0.9025};
  one.X0 = {0.0, 0.0};
  one.SX0 = {2.5, 1.2, 1.2, 1.1};
  std::mt19937 gen(9);
  std::normal_distribution<double> draw;
  for (int t = 0; t < 400; ++t) one.y.push_back(t == 150 || t == 151 ? NAValue : draw(gen));
  one.Install();
  EXPECT_EQ(check(one), 398);
}

TEST(KalmanSettledVarianceTest, KeepingASettledVarianceChangesNothingPrinted) {
  // An ARMA(1,1) in state form, one observable, gaps that interrupt the
  // settled variance. A start hook makes the filter recompute P at every
  // entry; without it P is kept once two updates in a row move it by less
  // than 1e-14 of the error variance. Both runs must agree in every output
  // far beyond the digits printed, and gaps must stay gaps.
  auto run = [](bool hook, std::vector<double>& out, double& logL, std::vector<double>& last) {
    Model m;
    m.n = 2;
    m.first = 1;
    m.last = 3000;
    const double phi = 0.6, theta = 0.35;
    m.A = {0.0, phi, 1.0, 0.0};
    m.C = {1.0, 0.0};
    m.SW = {1.0, 0.6 + theta, 0.6 + theta, (0.6 + theta) * (0.6 + theta)};
    m.X0 = {0.0, 0.0};
    m.SX0 = {2.5, 1.2, 1.2, 1.1};
    std::mt19937 gen(5);
    std::normal_distribution<double> z;
    double w = 0.0, e = 0.0;
    for (int t = 0; t < 3000; ++t) {
      const double a = z(gen);
      w = phi * w + a + theta * e;
      e = a;
      m.y.push_back(t == 700 || (t >= 2000 && t < 2003) ? NAValue : w);
    }
    m.Install();
    std::vector<double> errors(3000), variances(3000), gains(6000);
    EntryStorage se{errors.data(), 1, 3000, 1}, sv{variances.data(), 1, 3000, 1}, sg{gains.data(), 1, 3000, 2};
    m.w.outputs[kOutMeasure] = KalmanSlot{EntryStorageCallback, &se};
    m.w.outputs[kOutMeasureVariance] = KalmanSlot{EntryStorageCallback, &sv};
    m.w.outputs[kOutGain] = KalmanSlot{EntryStorageCallback, &sg};
    if (hook) m.w.startHook = [](std::int32_t, const double*, std::int32_t, void*) {};
    KalmanFilterForward(&m.w, m.Range());
    out = errors;
    out.insert(out.end(), variances.begin(), variances.end());
    out.insert(out.end(), gains.begin(), gains.end());
    logL = m.w.logLResult;
    last = {m.w.x[0], m.w.x[1], m.w.P[0], m.w.P[1], m.w.P[2], m.w.P[3], m.w.sumLogDet, m.w.sumQuad};
  };
  std::vector<double> kept, full, keptLast, fullLast;
  double keptL = 0.0, fullL = 0.0;
  run(false, kept, keptL, keptLast);
  run(true, full, fullL, fullLast);
  ASSERT_FALSE(IsNA(fullL));
  EXPECT_NEAR(keptL, fullL, 1e-12 * std::fabs(fullL));
  // The state and P (against the error variance, about 1); the sums of
  // 3,000 log variances and quadratic forms, each term within 1e-12.
  for (std::size_t i = 0; i < keptLast.size(); ++i)
    EXPECT_NEAR(keptLast[i], fullLast[i], i < 6 ? 1e-11 * std::fmax(1.0, std::fabs(fullLast[i])) : 3000 * 1e-12) << i;
  ASSERT_EQ(kept.size(), full.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (IsNA(full[i])) {
      ASSERT_TRUE(IsNA(kept[i])) << i;
    } else {
      ASSERT_NEAR(kept[i], full[i], 1e-11 * std::fmax(1.0, std::fabs(full[i]))) << i;
    }
  }
}

// A filter of one observable whose variance has settled runs its entries
// in a loop of its own where it keeps no output but the errors and their
// standardised values; any other output keeps the general path. Both must
// give the same numbers to the bit: a dense transition with an intercept
// and a loading of two terms, and the shift transition an ARMA model
// installs, with few states (its state in registers) and with more, each
// over gaps that end the settled stretch.
TEST(KalmanSettledVarianceTest, TheSettledRunGivesTheGeneralPathsNumbers) {
  struct Case {
    const char* name;
    std::int32_t n;
    std::vector<double> weights;  // the shift transition's; empty: a dense A
  };
  const Case cases[] = {{"dense", 2, {}}, {"shift of 3", 3, {0.5, -0.3}}, {"shift of 6", 6, {0.2, 0.1, 0.0, 0.0, 0.3}}};
  for (const Case& c : cases) {
    auto run = [&](bool prediction, std::vector<double>& out) {
      Model m;
      m.n = c.n;
      m.first = 1;
      m.last = 3000;
      const auto n = static_cast<std::size_t>(c.n);
      m.C.assign(n, 0.0);
      m.SW.assign(n * n, 0.0);
      std::vector<double> psi(n, 0.0), weights(c.weights.size() + 1, 0.0), Z(n, 0.25);
      for (std::size_t k = 0; k < c.weights.size(); ++k) weights[k + 1] = c.weights[k];
      for (std::size_t i = 0; i < n; ++i) psi[i] = i == 0 ? 1.0 : 0.4 / static_cast<double>(i);
      for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) m.SW[j * n + i] = psi[i] * psi[j];
      if (c.weights.empty()) {
        m.A = {0.3, 0.6, 1.0, -0.2};
        m.C = {1.0, 0.5};
      } else {
        m.C[0] = 1.0;
      }
      m.X0.assign(n, 0.0);
      m.SX0.assign(n * n, 0.0);
      for (std::size_t i = 0; i < n; ++i) m.SX0[i * n + i] = 2.0;
      std::mt19937 gen(11);
      std::normal_distribution<double> z;
      for (int t = 0; t < 3000; ++t) m.y.push_back(t == 700 || (t >= 2000 && t < 2003) ? NAValue : z(gen));
      m.Install();
      m.w.inputs[kInY] = KalmanSlot{ArrayEntryCallback, m.y.data() - 1};
      if (c.weights.empty()) {
        m.w.inputs[kInZ] = KalmanSlot{ConstantDataCallback, Z.data()};
      } else {
        m.w.stateStep = ShiftStateStep;
        m.w.shiftWeights = weights.data();
        m.w.shiftOrder = static_cast<std::int32_t>(c.weights.size());
      }
      std::vector<double> errors(3000), z1(3000), predicted(3000);
      EntryStorage se{errors.data(), 1, 3000, 1}, sz{z1.data(), 1, 3000, 1}, sp{predicted.data(), 1, 3000, 1};
      m.w.outputs[kOutMeasure] = KalmanSlot{EntryStorageCallback, &se};
      m.w.outputs[kOutStandardised] = KalmanSlot{EntryStorageCallback, &sz};
      if (prediction) m.w.outputs[kOutPrediction] = KalmanSlot{EntryStorageCallback, &sp};
      KalmanFilterForward(&m.w, m.Range());
      out = errors;
      out.insert(out.end(), z1.begin(), z1.end());
      out.insert(out.end(), m.w.x, m.w.x + c.n);
      for (const double v : {m.w.logLResult, m.w.sumLogDet, m.w.sumQuad, m.w.observationsCounted,
                             static_cast<double>(m.w.periodsCounted)})
        out.push_back(v);
    };
    std::vector<double> settled, general;
    run(false, settled);
    run(true, general);
    ASSERT_FALSE(IsNA(general[general.size() - 5])) << c.name;
    ASSERT_EQ(settled.size(), general.size());
    for (std::size_t i = 0; i < settled.size(); ++i) {
      if (IsNA(general[i])) EXPECT_TRUE(IsNA(settled[i])) << c.name << " " << i;
      else EXPECT_EQ(settled[i], general[i]) << c.name << " " << i;
    }
  }
}

TEST(SmoothTrendTest, AnEmptyRangeWritesNothing) {
  std::vector<double> data(10, 1.0), out(10, -7.0);
  SampleRange range;
  range.first = 6;
  range.last = 5;
  SmoothTrend(data.data(), out.data(), 1600.0, range);
  for (double v : out) EXPECT_EQ(v, -7.0);
}

}  // namespace
