// RREG on samples large enough that the simplex's line search selects its
// stopping breakpoint rather than sorting them all: coefficients and
// function values against scipy's linprog (HiGHS) on the linear-programming
// form, for continuous data (one optimum) and for small integers, whose
// ties of ratios and sums leave several optimal vertices of one value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ExpectAllNear;
using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

// 6000 entries of three regressors; `integers` draws small whole numbers.
std::string DataScript(bool integers) {
  return std::string("rs = np.random.RandomState(150)\n"
                     "n = 6000\n") +
         (integers ? "Z = rs.randint(-3, 4, size=(n, 3)).astype(float)\n"
                     "y = 1.0 + Z @ np.array([1.0, -1.0, 2.0]) + rs.randint(-5, 6, size=n)\n"
                   : "Z = rs.normal(size=(n, 3))\n"
                     "y = 1.0 + Z @ np.array([0.5, -1.0, 2.0]) + rs.standard_t(3, n)\n") +
         "with open('d.csv', 'w') as f:\n"
         "    f.write('x1,x2,x3,y\\n')\n"
         "    for r in zip(Z[:, 0], Z[:, 1], Z[:, 2], y): f.write(','.join(map(repr, r)) + '\\n')\n"
         "X = np.column_stack([np.ones(n), Z])\n"
         "def lp(tau):\n"
         "    from scipy.optimize import linprog\n"
         "    from scipy.sparse import csr_matrix, hstack, identity\n"
         "    m, k = X.shape\n"
         "    c = np.concatenate([np.zeros(k), tau * np.ones(m), (1 - tau) * np.ones(m)])\n"
         "    A = hstack([csr_matrix(X), identity(m), -identity(m)])\n"
         "    r = linprog(c, A_eq=A, b_eq=y, bounds=[(None, None)] * k + [(0, None)] * (2 * m), method='highs')\n"
         "    return r.x[:k], r.fun\n";
}

const char kProgram[] =
    "OPEN DATA d.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 6000 X1 X2 X3 Y\n"
    "RREG(NOPRINT) y\n"
    "# CONSTANT x1 x2 x3\n"
    "DISPLAY \"lad\" *.################ %BETA(1) %BETA(2) %BETA(3) %BETA(4) %FUNCVAL\n"
    "RREG(NOPRINT,METHOD=QUANTILE,QUANTILE=0.3) y\n"
    "# CONSTANT x1 x2 x3\n"
    "DISPLAY \"q30\" *.################ %BETA(1) %BETA(2) %BETA(3) %BETA(4) %FUNCVAL\n";

class RregLargeSampleOracleTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::PythonHas({"numpy", "scipy"})) GTEST_SKIP() << "no python3 with numpy and scipy";
  }
  // The program's "lad" and "q30" numbers, and the oracle's for them.
  void Solve(bool integers, std::vector<double>& got, std::vector<double>& want) {
    const std::string data = DataScript(integers);
    testsupport::RunPython("import os, numpy as np\nos.chdir('" + folder_.path() + "')\n" + data);
    const ProgramResult r = folder_.Run(kProgram);
    ASSERT_EQ(r.status, 0) << r.errors << r.output;
    got = TaggedNumbers(r.output, {"lad", "q30"});
    want = testsupport::ParseNumbers(testsupport::RunPython(
        "import os, numpy as np\nos.chdir('" + folder_.path() + "')\n" + data +
        "b, fun = lp(0.5)\nprint(*b, 2 * fun)\nb, fun = lp(0.3)\nprint(*b, fun)\n"));
    ASSERT_EQ(got.size(), 10u) << r.output;
    ASSERT_EQ(want.size(), 10u);
  }
  ProgramFolder folder_;
};

TEST_F(RregLargeSampleOracleTest, ContinuousDataGiveHighsCoefficientsAndValues) {
  std::vector<double> got, want;
  Solve(false, got, want);
  ExpectAllNear(got, want, 1e-8, 1e-10, "lad and quantile 0.3");
}

TEST_F(RregLargeSampleOracleTest, TiedIntegerDataReachTheOptimalValue) {
  std::vector<double> got, want;
  Solve(true, got, want);
  // Several vertices may be optimal: only the values must agree.
  ExpectAllNear({got[4], got[9]}, {want[4], want[9]}, 1e-10, 1e-10, "function values");
}

}  // namespace
