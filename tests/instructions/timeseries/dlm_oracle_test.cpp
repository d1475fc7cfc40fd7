// DLM run as programs in batch mode, its numbers checked against Kalman
// filters, smoothers and exact Gaussian likelihoods computed by numpy and
// scipy in the test.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ExpectAllNear;
using testsupport::ParseNumbers;
using testsupport::ProgramFolder;
using testsupport::PythonInFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

// 120 entries of a local level (state variance 0.5, noise 1.5) from a fixed seed.
const char* kLocalLevelData =
    "rng = np.random.default_rng(5)\n"
    "x = 10 + np.cumsum(rng.normal(0, np.sqrt(0.5), 120))\n"
    "y = x + rng.normal(0, np.sqrt(1.5), 120)\n"
    "open('ll.csv', 'w').write('y\\n' + '\\n'.join(repr(v) for v in y) + '\\n')\n";

const char* kReadLocalLevel =
    "ALLOCATE 120\n"
    "OPEN DATA ll.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 120 y\n";

// The textbook filter of the local level from x(0) ~ N(10, 4), the
// observations shifted by mu; with predict_first false, X0 and SX0 are the
// first entry's own state. Returns the log likelihood, the sum of the
// standardised squared errors and of the log error variances, and the
// predicted and filtered means and variances.
const char* kLocalLevelFilter =
    "y = np.loadtxt('ll.csv', skiprows=1)\n"
    "def local_level(sw, sv, mu=0.0, predict_first=True):\n"
    "    x, P, ll, q, ld = 10.0, 4.0, 0.0, 0.0, 0.0\n"
    "    xp, Pp, xf, Pf = [], [], [], []\n"
    "    for t, yt in enumerate(y):\n"
    "        if t or predict_first: P = P + sw\n"
    "        xp.append(x); Pp.append(P)\n"
    "        f = P + sv; v = yt - x - mu\n"
    "        ll += -0.5*np.log(2*np.pi*f) - 0.5*v*v/f; q += v*v/f; ld += np.log(f)\n"
    "        x = x + P/f*v; P = P - P*P/f\n"
    "        xf.append(x); Pf.append(P)\n"
    "    return ll, q, ld, xp, Pp, xf, Pf\n";

// Minus the textbook likelihood in the two log variances.
const std::string kLocalLevelLikelihood =
    std::string(kLocalLevelFilter) + "def nll(p): return -local_level(*np.exp(p))[0]\n";

// Minus the concentrated log likelihood of the local level with noise
// variance 1, state variance exp(lq) and the observations shifted by mu;
// and the concentrated variance.
const std::string kConcentratedLocalLevel =
    std::string(kLocalLevelFilter) +
    "def crit(lq, mu=0.0):\n"
    "    ll, q, ld = local_level(np.exp(lq), 1.0, mu)[:3]\n"
    "    N = len(y)\n"
    "    return 0.5*N*np.log(2*np.pi) + 0.5*(N*np.log(q/N) + ld + N), q/N\n";

// The filter at SW 0.5 and SV 1.5, then the Rauch-Tung-Striebel pass.
const std::string kLocalLevelOracle =
    std::string(kLocalLevelFilter) +
    "ll, q, ld, xp, Pp, xf, Pf = local_level(0.5, 1.5)\n"
    "N = len(y); s2 = q/N\n"
    "xs, Ps = xf[:], Pf[:]\n"
    "for t in range(N-2, -1, -1):\n"
    "    J = Pf[t]/Pp[t+1]\n"
    "    xs[t] = xf[t] + J*(xs[t+1] - xp[t+1]); Ps[t] = Pf[t] + J*J*(Ps[t+1] - Pp[t+1])\n"
    "ll1 = local_level(0.5, 1.5, predict_first=False)[0]\n"
    "out = [ll, -0.5*N*np.log(2*np.pi) - 0.5*(N*np.log(s2) + ld + N), s2, ll1]\n"
    "for t in (0, 59, 119): out += [xs[t], Ps[t]]\n"
    "for t in (1, 59, 119): out += [y[t] - xs[t], xs[t] - xs[t-1]]\n"
    "print(' '.join(repr(v) for v in out))\n";

TEST(DlmOracle, LocalLevelFilterSmootherAndConcentratedVariance) {
  ProgramFolder folder;
  PythonInFolder(folder, kLocalLevelData);
  const std::vector<double> want = PythonInFolder(folder, kLocalLevelOracle);
  ASSERT_EQ(want.size(), 16u);
  const std::string model = "A=1.0,C=1.0,SW=0.5,SV=1.5,Y=y,PRESAMPLE=X0,X0=10.0,SX0=4.0";
  const ProgramResult r = folder.Run(std::string(kReadLocalLevel) +
                                     "DLM(" + model + ")\n"
                                     "DISPLAY \"ll\" *.################ %LOGL %NOBS\n"
                                     "DECLARE SERIES[VECTOR] xs vh wh\n"
                                     "DECLARE SERIES[SYMMETRIC] ps\n"
                                     "DLM(" + model + ",TYPE=SMOOTH,VHAT=vh,WHAT=wh) / xs ps\n"
                                     "DOFOR t = 1 60 120\n"
                                     "  DISPLAY \"sm\" *.################ xs(t)(1) ps(t)(1,1)\n"
                                     "END DOFOR\n"
                                     "DOFOR t = 2 60 120\n"
                                     "  DISPLAY \"err\" *.################ vh(t)(1) wh(t)(1)\n"
                                     "END DOFOR\n"
                                     "DLM(" + model + ",VARIANCE=CONCENTRATED)\n"
                                     "DISPLAY \"cc\" *.################ %LOGL %VARIANCE\n"
                                     "DLM(A=1.0,C=1.0,SW=0.5,SV=1.5,Y=y,PRESAMPLE=X1,X0=10.0,SX0=4.0)\n"
                                     "DISPLAY \"x1\" *.################ %LOGL\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> ll = TaggedNumbers(r.output, "ll");
  ASSERT_EQ(ll.size(), 2u) << r.output;
  EXPECT_NEAR(ll[0], want[0], 1e-10 * std::fabs(want[0]));
  EXPECT_EQ(ll[1], 120.0);
  // DLM itself prints nothing: the line after it is the next statement.
  EXPECT_NE(r.output.find("SX0=4.0)\nDISPLAY \"ll\""), std::string::npos) << r.output;
  ExpectAllNear(TaggedNumbers(r.output, "sm"), std::vector<double>(want.begin() + 4, want.begin() + 10), 1e-9, 1e-9, "smoothed");
  // Smoothed measurement errors y - x(t|n) and shocks x(t|n) - x(t-1|n).
  ExpectAllNear(TaggedNumbers(r.output, "err"), std::vector<double>(want.begin() + 10, want.end()), 1e-9, 1e-9, "errors");
  // X0 and SX0 as the first entry's own state: no prediction into it.
  ExpectAllNear(TaggedNumbers(r.output, "x1"), {want[3]}, 1e-10, 1e-10, "presample at the start");
  ExpectAllNear(TaggedNumbers(r.output, "cc"), {want[1], want[2]}, 1e-10, 1e-10, "concentrated");
}

TEST(DlmOracle, Ar2ErgodicPresampleIsTheExactGaussianLikelihood) {
  ProgramFolder folder;
  PythonInFolder(folder,
         "rng = np.random.default_rng(11)\n"
         "e = rng.normal(0, np.sqrt(2.0), 400)\n"
         "z = np.zeros(400)\n"
         "for t in range(2, 400): z[t] = 1.1*z[t-1] - 0.4*z[t-2] + e[t]\n"
         "z = z[-150:]\n"
         "open('z.csv', 'w').write('z\\n' + '\\n'.join(repr(v) for v in z) + '\\n')\n");
  const std::vector<double> want = PythonInFolder(folder,
                                          "from scipy.linalg import toeplitz, solve_discrete_lyapunov\n"
                                          "z = np.loadtxt('z.csv', skiprows=1); n = len(z)\n"
                                          "A = np.array([[1.1, -0.4], [1, 0]])\n"
                                          "S = solve_discrete_lyapunov(A, np.array([[2.0, 0], [0, 0]]))\n"
                                          "g = [S[0, 0], S[0, 1]]\n"
                                          "while len(g) < n: g.append(1.1*g[-1] - 0.4*g[-2])\n"
                                          "def ll(k):\n"
                                          "    G = toeplitz(g[:k]); s, d = np.linalg.slogdet(G)\n"
                                          "    return -0.5*(k*np.log(2*np.pi) + d + z[:k] @ np.linalg.solve(G, z[:k]))\n"
                                          "print(repr(ll(n)), repr(ll(n) - ll(2)))\n");
  ASSERT_EQ(want.size(), 2u);
  const std::string model = "A=||1.1,-0.4|1.0,0.0||,C=||1.0|0.0||,F=||1.0|0.0||,SW=2.0,PRESAMPLE=ERGODIC,Y=z";
  const ProgramResult r = folder.Run(
      "ALLOCATE 150\nOPEN DATA z.csv\nDATA(FORMAT=CDF,ORG=COL) 1 150 z\n"
      "DLM(" + model + ")\n"
      "DISPLAY \"full\" *.################ %LOGL %NOBS\n"
      "DLM(" + model + ",CONDITION=2)\n"
      "DISPLAY \"cond\" *.################ %LOGL %NOBS\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  ExpectAllNear(TaggedNumbers(r.output, "full"), {want[0], 150.0}, 1e-10, 1e-10, "full");
  ExpectAllNear(TaggedNumbers(r.output, "cond"), {want[1], 148.0}, 1e-10, 1e-10, "conditional");
}

TEST(DlmOracle, DiffuseStartsAgreeAndGiveTheLikelihoodOfTheDifferences) {
  ProgramFolder folder;
  PythonInFolder(folder,
         "rng = np.random.default_rng(2)\n"
         "y = np.cumsum(rng.normal(0, 1, 90)) + rng.normal(0, np.sqrt(0.5), 90)\n"
         "open('rw.csv', 'w').write('y\\n' + '\\n'.join(repr(v) for v in y) + '\\n')\n");
  // The first difference of a random walk plus noise is an MA(1):
  // variance SW + 2 SV, first autocovariance -SV.
  const std::vector<double> want = PythonInFolder(folder,
                                          "from scipy.linalg import toeplitz\n"
                                          "d = np.diff(np.loadtxt('rw.csv', skiprows=1)); n = len(d)\n"
                                          "g = np.zeros(n); g[0] = 1.0 + 2*0.5; g[1] = -0.5\n"
                                          "G = toeplitz(g); s, ld = np.linalg.slogdet(G)\n"
                                          "print(repr(-0.5*(n*np.log(2*np.pi) + ld + d @ np.linalg.solve(G, d))))\n");
  ASSERT_EQ(want.size(), 1u);
  const ProgramResult r = folder.Run(
      "ALLOCATE 90\nOPEN DATA rw.csv\nDATA(FORMAT=CDF,ORG=COL) 1 90 y\n"
      "DLM(A=1.0,C=1.0,SW=1.0,SV=0.5,Y=y,PRESAMPLE=ERGODIC)\n"
      "DISPLAY \"ergodic\" *.################ %LOGL %NOBS\n"
      "DLM(A=1.0,C=1.0,SW=1.0,SV=0.5,Y=y,EXACT)\n"
      "DISPLAY \"exact\" *.################ %LOGL %NOBS\n"
      "DLM(A=1.0,C=1.0,SW=1.0,SV=0.5,Y=y,X0=0.0,SX0=0.0,SH0=1.0)\n"
      "DISPLAY \"sh0\" *.################ %LOGL %NOBS\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  // The diffuse observation counts in no likelihood term.
  ExpectAllNear(TaggedNumbers(r.output, "ergodic"), {want[0], 90.0}, 1e-10, 1e-10, "ergodic");
  ExpectAllNear(TaggedNumbers(r.output, "exact"), {want[0], 90.0}, 1e-10, 1e-10, "exact");
  // A diffuse part given by SH0 is resolved the same way.
  ExpectAllNear(TaggedNumbers(r.output, "sh0"), {want[0], 90.0}, 1e-10, 1e-10, "SH0");
}

TEST(DlmOracle, DiffuseSmootherIsTheExactPosteriorUnderAFlatStart) {
  // A local linear trend with gaps, smoothed from the exact diffuse start.
  // The oracle writes the joint precision of all the states (a flat prior
  // on the first, the transitions and the observations) and inverts it.
  ProgramFolder folder;
  PythonInFolder(folder,
         "rng = np.random.default_rng(9)\n"
         "y = np.cumsum(np.cumsum(rng.normal(0, 0.1, 40))) + rng.normal(0, 1, 40)\n"
         "y[[1, 7, 8, 30]] = np.nan\n"
         "open('lt.csv', 'w').write('y\\n' + '\\n'.join('NA' if np.isnan(v) else repr(v) for v in y) + '\\n')\n");
  const std::vector<double> want = PythonInFolder(
      folder,
      "y = np.genfromtxt('lt.csv', skip_header=1); T = len(y)\n"
      "A = np.array([[1.0, 1.0], [0.0, 1.0]]); Qi = np.linalg.inv(np.diag([0.2, 0.01]))\n"
      "c = np.array([1.0, 0.0]); h = 0.7\n"
      "W = np.zeros((2*T, 2*T)); b = np.zeros(2*T)\n"
      "for t in range(1, T):\n"
      "    D = np.zeros((2, 2*T)); D[:, 2*t-2:2*t] = -A; D[:, 2*t:2*t+2] = np.eye(2)\n"
      "    W += D.T @ Qi @ D\n"
      "for t in range(T):\n"
      "    if not np.isnan(y[t]):\n"
      "        W[2*t:2*t+2, 2*t:2*t+2] += np.outer(c, c)/h; b[2*t:2*t+2] += c*y[t]/h\n"
      "V = np.linalg.inv(W); m = V @ b\n"
      "out = []\n"
      "for t in (0, 1, 2, 8, 20, 39):\n"
      "    out += [m[2*t], m[2*t+1], V[2*t, 2*t], V[2*t+1, 2*t], V[2*t+1, 2*t+1]]\n"
      "print(' '.join(repr(v) for v in out))\n");
  ASSERT_EQ(want.size(), 30u);
  const ProgramResult r = folder.Run(
      "ALLOCATE 40\nOPEN DATA lt.csv\nDATA(FORMAT=CDF,ORG=COL) 1 40 y\n"
      "DECLARE SERIES[VECTOR] xs\nDECLARE SERIES[SYMMETRIC] ps\n"
      "DLM(A=||1.0,1.0|0.0,1.0||,C=||1.0|0.0||,SW=||0.2,0.0|0.0,0.01||,SV=0.7,Y=y,EXACT,TYPE=SMOOTH) / xs ps\n"
      "DOFOR t = 1 2 3 9 21 40\n"
      "  DISPLAY \"s\" *.############ xs(t)(1) xs(t)(2) ps(t)(1,1) ps(t)(2,1) ps(t)(2,2)\n"
      "END DOFOR\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  ExpectAllNear(TaggedNumbers(r.output, "s"), want, 1e-9, 1e-9, "diffuse smoother");
}

TEST(DlmOracle, ControlGivesTheRiccatiFeedbackAndValue) {
  // x(t) = 0.9 x(t-1) + 0.5 u(t), cost sum of 2 x(t)^2 + 0.3 u(t)^2, x(0) = 3.
  ProgramFolder folder;
  const std::vector<double> want = PythonInFolder(folder,
                                          "a, b, q, r, T = 0.9, 0.5, 2.0, 0.3, 12\n"
                                          "S = 0.0; G = [0.0]*T\n"
                                          "for t in range(T-1, -1, -1):\n"
                                          "    S += q; M = b*S*b + r\n"
                                          "    G[t] = -a*S*b/M; S = a*(S - S*b*b*S/M)*a\n"
                                          "x = 3.0; path = []\n"
                                          "for t in range(T): x = a*x + b*G[t]*x; path.append(x)\n"
                                          "print(' '.join(repr(v) for v in [G[0], G[5], G[11], path[0], path[11], -9*S]))\n");
  ASSERT_EQ(want.size(), 6u);
  const ProgramResult r = folder.Run(
      "ALLOCATE 12\n"
      "DECLARE SERIES[VECTOR] xs\nDECLARE SERIES[RECTANGULAR] fb\n"
      "DLM(TYPE=CONTROL,A=0.9,B=0.5,Q=2.0,R=0.3,X0=3.0,GAIN=fb) / xs\n"
      "DISPLAY \"c\" *.################ fb(1)(1,1) fb(6)(1,1) fb(12)(1,1) xs(1)(1) xs(12)(1) %FUNCVAL\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  ExpectAllNear(TaggedNumbers(r.output, "c"), want, 1e-12, 1e-12, "control");
}

TEST(DlmOracle, SimulationWithoutShocksFollowsTheTransitionAndSeedRepeatsDraws) {
  ProgramFolder folder;
  const ProgramResult r = folder.Run(
      "ALLOCATE 6\n"
      "DECLARE SERIES[VECTOR] xs a b\n"
      "DLM(TYPE=SIMULATE,A=||0.5,0.2|0.0,0.8||,SW=%zeros(2,2),X0=||1.0,2.0||,SX0=%zeros(2,2)) / xs\n"
      "DISPLAY \"x\" *.############ xs(1)(1) xs(1)(2) xs(6)(1) xs(6)(2)\n"
      "SEED 17\n"
      "DLM(TYPE=SIMULATE,A=0.9,C=1.0,SW=1.0,SV=0.5,X0=0.0,SX0=1.0) / a\n"
      "SEED 17\n"
      "DLM(TYPE=SIMULATE,A=0.9,C=1.0,SW=1.0,SV=0.5,X0=0.0,SX0=1.0) / b\n"
      "DISPLAY \"same\" *.############ a(3)(1)-b(3)(1) a(6)(1)-b(6)(1) a(6)(1)\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  // A^t x0 by hand: A = [[0.5, 0.2], [0, 0.8]].
  double x1 = 1.0, x2 = 2.0;
  std::vector<double> want;
  for (int t = 1; t <= 6; ++t) {
    x1 = 0.5 * x1 + 0.2 * x2;
    x2 = 0.8 * x2;
    if (t == 1 || t == 6) {
      want.push_back(x1);
      want.push_back(x2);
    }
  }
  ExpectAllNear(TaggedNumbers(r.output, "x"), want, 1e-12, 1e-12, "transition");
  const std::vector<double> same = TaggedNumbers(r.output, "same");
  ASSERT_EQ(same.size(), 3u) << r.output;
  EXPECT_EQ(same[0], 0.0);
  EXPECT_EQ(same[1], 0.0);
  EXPECT_NE(same[2], 0.0);
}

TEST(DlmOracle, HodrickPrescottTrendIsThePenalisedLeastSquaresSolution) {
  ProgramFolder folder;
  PythonInFolder(folder,
         "rng = np.random.default_rng(4)\n"
         "x = np.cumsum(rng.normal(0.2, 1, 80)) + 3*np.sin(np.arange(80)/6)\n"
         "open('x.csv', 'w').write('x\\n' + '\\n'.join(repr(v) for v in x) + '\\n')\n");
  const std::vector<double> want = PythonInFolder(folder,
                                          "x = np.loadtxt('x.csv', skiprows=1); n = len(x)\n"
                                          "D = np.zeros((n-2, n))\n"
                                          "for r in range(n-2): D[r, r:r+3] = [1, -2, 1]\n"
                                          "g = np.linalg.solve(np.eye(n) + 1600*D.T @ D, x)\n"
                                          "print(' '.join(repr(v) for v in g))\n");
  ASSERT_EQ(want.size(), 80u);
  const ProgramResult r = folder.Run(
      "ALLOCATE 80\nOPEN DATA x.csv\nDATA(FORMAT=CDF,ORG=COL) 1 80 x\n"
      "FILTER(TYPE=HP,TUNING=1600) x / xt\n"
      "FILTER(TYPE=HP,TUNING=100) x / xs\n"
      "DO t=1,80\n"
      "  DISPLAY \"t\" *.################ xt(t)\n"
      "  DISPLAY \"s\" *.################ xs(t)\n"
      "END DO\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> trend = TaggedNumbers(r.output, "t");
  ExpectAllNear(trend, want, 1e-8, 1e-8, "trend");
  // A smaller tuning value follows the data more closely: a rougher trend.
  const std::vector<double> less = TaggedNumbers(r.output, "s");
  ASSERT_EQ(less.size(), 80u);
  double rough1600 = 0.0, rough100 = 0.0;
  for (std::size_t t = 2; t < 80; ++t) {
    rough1600 += std::pow(trend[t] - 2 * trend[t - 1] + trend[t - 2], 2);
    rough100 += std::pow(less[t] - 2 * less[t - 1] + less[t - 2], 2);
  }
  EXPECT_GT(rough100, 2.0 * rough1600);
}

// The local level's two log variances estimated by every main method and
// after a preliminary pass: the maximiser of the textbook likelihood found
// by scipy, and the standard output's lines.
TEST(DlmOracle, EstimatedVariancesMaximiseTheLikelihood) {
  ProgramFolder folder;
  PythonInFolder(folder, kLocalLevelData);
  const std::vector<double> want = PythonInFolder(
      folder,
      "from scipy.optimize import minimize\n" + kLocalLevelLikelihood +
      "r = minimize(nll, [0.0, 0.0], method='Nelder-Mead', options={'xatol': 1e-10, 'fatol': 1e-12, 'maxiter': 5000})\n"
      "r = minimize(nll, r.x, method='BFGS', options={'gtol': 1e-9})\n"
      "print(' '.join(repr(v) for v in [r.x[0], r.x[1], -r.fun]))\n");
  ASSERT_EQ(want.size(), 3u);
  const std::string model = "A=1.0,C=1.0,SW=EXP(lsw),SV=EXP(lsv),Y=y,PRESAMPLE=X0,X0=10.0,SX0=4.0,PARMSET=ps";
  std::string program = std::string(kReadLocalLevel) + "DECLARE PARMSET ps\nNONLIN(PARMSET=ps) lsw lsv\n";
  const char* runs[][2] = {{"bfgs", "METHOD=BFGS"},
                           {"cg", "METHOD=CG,ITERATIONS=400"},
                           {"simplex", "METHOD=SIMPLEX,ITERATIONS=2000,CVCRIT=1e-10,NOPRINT"},
                           {"pre", "PMETHOD=SIMPLEX,PITERS=5,NOPRINT"}};
  for (const auto& run : runs)
    program += std::string("COMPUTE lsw = 0.0, lsv = 0.0\nDLM(") + model + "," + run[1] + ")\nDISPLAY \"" + run[0] +
               "\" *.################ lsw lsv %LOGL %NOBS %BETA(1) %BETA(2)\n";
  const ProgramResult r = folder.Run(program);
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  for (const auto& run : runs) {
    const std::vector<double> got = TaggedNumbers(r.output, run[0]);
    ASSERT_EQ(got.size(), 6u) << run[0] << "\n" << r.output;
    ExpectAllNear({got[0], got[1]}, {want[0], want[1]}, 1e-4, 1e-4, run[0]);
    EXPECT_NEAR(got[2], want[2], 1e-8 * std::fabs(want[2])) << run[0];
    EXPECT_EQ(got[3], 120.0) << run[0];
    EXPECT_EQ(got[4], got[0]) << run[0];
    EXPECT_EQ(got[5], got[1]) << run[0];
  }
  // Gauss-Newton works on the concentrated criterion: one variance ratio.
  const std::vector<double> ratio = PythonInFolder(
      folder,
      "from scipy.optimize import minimize_scalar\n" + kConcentratedLocalLevel +
      "r = minimize_scalar(lambda lq: crit(lq)[0], bracket=(-3.0, 0.0), tol=1e-12)\n"
      "print(r.x, -r.fun, crit(r.x)[1])\n");
  ASSERT_EQ(ratio.size(), 3u);
  const ProgramResult c = folder.Run(std::string(kReadLocalLevel) +
                                     "NONLIN lq\n"
                                     "COMPUTE lq = 0.0\n"
                                     "DLM(A=1.0,C=1.0,SW=EXP(lq),SV=1.0,Y=y,X0=10.0,SX0=4.0,VARIANCE=CONCENTRATED,"
                                     "METHOD=GAUSS)\n"
                                     "DISPLAY \"gauss\" *.################ lq %LOGL %VARIANCE\n");
  ASSERT_EQ(c.status, 0) << c.output << c.errors;
  ExpectAllNear(TaggedNumbers(c.output, "gauss"), ratio, 1e-4, 1e-4, "gauss");
  EXPECT_NE(c.output.find("DLM - Estimation by Gauss-Newton"), std::string::npos) << c.output;
  EXPECT_NE(c.output.find("Concentrated Variance"), std::string::npos) << c.output;

  for (const char* line : {"DLM - Estimation by BFGS",
                           "DLM - Estimation by Conjugate Gradient", "Usable Observations", "Log Likelihood", "1.  lsw",
                           "2.  lsv"})
    EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
  EXPECT_EQ(r.output.find("Estimation by Simplex"), std::string::npos) << "PRINT=NO\n" << r.output;
}

// BFGS's standard errors are those of the Hessian at the estimates, at the
// default criterion and at one far tighter alike: numpy's central
// differences of the textbook likelihood at the same estimates.
TEST(DlmOracle, BfgsStandardErrorsAreTheHessiansAtAnyCriterion) {
  ProgramFolder folder;
  PythonInFolder(folder, kLocalLevelData);
  std::string program = std::string(kReadLocalLevel) + "NONLIN lsw lsv\n";
  for (const char* criterion : {"", ",CVCRIT=1e-12"})
    program += std::string("COMPUTE lsw = 0.0, lsv = 0.0\n"
                           "DLM(A=1.0,C=1.0,SW=EXP(lsw),SV=EXP(lsv),Y=y,PRESAMPLE=X0,X0=10.0,SX0=4.0,METHOD=BFGS,"
                           "NOPRINT") + criterion + ")\n"
               "DISPLAY \"est\" *.################ lsw lsv\n"
               "DISPLAY \"se\" *.################ %STDERRS(1) %STDERRS(2)\n";
  const ProgramResult r = folder.Run(program);
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> est = TaggedNumbers(r.output, "est"), se = TaggedNumbers(r.output, "se");
  ASSERT_EQ(est.size(), 4u) << r.output;
  ASSERT_EQ(se.size(), 4u) << r.output;
  std::ostringstream points;
  points.precision(17);
  for (double v : est) points << v << ",";
  const std::vector<double> want = PythonInFolder(
      folder,
      kLocalLevelLikelihood + testsupport::kPythonHessianErrors +
          "b = [" + points.str() + "]\n"
          "print(*map(repr, np.concatenate([hessian_errors(nll, b[0:2], 1e-4), hessian_errors(nll, b[2:4], 1e-4)])))\n");
  ExpectAllNear(se, want, 1e-4, 0, "standard errors");
}

// The Nile with the level shift of the Aswan dam (1899, entry 29). A
// variance the likelihood drives negative is no model: warning 3340 names
// it, here the state shocks' SW of a level-and-shift model. With the bound
// sw >= 0 the level's variance stops at 0 and BFGS with inequalities
// reaches the optimum that statsmodels' UnobservedComponents (exact
// diffuse start) finds: its log likelihood counts 0.5 log 2 pi for each
// diffuse observation, which DLM's leaves out. On the bound the level is
// a constant: the diffuse likelihood is that of the regression of the
// flow on a constant and the dam, its variance taken over n - 1
// observations, and its information in (sv, beta) at the optimum is
// diagonal, so the standard errors are sv sqrt(2 / (n - 1)) and
// sqrt(sv / sum (dam - mean)^2), with 0 for sw on its bound.
TEST(DlmOracle, NileLevelShiftBoundsTheVarianceAndWarnsOfANegativeOne) {
  if (!testsupport::PythonHas({"numpy", "statsmodels"})) GTEST_SKIP() << "no python3 with statsmodels";
  ProgramFolder folder;
  folder.Write("nile.csv", testsupport::FixtureWithoutComments("tests/instructions/timeseries/data/nile.csv"));
  const std::vector<double> want = PythonInFolder(
      folder,
      "import warnings\n"
      "warnings.simplefilter('ignore')\n"
      "import statsmodels.api as sm\n"
      "y = np.loadtxt('nile.csv', skiprows=1)\n"
      "dam = (np.arange(100) >= 28).astype(float)\n"
      "m = sm.tsa.UnobservedComponents(y, 'llevel', exog=dam, use_exact_diffuse=True)\n"
      "r = m.fit(start_params=[15000.0, 100.0, -250.0], method='nm', maxiter=20000, disp=False)\n"
      "r = m.fit(start_params=r.params, method='bfgs', gtol=1e-10, maxiter=2000, disp=False)\n"
      "print(repr(r.llf + 0.5 * np.log(2 * np.pi) * r.nobs_diffuse), repr(r.params[1]), repr(r.params[0]), "
      "repr(r.params[2]))\n"
      "X = np.column_stack([np.ones(100), dam])\n"
      "e = y - X @ np.linalg.lstsq(X, y, rcond=None)[0]\n"
      "sv = e @ e / 99\n"
      "print(repr(sv * np.sqrt(2.0 / 99)), repr(np.sqrt(sv / ((dam - dam.mean())**2).sum())))\n");
  ASSERT_EQ(want.size(), 6u);
  // statsmodels' own search must end on the bound for the comparison to stand.
  ASSERT_LT(want[1], 1e-6);
  const ProgramResult r = folder.Run(
      "CALENDAR(A) 1871\n"
      "ALLOCATE 1970:1\n"
      "OPEN DATA nile.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1871:1 1970:1 nile\n"
      "SET dam = T>=1899:1\n"
      "NONLIN sw sv\n"
      "COMPUTE sw = 1000.0, sv = 10000.0\n"
      "DLM(A=%IDENTITY(2),F=%IDENTITY(2),C=||1.0|dam||,Y=nile,SW=||sw|0.0,0.0||,SV=sv,PRESAMPLE=DIFFUSE,"
      "METHOD=BFGS,NOPRINT)\n"
      "DISPLAY \"free\" sw\n"
      "NONLIN sw sv beta sw>=0.0\n"
      "COMPUTE sw = 1000.0, sv = 10000.0, beta = 0.0\n"
      "DLM(A=1.0,C=1.0,Y=nile,SW=sw,SV=sv,MU=beta*dam,PRESAMPLE=DIFFUSE,METHOD=BFGS)\n"
      "DISPLAY \"bound\" *.############ %LOGL sv beta %CONVERGED %STDERRS(1) %STDERRS(2) %STDERRS(3) sw\n"
      // From here the search stalls on the side of a ridge, short of the
      // optimum, where the likelihood curves up along one direction.
      "COMPUTE sw = 1.0, sv = 1.0, beta = -100.0\n"
      "DLM(A=1.0,C=1.0,Y=nile,SW=sw,SV=sv,MU=beta*dam,PRESAMPLE=DIFFUSE,METHOD=BFGS,NOPRINT)\n"
      "DISPLAY \"far\" *.############ %LOGL %CONVERGED\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::size_t warning = r.output.find("## 3340");
  ASSERT_NE(warning, std::string::npos) << r.output;
  EXPECT_NE(r.output.find("SW", warning), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("## 3340", warning + 1), std::string::npos) << "the bounded fit is a model\n" << r.output;
  const std::vector<double> free = TaggedNumbers(r.output, "free"), bound = TaggedNumbers(r.output, "bound");
  ASSERT_EQ(free.size(), 1u) << r.output;
  EXPECT_LT(free[0], 0.0) << r.output;
  EXPECT_NE(r.output.find("DLM - Estimation by BFGS with inequalities"), std::string::npos) << r.output;
  ASSERT_EQ(bound.size(), 8u) << r.output;
  EXPECT_EQ(bound[3], 1.0) << r.output;
  ExpectAllNear({bound[0]}, {want[0]}, 0, 1e-6, "log likelihood");
  ExpectAllNear({bound[1], bound[2]}, {want[2], want[3]}, 1e-5, 0, "sv and beta");
  EXPECT_EQ(bound[4], 0.0) << "sw on its bound\n" << r.output;
  ExpectAllNear({bound[5], bound[6]}, {want[4], want[5]}, 1e-5, 0, "standard errors of sv and beta on the bound");
  // The level's variance ends on its bound, not within the criterion of it
  // on the far side (a negative variance).
  EXPECT_EQ(bound[7], 0.0) << r.output;
  // Short of the optimum the search must not call itself converged.
  const std::vector<double> far = TaggedNumbers(r.output, "far");
  ASSERT_EQ(far.size(), 2u) << r.output;
  if (std::fabs(far[0] - want[0]) > 1e-6) {
    EXPECT_EQ(far[1], 0.0) << r.output;
  }
}

// The Nile's level-and-shift model with both variances bounded: the
// level's variance ends on its bound 0, and the covariance is that of the
// likelihood's Hessian along the directions the bound leaves free (sv and
// beta), taken where the likelihood has a value, not the search's
// approximation with a warning that it has none. On the bound the
// information in (sv, beta) is diagonal: sv sqrt(2 / (n - 1)) and
// sqrt(sv / sum (dam - mean)^2), with 0 for sw.
TEST(DlmOracle, NileVarianceOnItsBoundHasTheProjectedCovariance) {
  ProgramFolder folder;
  folder.Write("nile.csv", testsupport::FixtureWithoutComments("tests/instructions/timeseries/data/nile.csv"));
  const std::vector<double> want = PythonInFolder(
      folder,
      "y = np.loadtxt('nile.csv', skiprows=1)\n"
      "dam = (np.arange(100) >= 28).astype(float)\n"
      "X = np.column_stack([np.ones(100), dam])\n"
      "e = y - X @ np.linalg.lstsq(X, y, rcond=None)[0]\n"
      "sv = e @ e / 99\n"
      "print(repr(sv), repr(sv * np.sqrt(2.0 / 99)), repr(np.sqrt(sv / ((dam - dam.mean())**2).sum())))\n");
  ASSERT_EQ(want.size(), 3u);
  const ProgramResult r = folder.Run(
      "CALENDAR(A) 1871\n"
      "ALLOCATE 1970:1\n"
      "OPEN DATA nile.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1871:1 1970:1 nile\n"
      "SET dam = T>=1899:1\n"
      "NONLIN sw sv beta sw>=0.0 sv>=0.0\n"
      "COMPUTE sw = 1000.0, sv = 10000.0, beta = 0.0\n"
      "DLM(A=1.0,C=1.0,Y=nile,SW=sw,SV=sv,MU=beta*dam,PRESAMPLE=DIFFUSE,METHOD=BFGS)\n"
      "DISPLAY \"bound\" *.############ sw sv %STDERRS(1) %STDERRS(2) %STDERRS(3) %CONVERGED\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  EXPECT_EQ(r.output.find("## 3210"), std::string::npos) << r.output;
  const std::vector<double> got = TaggedNumbers(r.output, "bound");
  ASSERT_EQ(got.size(), 6u) << r.output;
  EXPECT_EQ(got[0], 0.0) << r.output;
  ExpectAllNear({got[1]}, {want[0]}, 1e-7, 0, "sv");
  EXPECT_EQ(got[2], 0.0) << r.output;
  ExpectAllNear({got[3], got[4]}, {want[1], want[2]}, 1e-5, 0, "standard errors of sv and beta");
  EXPECT_EQ(got[5], 1.0) << r.output;
}

// Gauss-Newton's criterion concentrates out the common scale of the
// variances. With both of the Nile's local-level variances free (as they
// are, or as log variances) under a diffuse start nothing fixes that
// scale: error 1610, never a drifted estimate. With the noise variance
// fixed at 1 and a level shift beside the ratio, two parameters are
// identified: the maximiser of the concentrated likelihood by scipy.
TEST(DlmOracle, GaussNamesVariancesWhoseScaleItCannotSee) {
  ProgramFolder folder;
  folder.Write("nile.csv", testsupport::FixtureWithoutComments("tests/instructions/timeseries/data/nile.csv"));
  const char* models[] = {"NONLIN sw sv\nCOMPUTE sw = 1000.0, sv = 10000.0\n"
                          "DLM(A=1.0,C=1.0,Y=nile,SW=sw,SV=sv,PRESAMPLE=DIFFUSE,METHOD=GAUSS)\n",
                          "NONLIN lsw lsv\nCOMPUTE lsw = 7.0, lsv = 9.0\n"
                          "DLM(A=1.0,C=1.0,Y=nile,SW=EXP(lsw),SV=EXP(lsv),PRESAMPLE=DIFFUSE,METHOD=GAUSS)\n",
                          // A given presample weighs only the first entries:
                          // both variances still drift together.
                          "NONLIN sw sv\nCOMPUTE sw = 1000.0, sv = 10000.0\n"
                          "DLM(A=1.0,C=1.0,Y=nile,SW=sw,SV=sv,X0=1000.0,SX0=10000.0,METHOD=GAUSS)\n",
                          // One parameter scales both.
                          "NONLIN sw sv\nCOMPUTE sw = 0.1, sv = 10000.0\n"
                          "DLM(A=1.0,C=1.0,Y=nile,SW=sw*sv,SV=sv,PRESAMPLE=DIFFUSE,METHOD=GAUSS)\n"};
  for (const char* model : models) {
    const ProgramResult r = folder.Run(std::string("ALLOCATE 100\nOPEN DATA nile.csv\n"
                                                   "DATA(FORMAT=CDF,ORG=COL) 1 100 nile\n") + model);
    EXPECT_NE(r.status, 0) << model << r.output;
    EXPECT_NE(r.output.find("## 1610"), std::string::npos) << model << r.output;
    EXPECT_EQ(r.output.find("Estimation by Gauss-Newton"), std::string::npos) << model << r.output;
  }

  PythonInFolder(folder, kLocalLevelData);
  const std::vector<double> want = PythonInFolder(
      folder,
      "from scipy.optimize import minimize\n" + kConcentratedLocalLevel +
      "f = lambda p: crit(p[0], p[1])[0]\n"
      "r = minimize(f, [-1.0, 0.0], method='Nelder-Mead', options={'xatol': 1e-10, 'fatol': 1e-13, 'maxiter': 5000})\n"
      "r = minimize(f, r.x, method='BFGS', options={'gtol': 1e-9})\n"
      "print(repr(r.x[0]), repr(r.x[1]), repr(-r.fun))\n");
  ASSERT_EQ(want.size(), 3u);
  const ProgramResult c = folder.Run(std::string(kReadLocalLevel) +
                                     "NONLIN lq mu\n"
                                     "COMPUTE lq = 0.0, mu = 0.0\n"
                                     "DLM(A=1.0,C=1.0,SW=EXP(lq),SV=1.0,MU=mu,Y=y,X0=10.0,SX0=4.0,"
                                     "VARIANCE=CONCENTRATED,METHOD=GAUSS)\n"
                                     "DISPLAY \"gauss\" *.################ lq mu %LOGL %CONVERGED\n");
  ASSERT_EQ(c.status, 0) << c.output << c.errors;
  const std::vector<double> got = TaggedNumbers(c.output, "gauss");
  ASSERT_EQ(got.size(), 4u) << c.output;
  ExpectAllNear({got[0], got[1]}, {want[0], want[1]}, 1e-4, 1e-4, "gauss estimates");
  EXPECT_NEAR(got[2], want[2], 1e-8 * std::fabs(want[2])) << c.output;
  EXPECT_EQ(got[3], 1.0) << c.output;
  // Its standard errors are the information matrix's, and say so.
  EXPECT_NE(c.output.find("With Information Matrix (Gauss-Newton) Standard Errors"), std::string::npos) << c.output;
}

// A bound under METHOD=GAUSS is honoured as under BFGS: the estimate sits
// on it, with the same likelihood, standard error 0 and the bound named.
TEST(DlmOracle, GaussHonoursABoundThatBinds) {
  ProgramFolder folder;
  PythonInFolder(folder, kLocalLevelData);
  std::string program = kReadLocalLevel;
  for (const char* method : {"GAUSS", "BFGS"})
    program += std::string("NONLIN q q>=1.0\nCOMPUTE q = 2.0\n"
                           "DLM(A=1.0,C=1.0,SW=q,SV=1.0,Y=y,X0=10.0,SX0=4.0,VARIANCE=CONCENTRATED,METHOD=") +
               method + ")\nDISPLAY \"" + method + "\" *.################ q %LOGL %STDERRS(1) %CONVERGED\n";
  const ProgramResult r = folder.Run(program);
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> gauss = TaggedNumbers(r.output, "GAUSS"), bfgs = TaggedNumbers(r.output, "BFGS");
  ASSERT_EQ(gauss.size(), 4u) << r.output;
  ASSERT_EQ(bfgs.size(), 4u) << r.output;
  EXPECT_EQ(gauss[0], 1.0);
  EXPECT_EQ(gauss[2], 0.0);
  EXPECT_EQ(gauss[3], 1.0);
  EXPECT_NEAR(gauss[1], bfgs[1], 1e-10 * std::fabs(bfgs[1]));
  EXPECT_NE(r.output.find("q sits on its bound q>=1.0"), std::string::npos) << r.output;
}

}  // namespace
