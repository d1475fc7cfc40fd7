// THEIL run as programs in batch mode: its accumulated sums, statistics and
// printed Theil U checked against forecast errors computed by numpy in the
// test, and its passes of several origins against one origin at a time.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ExpectAllNear;
using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::PythonInFolder;
using testsupport::TaggedNumbers;

// A VAR(1) with a constant over 100 entries from a fixed seed.
const char* kTheilVarData =
    "rng = np.random.default_rng(5)\n"
    "A = np.array([[0.5, 0.2], [0.1, 0.6]]); c = np.array([1.0, -0.5])\n"
    "y = np.zeros((100, 2)); y[0] = [2.0, -1.0]\n"
    "for t in range(1, 100): y[t] = c + A @ y[t-1] + rng.normal(0, 1, 2)\n"
    "np.savetxt('var.csv', y, header='y1,y2', comments='', delimiter=',', fmt='%.17g')\n";

// Origins 91..100, each after least squares over entries 2..origin-1,
// four dynamic steps, errors where the data (through 100) reach: the five
// sums by equation and step, then mean error, mean absolute error, RMS
// error, Theil U and the count.
const char* kTheilVarOracle =
    "y = np.loadtxt('var.csv', skiprows=1, delimiter=',')\n"
    "S = np.zeros((2, 4, 5))\n"
    "for o in range(91, 101):\n"
    "    X = np.column_stack([np.ones(o - 2), y[0:o-2]])\n"
    "    B = np.linalg.lstsq(X, y[1:o-1], rcond=None)[0]\n"
    "    f, y0 = y[o-2], y[o-2]\n"
    "    for s in range(1, 5):\n"
    "        f = np.concatenate([[1.0], f]) @ B\n"
    "        t = o + s - 1\n"
    "        if t > 100: break\n"
    "        a = y[t-1]; e = a - f\n"
    "        S[:, s-1] += np.column_stack([e, abs(e), e*e, (a - y0)**2, np.ones(2)])\n"
    "out = list(S.flatten())\n"
    "for i in range(2):\n"
    "    for s in range(4):\n"
    "        v = S[i, s]; n = v[4]\n"
    "        out += [v[0]/n, v[1]/n, np.sqrt(v[2]/n), np.sqrt(v[2]/v[3]), n]\n"
    "print(' '.join(repr(v) for v in out))\n";

const char* kTheilVarLoad =
    "ALLOCATE 110\n"
    "OPEN DATA var.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 100 y1 y2\n"
    "SYSTEM 1 2\n"
    "VARIABLES y1 y2\n"
    "LAGS 1\n"
    "DET CONSTANT\n"
    "END(SYSTEM)\n";

const char* kShowTable =
    "DO i = 1,2\n"
    "  DO s = 1,4\n"
    "    DISPLAY \"TAG\" *.################ %THEIL(i)(1,s) %THEIL(i)(2,s) %THEIL(i)(3,s) %THEIL(i)(4,s) "
    "%THEIL(i)(5,s)\n"
    "  END DO\n"
    "END DO\n";

std::string ShowTable(const std::string& tag) {
  return std::regex_replace(kShowTable, std::regex("TAG"), tag);
}

// The "Theil U" column of the printed dump, in the order printed.
std::vector<double> PrintedTheilU(const std::string& output) {
  std::vector<double> out;
  std::istringstream lines(output);
  std::string line;
  const std::regex row(R"(^\s+[1-4]\s+\S+\s+\S+\s+\S+\s+(\S+)\s+\d+\s*$)");
  std::smatch m;
  while (std::getline(lines, line))
    if (std::regex_match(line, m, row)) out.push_back(std::stod(m[1].str()));
  return out;
}

TEST(TheilOracle, SumsAndStatisticsOfReestimatedVarMatchNumpy) {
  ProgramFolder folder;
  PythonInFolder(folder, kTheilVarData);
  const std::vector<double> want = PythonInFolder(folder, kTheilVarOracle);
  ASSERT_EQ(want.size(), 80u);
  const ProgramResult r = folder.Run(std::string(kTheilVarLoad) +
      "THEIL(SET,STEPS=4,TO=100)\n"
      "# 1 2\n"
      "DO t0 = 91,100\n"
      "  ESTIMATE(NOPRINT) 2 t0-1\n"
      "  THEIL t0\n"
      "END DO\n" + ShowTable("sums") +
      "THEIL(DUMP)\n"
      "THEIL(DUMP,REPLACE,NOPRINT)\n" + ShowTable("stats"));
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> sums(want.begin(), want.begin() + 40), stats(want.begin() + 40, want.end());
  ExpectAllNear(TaggedNumbers(r.output, "sums"), sums, 1e-10, 1e-10, "sums");
  ExpectAllNear(TaggedNumbers(r.output, "stats"), stats, 1e-10, 1e-10, "statistics");
  // The counts of steps 1..4: origins 98..100 lack their later actual values.
  for (int i = 0; i < 2; ++i)
    for (int s = 0; s < 4; ++s) EXPECT_EQ(sums[static_cast<std::size_t>(i * 20 + s * 5 + 4)], 10 - s);
  std::vector<double> u;
  for (std::size_t k = 3; k < stats.size(); k += 5) u.push_back(stats[k]);
  ExpectAllNear(PrintedTheilU(r.output), u, 6e-5, 6e-5, "printed Theil U");
}

// Supplied forecasts: the value before each entry, so the error at t is
// y(t) - y(t-1) whatever the origin.
const char* kSuppliedOracle =
    "y = np.loadtxt('var.csv', skiprows=1, delimiter=',')\n"
    "S = np.zeros((2, 3, 5))\n"
    "for o in range(95, 101):\n"
    "    for s in range(1, 4):\n"
    "        t = o + s - 1\n"
    "        if t > 100: break\n"
    "        a = y[t-1]; e = a - y[t-2]\n"
    "        S[:, s-1] += np.column_stack([e, abs(e), e*e, (a - y[o-2])**2, np.ones(2)])\n"
    "print(' '.join(repr(v) for v in S.flatten()))\n";

TEST(TheilOracle, SuppliedForecastsMatchNumpy) {
  ProgramFolder folder;
  PythonInFolder(folder, kTheilVarData);
  const std::vector<double> want = PythonInFolder(folder, kSuppliedOracle);
  ASSERT_EQ(want.size(), 30u);
  const ProgramResult r = folder.Run(std::string(kTheilVarLoad) +
      "ESTIMATE(NOPRINT) 2 90\n"
      "THEIL(SET,STEPS=3,EST=6)\n"
      "# 1 TO 2\n"
      "DECLARE VECTOR[SERIES] lagged\n"
      "DIM lagged(2)\n"
      "SET lagged(1) = y1{1}\n"
      "SET lagged(2) = y2{1}\n"
      "THEIL(FOR=lagged) 95\n"
      "DO i = 1,2\n"
      "  DO s = 1,3\n"
      "    DISPLAY \"sums\" *.################ %THEIL(i)(1,s) %THEIL(i)(2,s) %THEIL(i)(3,s) %THEIL(i)(4,s) "
      "%THEIL(i)(5,s)\n"
      "  END DO\n"
      "END DO\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  ExpectAllNear(TaggedNumbers(r.output, "sums"), want, 1e-12, 1e-12, "sums");
}

// Supplied forecasts need only the equations' dependent variables: a
// system that was never estimated, listed or as a model, gives the same
// sums, and PRINT shows the supplied forecasts.
TEST(TheilOracle, SuppliedForecastsNeedNoCoefficients) {
  ProgramFolder folder;
  PythonInFolder(folder, kTheilVarData);
  const std::vector<double> want = PythonInFolder(folder, kSuppliedOracle);
  ASSERT_EQ(want.size(), 30u);
  struct Case {
    const char* system;
    const char* setUp;
  };
  for (const Case& c : {Case{"SYSTEM 1 2\n", "THEIL(SET,STEPS=3,EST=6)\n# 1 TO 2\n"},
                        Case{"SYSTEM(MODEL=var) 1 2\n", "THEIL(SET,STEPS=3,EST=6,MODEL=var)\n"}}) {
    SCOPED_TRACE(c.setUp);
    const std::string load = std::regex_replace(kTheilVarLoad, std::regex("SYSTEM 1 2\n"), c.system);
    const ProgramResult r = folder.Run(load + c.setUp +
        "DECLARE VECTOR[SERIES] lagged\n"
        "DIM lagged(2)\n"
        "SET lagged(1) = y1{1}\n"
        "SET lagged(2) = y2{1}\n"
        "THEIL(FOR=lagged) 95\n"
        "THEIL(FOR=lagged,PRINT,FROM=101)\n"
        "DO i = 1,2\n"
        "  DO s = 1,3\n"
        "    DISPLAY \"sums\" *.################ %THEIL(i)(1,s) %THEIL(i)(2,s) %THEIL(i)(3,s) %THEIL(i)(4,s) "
        "%THEIL(i)(5,s)\n"
        "  END DO\n"
        "END DO\n");
    ASSERT_EQ(r.status, 0) << r.output << r.errors;
    ExpectAllNear(TaggedNumbers(r.output, "sums"), want, 1e-12, 1e-12, "sums");
    // The pass from 101 has no actual values: it adds nothing, and its
    // printed forecasts are the values of entry 100.
    const std::regex printed(R"(\n\s*101\s+(\S+)\s+(\S+)\s*\n)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.output, m, printed)) << r.output;
    const std::vector<double> last = PythonInFolder(folder, "print(*np.loadtxt('var.csv', skiprows=1, delimiter=',')[99])\n");
    ExpectAllNear({std::stod(m[1].str()), std::stod(m[2].str())}, last, 1e-5, 1e-5, "printed forecasts");
  }
}

TEST(TheilOracle, OnePassOfManyOriginsEqualsOnePassPerOrigin) {
  ProgramFolder folder;
  PythonInFolder(folder, kTheilVarData);
  // The same coefficients throughout: a model of the estimated equations
  // with ten origins in one pass, then its equations on a card, one origin
  // a pass.
  const ProgramResult r = folder.Run(
      "ALLOCATE 110\n"
      "OPEN DATA var.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1 100 y1 y2\n"
      "DECLARE MODEL m\n"
      "SYSTEM(MODEL=m)\n"
      "VARIABLES y1 y2\n"
      "LAGS 1\n"
      "DET CONSTANT\n"
      "END(SYSTEM)\n"
      "ESTIMATE(NOPRINT) 2 90\n"
      "THEIL(SET,MODEL=m,STEPS=4,EST=10)\n"
      "THEIL 91\n" + ShowTable("many") +
      "THEIL(SET,STEPS=4)\n"
      "# %MODELEQN(m,1) %MODELEQN(m,2)\n"
      "DO t0 = 91,100\n"
      "  THEIL t0\n"
      "END DO\n" + ShowTable("one"));
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> many = TaggedNumbers(r.output, "many");
  ASSERT_EQ(many.size(), 40u) << r.output;
  ExpectAllNear(TaggedNumbers(r.output, "one"), many, 1e-13, 1e-13, "one origin a pass");
  EXPECT_EQ(many[4], 10);
  EXPECT_EQ(many[19], 7);
}

// y = 1 + 0.5 y{1} + 0.4 u{1} with u the residuals (given through 150):
// five origins in one pass, where each later origin's moving-average term
// reads the step-1 error of the origin before it.
const char* kMaData =
    "rng = np.random.default_rng(9)\n"
    "e = rng.normal(size=200); y = np.zeros(200)\n"
    "for t in range(1, 200): y[t] = 1 + 0.5*y[t-1] + e[t] + 0.4*e[t-1]\n"
    "np.savetxt('ma.csv', y, header='y', comments='', fmt='%.17g')\n";

const char* kMaOracle =
    "y = np.loadtxt('ma.csv', skiprows=1); Y = lambda t: y[t-1]\n"
    "u = {150: 5.0}; S = np.zeros((2, 5))\n"
    "for o in range(151, 156):\n"
    "    f = 1 + 0.5*Y(o-1) + 0.4*u[o-1]; u[o] = Y(o) - f\n"
    "    for s, e in ((0, Y(o) - f), (1, Y(o+1) - (1 + 0.5*f))):\n"
    "        S[s] += [e, abs(e), e*e, (Y(o+s) - Y(o-1))**2, 1]\n"
    "print(' '.join(repr(v) for v in S.flatten()))\n";

TEST(TheilOracle, MovingAverageTermsOfLaterOriginsReadTheOneStepErrors) {
  ProgramFolder folder;
  PythonInFolder(folder, kMaData);
  const std::vector<double> want = PythonInFolder(folder, kMaOracle);
  ASSERT_EQ(want.size(), 10u);
  const ProgramResult r = folder.Run(
      "ALLOCATE 210\n"
      "OPEN DATA ma.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1 200 y\n"
      "SET u 1 150 = 0.1*(t-100)\n"
      "EQUATION(COEFFS=||1.0,0.5,0.4||) eq y\n"
      "# CONSTANT y{1} %MVGAVGE{1}\n"
      "COMPUTE %EQNSETRESIDS(eq,u)\n"
      "THEIL(SET,STEPS=2,EST=5)\n"
      "# eq\n"
      "THEIL 151\n"
      "DO s = 1,2\n"
      "  DISPLAY \"sums\" *.################ %THEIL(1)(1,s) %THEIL(1)(2,s) %THEIL(1)(3,s) %THEIL(1)(4,s) "
      "%THEIL(1)(5,s)\n"
      "END DO\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  ExpectAllNear(TaggedNumbers(r.output, "sums"), want, 1e-12, 1e-12, "sums");
}

}  // namespace
