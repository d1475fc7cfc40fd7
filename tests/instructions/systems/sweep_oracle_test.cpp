// SWEEP of two targets on a constant and two regressors, on data numpy
// writes with a fixed seed: without groups the coefficients are the
// separate least-squares fits and Sigma = S / N; over three unequal groups
// the simple average and the count-weighted average of the group
// estimates, and the heterogeneous log likelihood, all against numpy.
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

// The slopes on x2 in y1 and on x1 in y2 vary with the group g, so the group averages can be told
// apart: the true x2 slopes -1, -2, -3 average -2 simply, but -136/60, about -2.27, with the
// counts 12, 20, 28. The order of the random draws is part of the data, and moving one changes
// every later series. fit takes a boolean mask of rows and returns the coefficients, the residual
// cross products not yet divided by the count, the inverse of X'X and the count.
const char kData[] =
    "rs = np.random.RandomState(41)\n"
    "n = 60\n"
    "x1 = rs.normal(0.0, 1.0, n)\n"
    "x2 = rs.uniform(-1.0, 2.0, n)\n"
    "g = np.repeat([1.0, 2.0, 3.0], [12, 20, 28])\n"
    "y1 = 1.0 + 0.5 * x1 - g * x2 + rs.normal(0.0, 1.0, n)\n"
    "y2 = -2.0 + g * x1 + 0.3 * x2 + rs.normal(0.0, 0.5, n)\n"
    "with open('d.csv', 'w') as f:\n"
    "    f.write('x1,x2,y1,y2,g\\n')\n"
    "    for r in zip(x1, x2, y1, y2, g): f.write(','.join(map(repr, r)) + '\\n')\n"
    "X = np.column_stack([np.ones(n), x1, x2])\n"
    "Y = np.column_stack([y1, y2])\n"
    "def fit(rows):\n"
    "    B = np.linalg.lstsq(X[rows], Y[rows], rcond=None)[0]\n"
    "    E = Y[rows] - X[rows] @ B\n"
    "    return B, E.T @ E, np.linalg.inv(X[rows].T @ X[rows]), rows.sum()\n"
    "def out(*v): print(*map(repr, np.concatenate([np.atleast_1d(np.asarray(x, float)).ravel() for x in v])))\n";

// The names follow the column order of the header that kData writes to d.csv, and the 60 entries
// match its n.
const char kSweepLoad[] =
    "ALLOCATE 60\n"
    "OPEN DATA d.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 60 X1 X2 Y1 Y2 G\n";

// Coefficients (3 x 2 by columns), Sigma and the variances of the first
// and last coefficients, the log likelihood and the counts.
const char kSweepShow[] =
    "DISPLAY \"b\" *.################ c(1,1) c(2,1) c(3,1) c(1,2) c(2,2) c(3,2)\n"
    "DISPLAY \"s\" *.################ %SIGMA(1,1) %SIGMA(2,1) %SIGMA(2,2) %XX(1,1) %XX(6,6) %XX(4,1)\n"
    "DISPLAY \"l\" *.################ %LOGL\n"
    "DISPLAY \"n\" %NOBS %NREG %NVAR %NREGSYSTEM\n";

// Both sides rest on d.csv, which kData writes anew on each call of Python. The seed is fixed, so
// the rewritten file holds the same numbers and the arrays in a later script match what the
// program has read.
class SweepOracleTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "no python3 with numpy";
  }
  // numpy is imported here because kData uses np without importing it, and the directory is
  // changed first so that d.csv lands in the program's folder.
  std::vector<double> Python(const std::string& script) {
    return testsupport::ParseNumbers(
        testsupport::RunPython("import os, numpy as np\nos.chdir('" + folder_.path() + "')\n" + kData + script));
  }
  ProgramResult Run(const std::string& body) {
    // The empty script is run for its side effect: kData creates d.csv, which the program is about
    // to open.
    Python("");
    ProgramResult r = folder_.Run(std::string(kSweepLoad) + body);
    EXPECT_EQ(r.status, 0) << r.errors << r.output;
    return r;
  }
  // Joins the 6 coefficients, 6 covariance elements and the log likelihood in the order of the
  // scripts' out calls, 13 numbers that are compared by position.
  static std::vector<double> All(const ProgramResult& r) {
    std::vector<double> v;
    for (const char* tag : {"b", "s", "l"})
      for (double x : TaggedNumbers(r.output, tag)) v.push_back(x);
    return v;
  }
  ProgramFolder folder_;
};

TEST_F(SweepOracleTest, WithoutGroupsEqualsSeparateLeastSquares) {
  const ProgramResult r = Run("SWEEP(COEFFS=c)\n# y1 y2\n# CONSTANT x1 x2\n" + std::string(kSweepShow));
  // Indices count from 0 here and from 1 in the program, so V[5, 5] is %XX(6,6) and V[3, 0] is
  // %XX(4,1), the covariance between the constants of the two targets. The constant
  // 1.4189385332046727 is half of 1 + log(2 pi), applied once for each of the 60 * 2 observations.
  const std::vector<double> want = Python(
      "B, S, XXi, N = fit(np.ones(n, bool))\n"
      "Sig = S / N\n"
      "V = np.kron(Sig, XXi)\n"
      "out(B[:, 0], B[:, 1], Sig[0, 0], Sig[1, 0], Sig[1, 1], V[0, 0], V[5, 5], V[3, 0],\n"
      "    -0.5 * N * np.linalg.slogdet(Sig)[1] - 1.4189385332046727 * N * 2)\n");
  ExpectAllNear(All(r), want, 1e-9, 1e-12, r.output);
  EXPECT_EQ(TaggedNumbers(r.output, "n"), (std::vector<double>{60, 3, 2, 6})) << r.output;
}

TEST_F(SweepOracleTest, GroupAveragesSimpleAndByCounts) {
  struct Case {
    const char* options;
    const char* weight;  // python weight of a group from its count N
  };
  // PRECISION is expected to give the same numbers as COUNTS, hence the same weight N.
  const Case cases[] = {{"AVERAGE=SIMPLE", "1.0"}, {"AVERAGE=COUNTS", "N"}, {"AVERAGE=PRECISION", "N"}};
  for (const Case& c : cases) {
    const ProgramResult r = Run("SWEEP(GROUP=g,COEFFS=c," + std::string(c.options) + ")\n# y1 y2\n# CONSTANT x1 x2\n" +
                                kSweepShow + "DISPLAY \"g\" %NGROUP\n");
    // Each group enters with weight w and the sums are divided by the total weight D. As a = w /
    // N, Sigma is the plain mean of the groups' S / N when w is 1, and the pooled sum of S over 60
    // when w is N. The variance of a weighted average takes squared weights, hence w * w and D **
    // 2.
    const std::vector<double> want = Python(
        "acc = [0, 0, 0, 0]\n"
        "for v in (1.0, 2.0, 3.0):\n"
        "    B, S, XXi, N = fit(g == v)\n"
        "    w = " + std::string(c.weight) + "\n"
        "    a = w / N\n"
        "    acc = [acc[0] + w * B, acc[1] + a * S, acc[2] + w * w * XXi, acc[3] + w]\n"
        "B, Sig, Bx, D = acc[0] / acc[3], acc[1] / acc[3], acc[2], acc[3]\n"
        "V = np.kron(Sig, Bx) / D ** 2\n"
        "out(B[:, 0], B[:, 1], Sig[0, 0], Sig[1, 0], Sig[1, 1], V[0, 0], V[5, 5], V[3, 0],\n"
        "    -0.5 * n * np.linalg.slogdet(Sig)[1] - 1.4189385332046727 * n * 2)\n");
    ExpectAllNear(All(r), want, 1e-9, 1e-12, std::string(c.options) + "\n" + r.output);
    EXPECT_EQ(TaggedNumbers(r.output, "g"), (std::vector<double>{3})) << r.output;
    // The 18 system coefficients are 3 regressors times 2 targets times 3 groups.
    EXPECT_EQ(TaggedNumbers(r.output, "n"), (std::vector<double>{60, 3, 2, 18})) << r.output;
  }
}

TEST_F(SweepOracleTest, HeterogeneousVariancesGiveTheSumOfGroupLikelihoods) {
  const ProgramResult r = Run("SWEEP(GROUP=g,COEFFS=c,VARIANCE=HET)\n# y1 y2\n# CONSTANT x1 x2\n" + std::string(kSweepShow));
  // N * kron(S, XXi) equals N squared times the group's own covariance kron(S / N, XXi), so each
  // group keeps its own Sigma in V under count weights. The reported Sigma is still the pooled
  // one, the sum of S over 60.
  const std::vector<double> want = Python(
      "acc = [0, 0, 0, 0]\n"
      "V = 0\n"
      "ll = 0\n"
      "for v in (1.0, 2.0, 3.0):\n"
      "    B, S, XXi, N = fit(g == v)\n"
      "    acc = [acc[0] + N * B, acc[1] + S, 0, acc[3] + N]\n"
      "    V = V + N * np.kron(S, XXi)\n"
      "    ll += -0.5 * N * np.linalg.slogdet(S / N)[1] - N * 2 * (1 + np.log(2 * np.pi)) / 2\n"
      "B, Sig, D = acc[0] / acc[3], acc[1] / acc[3], acc[3]\n"
      "V = V / D ** 2\n"
      "out(B[:, 0], B[:, 1], Sig[0, 0], Sig[1, 0], Sig[1, 1], V[0, 0], V[5, 5], V[3, 0], ll)\n");
  ExpectAllNear(All(r), want, 1e-9, 1e-12, r.output);
}

TEST_F(SweepOracleTest, ResidualsAndFittedValuesGoToTheSeries) {
  // The first index picks the target and the second the entry, so rs(2)(60) is compared with row
  // 59, column 1 of the numpy arrays. Without PRJ the series receive residuals, with PRJ=FIT the
  // fitted values.
  const ProgramResult r = Run(
      "DECLARE VECTOR[SERIES] rs fs\n"
      "SWEEP(SERIES=rs)\n# y1 y2\n# CONSTANT x1 x2\n"
      "SWEEP(SERIES=fs,PRJ=FIT)\n# y1 y2\n# CONSTANT x1 x2\n"
      "DISPLAY \"r\" *.################ rs(1)(1) rs(2)(60) fs(1)(1) fs(2)(60)\n");
  const std::vector<double> want = Python(
      "B, S, XXi, N = fit(np.ones(n, bool))\n"
      "F = X @ B\n"
      "out(Y[0, 0] - F[0, 0], Y[59, 1] - F[59, 1], F[0, 0], F[59, 1])\n");
  ExpectAllNear(TaggedNumbers(r.output, "r"), want, 1e-9, 1e-12, r.output);
}

}  // namespace
