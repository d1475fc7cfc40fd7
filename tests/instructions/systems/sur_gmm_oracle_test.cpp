// SUR with instruments on a two-equation system numpy generates (fixed
// seed): the systems GMM weighting variants against numpy's own
// two-step GMM, and SHUFFLE against the same data physically permuted.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ExpectAllNear;
using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

// y1 on CONSTANT x, y2 on CONSTANT x z1, x endogenous; instruments
// CONSTANT z1 z2 z3 (8 moments, 5 coefficients). The residuals are
// autocorrelated so lag windows matter; wt is a weight series. The
// columns ending in p are the rows taken in the order of the map
// t -> mod(7t, 80) + 1.
const char kWrite[] =
    "import numpy as np\n"
    "rng = np.random.default_rng(47)\n"
    "N = 80\n"
    "z = rng.normal(size=(N, 3))\n"
    "e = rng.normal(size=(N + 2, 3))\n"
    "v = e[2:] + 0.5 * e[1:-1] + 0.3 * e[:-2]\n"
    "x = z @ [1.0, -0.5, 0.7] + v[:, 0]\n"
    "y1 = 1.0 + 0.8 * x + v[:, 1] + 0.6 * v[:, 0]\n"
    "y2 = -0.5 + 0.3 * x + 1.2 * z[:, 0] + v[:, 2] * (1 + 0.5 * np.abs(z[:, 1]))\n"
    "cols = [y1, y2, x, z[:, 0], z[:, 1], z[:, 2], 0.5 + rng.uniform(size=N)]\n"
    "perm = (7 * np.arange(1, N + 1)) % N\n"
    "cols += [c[perm] for c in cols]\n"
    "np.savetxt('gmm.csv', np.column_stack(cols), delimiter=',', fmt='%.17g',\n"
    "           header='y1,y2,x,z1,z2,z3,wt,y1p,y2p,xp,z1p,z2p,z3p,wtp', comments='')\n";

const char kGmmLoad[] =
    "ALLOCATE 80\n"
    "OPEN DATA gmm.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 80 y1 y2 x z1 z2 z3 wt y1p y2p xp z1p z2p z3p wtp\n"
    "EQUATION e1 y1\n# CONSTANT x\n"
    "EQUATION e2 y2\n# CONSTANT x z1\n"
    "INSTRUMENTS CONSTANT z1 z2 z3\n";

// The estimator: G and g0 from the instrument cross products, iteration 0
// with I (x) (Z'Z)^-1, iteration 1 with the inverse middle matrix of its
// residuals (or a given weight matrix throughout), J with the final
// residuals.
const char kNumpy[] =
    "import numpy as np\n"
    "d = np.genfromtxt('gmm.csv', delimiter=',', names=True)\n"
    "N, q, m, K = 80, 2, 4, 5\n"
    "one = np.ones(N)\n"
    "Z = np.column_stack([one, d['z1'], d['z2'], d['z3']])\n"
    "Xs = [np.column_stack([one, d['x']]), np.column_stack([one, d['x'], d['z1']])]\n"
    "Y = np.column_stack([d['y1'], d['y2']])\n"
    "pos = [[0, 1], [2, 3, 4]]\n"
    "def newey(L): return [1 - k / (L + 1) for k in range(L + 1)]\n"
    "def run(pattern=None, kind='scores', L=0, centre=False, zum=None, W=None):\n"
    "    P = np.ones((m, q)) if pattern is None else np.asarray(pattern)\n"
    "    sel = [(i, r) for i in range(q) for r in range(m) if P[r, i] != 0]\n"
    "    M = len(sel)\n"
    "    G = np.zeros((M, K)); g0 = np.zeros(M)\n"
    "    for k, (i, r) in enumerate(sel):\n"
    "        for a, p in enumerate(pos[i]): G[k, p] += Z[:, r] @ Xs[i][:, a]\n"
    "        g0[k] = Z[:, r] @ Y[:, i]\n"
    "    def solve(W):\n"
    "        V = np.linalg.inv(G.T @ W @ G)\n"
    "        return V @ G.T @ W @ g0, V\n"
    "    def resid(b): return np.column_stack([Y[:, i] - Xs[i] @ b[pos[i]] for i in range(q)])\n"
    "    def mom(U): return np.column_stack([U[:, i] * Z[:, r] for i, r in sel])\n"
    "    w = newey(L)\n"
    "    def middle(U):\n"
    "        if kind == 'lag':\n"
    "            S = np.zeros((q * m, q * m))\n"
    "            for k in range(L + 1):\n"
    "                F = np.kron(U[k:].T @ U[:N - k], Z[k:].T @ Z[:N - k])\n"
    "                S += F if k == 0 else w[k] * (F + F.T)\n"
    "            idx = [i * m + r for i, r in sel]\n"
    "            return S[np.ix_(idx, idx)] / N\n"
    "        g = mom(U)\n"
    "        if zum is not None: g = g - zum\n"
    "        if centre: g = g - g.mean(0)\n"
    "        S = g.T @ g\n"
    "        for k in range(1, L + 1):\n"
    "            F = g[k:].T @ g[:N - k]\n"
    "            S += w[k] * (F + F.T)\n"
    "        return S\n"
    "    if W is None:\n"
    "        ZZi = np.linalg.inv(Z.T @ Z)\n"
    "        W0 = np.array([[ZZi[r, s] if i == j else 0.0 for j, s in sel] for i, r in sel])\n"
    "        b, V = solve(W0)\n"
    "        W = np.linalg.inv(middle(resid(b)))\n"
    "    b, V = solve(W)\n"
    "    g = mom(resid(b)).sum(0)\n"
    "    if zum is not None: g = g - N * zum\n"
    "    print(*map(repr, np.concatenate([b, np.sqrt(np.diag(V)), [g @ W @ g]])))\n";

const char kGmmShow[] =
    "DISPLAY \"b\" *.################ %BETA(1) %BETA(2) %BETA(3) %BETA(4) %BETA(5)\n"
    "DISPLAY \"se\" *.################ %STDERRS(1) %STDERRS(2) %STDERRS(3) %STDERRS(4) %STDERRS(5)\n"
    "DISPLAY \"j\" *.################ %JSTAT\n";

class SurGmmTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "no python3 with numpy";
    testsupport::RunPython("import os\nos.chdir('" + folder_.path() + "')\n" + kWrite);
  }
  std::vector<double> Python(const std::string& call) {
    return testsupport::ParseNumbers(
        testsupport::RunPython("import os\nos.chdir('" + folder_.path() + "')\n" + kNumpy + call + "\n"));
  }
  ProgramResult Run(const std::string& body) {
    ProgramResult r = folder_.Run(std::string(kGmmLoad) + body);
    EXPECT_EQ(r.status, 0) << r.errors << r.output;
    return r;
  }
  ProgramFolder folder_;
};

// Matrices the weighting options read: a moment mean, an instrument
// pattern (equation 2 drops z3, equation 1 drops z2) and a system weight.
const char kMatrices[] =
    "DECLARE VECTOR zv(8)\n"
    "COMPUTE zv = ||0.05,-0.02,0.03,0.01,-0.04,0.02,0.0,0.06||\n"
    "DECLARE RECTANGULAR pat(4,2)\n"
    "COMPUTE pat = ||1,1|1,1|0,1|1,0||\n"
    "DECLARE SYMMETRIC sw(8,8)\n"
    "EWISE sw(i,j) = %IF(i==j, 0.02 + 0.001*i, 0.004/(i+j))\n";

struct WeightCase {
  std::string options;
  std::string numpy;
  std::string title;  // the method text of the header
};

TEST_F(SurGmmTest, WeightingVariantsMatchTwoStepGmm) {
  const std::string sw =
      "np.array([[0.02 + 0.001 * (i + 1) if i == j else 0.004 / (i + j + 2) for j in range(8)] for i in range(8)])";
  const WeightCase cases[] = {
      {"ZUDEP", "run()", "GMM-Continuously Updated Weight Matrix"},
      {"LAGS=2,LWINDOW=NEWEY", "run(kind='lag', L=2)", "GMM-No ZU Dependence"},
      {"ZUDEP,LAGS=2,LWINDOW=NEWEY", "run(L=2)", "GMM-Continuously Updated Weight Matrix"},
      {"CENTER", "run(centre=True)", "GMM-Continuously Updated Weight Matrix"},
      {"ZUMEAN=zv", "run(zum=np.array([0.05, -0.02, 0.03, 0.01, -0.04, 0.02, 0.0, 0.06]))",
       "GMM-Continuously Updated Weight Matrix"},
      {"MASK=pat", "run(pattern=[[1, 1], [1, 1], [0, 1], [1, 0]])", "GMM-Continuously Updated Weight Matrix"},
      {"SW=sw", "run(W=" + sw + ")", "GMM-Input Weight Matrix"},
  };
  for (const WeightCase& c : cases) {
    const std::string& options = c.options;
    const ProgramResult r = Run(std::string(kMatrices) + "SUR(INSTRUMENTS," + options + ") 2\n# e1\n# e2\n" + kGmmShow);
    ExpectAllNear(TaggedNumbers(r.output, {"b", "se", "j"}), Python(c.numpy), 1e-9, 1e-9, options + "\n" + r.output);
    EXPECT_NE(r.output.find("Linear Systems - Estimation by " + c.title), std::string::npos)
        << options << "\n" << r.output;
  }
}

// Three-stage least squares of Klein's model I (tests/instructions/systems/
// data/klein.csv, from gretl's klein.gdt) over 1921-1941, the textbook
// case: the instruments' cross products are ill conditioned (levels and a
// trend), which cost the solution of the normal equations three digits.
// numpy's projection through a QR factor and gretl 2022c ("system
// method=3sls", printed with %.12g) agree to ten digits; so must SUR.
TEST(SurKlein, ThreeStageLeastSquaresAgreesWithNumpyAndGretlToNineDigits) {
  if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "no python3 with numpy";
  ProgramFolder folder;
  folder.Write("klein.csv", testsupport::FixtureWithoutComments("tests/instructions/systems/data/klein.csv"));
  const std::vector<double> want = testsupport::PythonInFolder(folder,
      "d = np.genfromtxt('klein.csv', delimiter=',', names=True)\n"
      "cur = lambda v: v[2:]\n"
      "lag = lambda v: v[1:-1]\n"
      "one = np.ones(21)\n"
      "W = d['WP'] + d['WG']; A = np.arange(1, 24) - 13.0\n"
      "Z = np.column_stack([one, cur(d['G']), cur(d['TX']), cur(d['WG']), cur(A), lag(d['P']), lag(d['K']), lag(d['X'])])\n"
      "Xs = [np.column_stack([one, cur(d['P']), lag(d['P']), cur(W)]),\n"
      "      np.column_stack([one, cur(d['P']), lag(d['P']), lag(d['K'])]),\n"
      "      np.column_stack([one, cur(d['X']), lag(d['X']), cur(A)])]\n"
      "Ys = [cur(d['C']), cur(d['INVEST']), cur(d['WP'])]\n"
      "Q = np.linalg.qr(Z)[0]\n"
      "Xh = [Q.T @ X for X in Xs]; Yh = [Q.T @ y for y in Ys]\n"
      "b2 = [np.linalg.lstsq(Xh[i], Yh[i], rcond=None)[0] for i in range(3)]\n"
      "U = np.column_stack([Ys[i] - Xs[i] @ b2[i] for i in range(3)])\n"
      "Si = np.linalg.inv(U.T @ U / 21)\n"
      "M = np.block([[Si[i, j] * Xh[i].T @ Xh[j] for j in range(3)] for i in range(3)])\n"
      "r = np.concatenate([sum(Si[i, j] * Xh[i].T @ Yh[j] for j in range(3)) for i in range(3)])\n"
      "print(*map(repr, np.linalg.solve(M, r)))\n");
  ASSERT_EQ(want.size(), 12u);
  const std::vector<double> gretl = {16.4407900643,  0.124890474783, 0.163144092784,  0.790080936444,
                                     28.177846868,   -0.0130791824195, 0.755723962124, -0.194848249287,
                                     1.79721772774,  0.400491879798,  0.181291014959,  0.149674115069};
  ExpectAllNear(want, gretl, 1e-10, 0, "numpy against gretl");
  const ProgramResult r = folder.Run(
      "ALLOCATE 23\n"
      "OPEN DATA klein.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1 23 c p wp invest k x wg g tx\n"
      "SET w = wp + wg\n"
      "SET a = t - 13\n"
      "EQUATION ce c\n# CONSTANT p p{1} w\n"
      "EQUATION ie invest\n# CONSTANT p p{1} k{1}\n"
      "EQUATION we wp\n# CONSTANT x x{1} a\n"
      "INSTRUMENTS CONSTANT g tx wg a p{1} k{1} x{1}\n"
      "SUR(INSTRUMENTS,NOPRINT) 3 3 23\n# ce\n# ie\n# we\n"
      "DO i = 1,12\n"
      "  DISPLAY \"b\" *.################ %BETA(i)\n"
      "END DO\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  ExpectAllNear(TaggedNumbers(r.output, "b"), want, 1e-9, 0, "numpy\n" + r.output);
  ExpectAllNear(TaggedNumbers(r.output, "b"), gretl, 1e-9, 0, "gretl");
}

// ISW is the inverse of the weight matrix: ISW = sw^-1 must give the SW fit.
TEST_F(SurGmmTest, InverseSystemWeightEqualsItsInverseAsWeight) {
  const ProgramResult r = Run(std::string(kMatrices) +
                              "DECLARE SYMMETRIC isw\nCOMPUTE isw = INV(sw)\n"
                              "SUR(INSTRUMENTS,NOPRINT,SW=sw) 2\n# e1\n# e2\n" + kGmmShow +
                              "COMPUTE keep = %BETA, se = %STDERRS, jkeep = %JSTAT\n"
                              "SUR(INSTRUMENTS,NOPRINT,ISW=isw) 2\n# e1\n# e2\n"
                              "DISPLAY \"d\" *.################ %MAXVALUE(%ABS(%BETA-keep)) "
                              "%MAXVALUE(%ABS(%STDERRS-se)) %JSTAT-jkeep\n");
  const std::vector<double> d = TaggedNumbers(r.output, "d");
  testsupport::ExpectAllNear(d, {0, 0, 0}, 0, 1e-9, r.output);
}

// SHUFFLE=map reads entry t's data at map(t) and keeps its residuals at
// t: the same as the data moved there, for every way of weighting the
// moments, and for the weighted residual covariance.
TEST_F(SurGmmTest, ShuffleEqualsThePermutedData) {
  const char* const optionSets[] = {
      "INSTRUMENTS", "INSTRUMENTS,ZUDEP", "INSTRUMENTS,ZUDEP,ROBUST", "INSTRUMENTS,LAGS=2,LWINDOW=NEWEY",
      "INSTRUMENTS,ZUDEP,LAGS=3,LWINDOW=BARTLETT,CENTER", "INSTRUMENTS,ITERATIONS=4,ZUDEP,JROBUST=STATISTIC",
      "INSTRUMENTS,MASK=pat", "INSTRUMENTS,ZUDEP,WEIGHT=wt", "WEIGHT=wt", "ROBUST,LAGS=2,WEIGHT=wt",
  };
  for (const char* set : optionSets) {
    const std::string options = set;
    // The second fit reads the permuted series, weights included.
    const ProgramResult r = Run(
        std::string(kMatrices) +
        "DECLARE SERIES[INTEGER] map\nGSET map 1 80 = %MOD(7*t,80)+1\n"
        "SUR(NOPRINT,SHUFFLE=map," + options + ") 2\n# e1\n# e2\n" + kGmmShow +
        "DISPLAY \"l\" *.################ %LOGDET\n"
        "SET wt = wtp\n"
        "EQUATION p1 y1p\n# CONSTANT xp\n"
        "EQUATION p2 y2p\n# CONSTANT xp z1p\n"
        "INSTRUMENTS CONSTANT z1p z2p z3p\n"
        "SUR(NOPRINT," + options + ") 2\n# p1\n# p2\n" +
        "DISPLAY \"pb\" *.################ %BETA(1) %BETA(2) %BETA(3) %BETA(4) %BETA(5)\n"
        "DISPLAY \"pse\" *.################ %STDERRS(1) %STDERRS(2) %STDERRS(3) %STDERRS(4) %STDERRS(5)\n"
        "DISPLAY \"pj\" *.################ %JSTAT\n"
        "DISPLAY \"pl\" *.################ %LOGDET\n");
    const std::vector<double> shuffled = TaggedNumbers(r.output, {"b", "se", "j", "l"});
    const std::vector<double> permuted = TaggedNumbers(r.output, {"pb", "pse", "pj", "pl"});
    ASSERT_GE(permuted.size(), 11u) << set << "\n" << r.output;
    ExpectAllNear(shuffled, permuted, 1e-10, 1e-10, options + "\n" + r.output);
  }
}

}  // namespace
