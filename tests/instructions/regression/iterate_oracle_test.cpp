// ITERATE run as programs: an equation without moving-average terms
// against numpy's least squares, a moving-average equation against the
// conditional least-squares fit (zero presample residuals) that
// scipy.optimize.least_squares finds, and the errors of its set-up.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

// 150 entries: y = 1 + e(t) + 0.5 e(t-1), x a regressor.
const char kIterateData[] =
    "from scipy.optimize import least_squares\n"
    "rs = np.random.RandomState(7154)\n"
    "n = 150\n"
    "e = rs.normal(size=n + 1)\n"
    "y = 1 + e[1:] + 0.5 * e[:-1]\n"
    "x = rs.normal(size=n)\n"
    "with open('d.csv', 'w') as f:\n"
    "    f.write('y,x\\n')\n"
    "    for r in zip(y, x): f.write(','.join(map(repr, r)) + '\\n')\n"
    // u(t) = y(t) - c - b x(t) - theta u(t-1), u before the start 0.
    "def cls(p, withx):\n"
    "    u = np.zeros(n); prev = 0.0\n"
    "    for t in range(n):\n"
    "        u[t] = y[t] - p[0] - (p[1] * x[t] if withx else 0.0) - p[-1] * prev\n"
    "        prev = u[t]\n"
    "    return u\n";

// Only Y and X are read. Their order is that of the columns in d.csv, and 150 is the n of the data
// script; the three have to change together.
const char kIterateLoad[] =
    "ALLOCATE 150\n"
    "OPEN DATA d.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 150 Y X\n";

// The reference residuals come from cls, which starts from prev = 0. The simulated y has a nonzero
// shock before its first entry, so neither side is expected to return exactly 1 and 0.5; they only
// have to minimise the same sum of squares.
class IterateOracleTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::PythonHas({"numpy", "scipy"})) GTEST_SKIP() << "no python3 with numpy and scipy";
  }
  // The data code runs before the given script, so cls, x, y and n are defined there and d.csv
  // already exists when the script's first line executes.
  std::vector<double> Python(const std::string& script) {
    return testsupport::ParseNumbers(testsupport::RunPython("import os, numpy as np\nos.chdir('" + folder_.path() +
                                                            "')\n" + kIterateData + script));
  }
  ProgramResult Run(const std::string& body, int status = 0) {
    Python("");  // writes d.csv
    ProgramResult r = folder_.Run(std::string(kIterateLoad) + body);
    EXPECT_EQ(r.status, status) << r.errors << r.output;
    return r;
  }
  ProgramFolder folder_;
};

// The lag y{1} has no value at entry 1, so 149 entries remain. In numpy row i pairs y[1:] with
// x[1:] and the previous y, y[:-1], in the order of the regressor card.
TEST_F(IterateOracleTest, WithoutMovingAverageTermsItIsOneLeastSquaresSolve) {
  const ProgramResult r = Run(
      "EQUATION e y\n"
      "# CONSTANT x y{1}\n"
      "ITERATE e\n"
      "DISPLAY \"ls\" *.############ %BETA(1) %BETA(2) %BETA(3) %RSS %NOBS\n");
  const std::vector<double> want = Python(
      "X = np.column_stack([np.ones(n - 1), x[1:], y[:-1]])\n"
      "b = np.linalg.lstsq(X, y[1:], rcond=None)[0]\n"
      "print(*b, ((y[1:] - X @ b) ** 2).sum(), n - 1)\n");
  const std::vector<double> got = TaggedNumbers(r.output, "ls");
  ASSERT_EQ(got.size(), want.size()) << r.output;
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-10 * (1 + std::fabs(want[i]))) << i;
  // The heading and the missing convergence line together show that the linear route was taken;
  // matching coefficients alone would not tell it from an iterative fit that ended at the same
  // point.
  EXPECT_NE(r.output.find("ITERATE Equation - Estimation by Linear Least Squares"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("Convergence"), std::string::npos) << r.output;
}

// COEFFS gives the starting values, and least_squares starts from the same ones. The
// moving-average coefficient comes last in both: cls reads it as p[-1], and in the second equation
// %BETA(2) is the coefficient of x, as p[1] is.
TEST_F(IterateOracleTest, MovingAverageEquationsGiveTheConditionalLeastSquaresFit) {
  const ProgramResult r = Run(
      "EQUATION(CONSTANT,MA=1,COEFFS=||0.0,0.0||) m y\n"
      "ITERATE m\n"
      "DISPLAY \"plain\" *.############ %BETA(1) %BETA(2) %RSS\n"
      "DISPLAY \"conv\" %ITERS %CONVERGED\n"
      "EQUATION(CONSTANT,MA=1,REGRESSORS,COEFFS=||0.5,0.0,0.1||) mx y\n"
      "# x\n"
      "ITERATE(NOPRINT) mx\n"
      "DISPLAY \"withx\" *.############ %BETA(1) %BETA(2) %BETA(3)\n");
  const std::vector<double> want = Python(
      "o = least_squares(lambda p: cls(p, False), [0.0, 0.0], xtol=1e-15, ftol=1e-15, gtol=1e-15)\n"
      "print(*o.x, (o.fun ** 2).sum())\n"
      "o = least_squares(lambda p: cls(p, True), [0.5, 0.0, 0.1], xtol=1e-15, ftol=1e-15, gtol=1e-15)\n"
      "print(*o.x)\n");
  std::vector<double> got = TaggedNumbers(r.output, "plain");
  const std::vector<double> withX = TaggedNumbers(r.output, "withx");
  got.insert(got.end(), withX.begin(), withX.end());
  ASSERT_EQ(got.size(), want.size()) << r.output;
  // Two iterative searches stop at slightly different points, so the tolerance is 1e-5 here
  // against 1e-10 for the linear solve. It grows with the size of the wanted value.
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5 * (1 + std::fabs(want[i]))) << i;
  // These are from the first equation only, since its DISPLAY runs before the second ITERATE
  // replaces the results.
  const std::vector<double> conv = TaggedNumbers(r.output, "conv");
  ASSERT_EQ(conv.size(), 2u) << r.output;
  EXPECT_GT(conv[0], 0.0);
  EXPECT_EQ(conv[1], 1.0);
  EXPECT_NE(r.output.find("ITERATE Equation - Estimation by Nonlinear Least Squares"), std::string::npos);
  EXPECT_NE(r.output.find("Convergence in"), std::string::npos) << r.output;
}

// The body is appended to the load statements, so it can use Y and X at once; name appears only in
// failure output.
struct IterateErrorCase {
  const char* name;
  const char* body;
  const char* message;
};

// With a moving-average term each residual needs the one before it, so leaving out entry 20 breaks
// the recursion and is refused. The other cases fail on a start value that is NA and on an
// equation that was declared but never given any terms.
TEST_F(IterateOracleTest, SetUpErrors) {
  const IterateErrorCase cases[] = {
      {"gap with MA terms", "SMPL(SERIES=t<>20)\nEQUATION(CONSTANT,MA=1,COEFFS=||0.0,0.0||) m y\nITERATE m\n",
       "## 1420"},
      {"NA start coefficient", "EQUATION(CONSTANT,MA=1,COEFFS=||0.0,%NA||) m y\nITERATE m\n", "## 804"},
      {"undefined equation", "DECLARE EQUATION u\nITERATE u\n", "## 803"},
  };
  for (const IterateErrorCase& c : cases) {
    // Each case gets a folder of its own, so nothing one program leaves behind can affect the
    // next. The fixture's Run is not used because it works in folder_.
    ProgramFolder folder;
    // The data code writes d.csv into folder_ first, and the appended lines then copy it to the
    // case's folder. The copy has to precede folder.Run, which opens the file.
    Python("import shutil\nshutil.copy('d.csv', '" + folder.path() + "/d.csv')\n");
    const ProgramResult r = folder.Run(std::string(kIterateLoad) + c.body);
    EXPECT_EQ(r.status, 1) << c.name << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.name << r.output;
  }
}

// This is the counterpart of the gap refused in SetUpErrors: without a recursion a missing row is
// just dropped. Entry 20 is index 19 in numpy, and 149 observations remain.
TEST_F(IterateOracleTest, AnExcludedEntryIsAllowedWithoutMovingAverageTerms) {
  const ProgramResult r = Run(
      "SMPL(SERIES=t<>20)\n"
      "EQUATION e y\n"
      "# CONSTANT x\n"
      "ITERATE(NOPRINT) e\n"
      "DISPLAY \"gap\" *.############ %BETA(1) %BETA(2) %NOBS\n");
  const std::vector<double> want = Python(
      "k = np.arange(n) != 19\n"
      "X = np.column_stack([np.ones(n), x])[k]\n"
      "print(*np.linalg.lstsq(X, y[k], rcond=None)[0], n - 1)\n");
  const std::vector<double> got = TaggedNumbers(r.output, "gap");
  ASSERT_EQ(got.size(), want.size()) << r.output;
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-10) << i;
}

}  // namespace
