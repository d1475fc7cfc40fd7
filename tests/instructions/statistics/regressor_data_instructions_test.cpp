// TABLE and INITIAL run as programs on CSV data that numpy writes, their
// results checked against numpy and statsmodels computing the same
// statistics of the same values.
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

// The program and the Python scripts share one folder, so a CSV file that numpy writes there can
// be opened by its bare name. Each test gets a new fixture and with it its own folder.
class RegressorDataTest : public testing::Test {
 protected:
  // A skip raised in SetUp also keeps the test body from running.
  void SetUp() override {
    if (!testsupport::PythonHas({"numpy", "statsmodels"})) GTEST_SKIP() << "no python3 with numpy and statsmodels";
  }
  // Runs the script in the program's folder; `data` rebuilds the values.
  std::vector<double> Python(const std::string& data, const std::string& script) {
    // The data text runs before the script in each call. Its fixed seed yields the same arrays
    // again, so a later call can compute on them without reading the file, which it rewrites with
    // equal contents.
    return testsupport::ParseNumbers(testsupport::RunPython("import os, numpy as np\nos.chdir('" + folder_.path() +
                                                            "')\n" + data + script));
  }
  ProgramFolder folder_;
};

// 50 entries of two skewed series with full digits, written as CSV.
const char kTableData[] =
    "rs = np.random.RandomState(31)\n"
    "x = np.exp(rs.normal(0.3, 0.8, 50)) - 1.7\n"
    "y = rs.standard_t(4, 50) * 3.1 + 12.25\n"
    "with open('xy.csv', 'w') as f:\n"
    "    f.write('x,y\\n')\n"
    "    for a, b in zip(x, y): f.write('%r,%r\\n' % (a, b))\n";

TEST_F(RegressorDataTest, TableRowsEqualNumpyAndAnEmptySeriesHasNoObservations) {
  // This call is made for the CSV file it leaves behind; it prints nothing, and its result is
  // dropped.
  Python(kTableData, "");
  // NONE is missing at each entry, which tests a row without observations. The last TABLE repeats
  // the first without NOPRINT to produce the text checked at the end.
  const ProgramResult r = folder_.Run(
      "ALLOCATE 50\n"
      "OPEN DATA xy.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1 50 X Y\n"
      "SET NONE = %na\n"
      "TABLE(NOPRINT,MATRIX=m) / X Y NONE\n"
      "DO i = 1,3\n"
      "  DISPLAY \"row\" *.################ m(i,1) m(i,2) m(i,3) m(i,4) m(i,5)\n"
      "END DO\n"
      "DISPLAY \"extremes\" *.################ %MINIMUM %MAXIMUM\n"
      "* the same on a subsample, and weights that are all equal change nothing\n"
      "TABLE(NOPRINT,MATRIX=s,SMPL=t<=25) / Y\n"
      "TABLE(NOPRINT,MATRIX=w,WEIGHT=2.0) / Y\n"
      "DISPLAY \"subsample\" *.################ s(1,1) s(1,2) s(1,3) s(1,4) s(1,5)\n"
      "DISPLAY \"weighted\" *.################ w(1,1) w(1,2) w(1,3) w(1,4) w(1,5)\n"
      "TABLE / X Y NONE\n");
  ASSERT_EQ(r.status, 0) << r.errors << r.output;
  // The order follows the tags collected below: three rows of five, the extremes over X and Y, the
  // first 25 entries of Y, then Y in full for the equal weights, 27 numbers in total.
  const std::vector<double> want = Python(
      kTableData,
      "def row(v): return [len(v), v.mean(), v.std(ddof=1), v.min(), v.max()]\n"
      "out = row(x) + row(y) + [0, 0, 0, 0, 0] + [min(x.min(), y.min()), max(x.max(), y.max())]\n"
      "out += row(y[:25]) + row(y)\n"
      "print(*map(repr, out))\n");
  std::vector<double> got = TaggedNumbers(r.output, "row");
  for (const char* tag : {"extremes", "subsample", "weighted"}) {
    const std::vector<double> more = TaggedNumbers(r.output, tag);
    got.insert(got.end(), more.begin(), more.end());
  }
  ExpectAllNear(got, want, 1e-13, 1e-14, r.output);
  // Printed: the header, and the empty series with its count alone.
  EXPECT_NE(r.output.find("Series           Obs     Mean          Std Error     Minimum       Maximum"),
            std::string::npos)
      << r.output;
  // The line break straight after the 0 proves that no mean or other statistic follows the count.
  EXPECT_NE(r.output.find("\nNONE                   0\n"), std::string::npos) << r.output;
}

// 200 entries of an AR(1) series around 5 and of an MA(1) series with a
// lag-1 correlation well inside +-0.5, written as CSV.
const char kArmaData[] =
    "rs = np.random.RandomState(7)\n"
    "u = rs.normal(size=201)\n"
    "a = np.empty(200); a[0] = 5 + u[1]\n"
    "for i in range(1, 200): a[i] = 5 + 0.6 * (a[i - 1] - 5) + u[i + 1]\n"
    "m = 2.5 + u[1:] + 0.4 * u[:-1]\n"
    "with open('arma.csv', 'w') as f:\n"
    "    f.write('a,m\\n')\n"
    "    for p, q in zip(a, m): f.write('%r,%r\\n' % (p, q))\n";

TEST_F(RegressorDataTest, InitialMomentEstimatesEqualStatsmodelsAutocorrelations) {
  Python(kArmaData, "");
  // f(1,2) holds the AR coefficient with its sign reversed, hence the minus in the display and the
  // plus that takes the lagged term out of fe(10). The vector b starts at 7.0 in both places, so
  // an INITIAL that left it untouched would fail.
  const ProgramResult r = folder_.Run(
      "ALLOCATE 200\n"
      "OPEN DATA arma.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1 200 A M\n"
      "EQUATION(AR=1,CONSTANT) e A\n"
      "INITIAL e\n"
      "DECLARE RECTANGULAR f(1,2)\n"
      "FMATRIX(EQUATION=e) f\n"
      "FRML(EQUATION=e) fe\n"
      "* the constant is the formula at an entry less the AR part there\n"
      "DISPLAY \"ar\" *.################ -f(1,2) fe(10)+f(1,2)*A(9)\n"
      "EQUATION(MA=1,CONSTANT) g M\n"
      "DECLARE VECTOR b(2)\n"
      "COMPUTE b = ||7.0,7.0||\n"
      "ASSOCIATE(PERM) g b\n"
      "INITIAL(NOPRINT) g\n"
      "DISPLAY \"ma\" *.################ b(1) b(2)\n");
  ASSERT_EQ(r.status, 0) << r.errors << r.output;
  // An MA(1) has lag-1 correlation r = theta / (1 + theta^2), and theta is the root inside the
  // unit circle. For theta = 0.4, r is 0.4 / 1.16 = 0.3448, and (1 - 0.7241) / 0.6897 gives 0.4
  // back. Beyond 0.5 in size, r would make the square root NaN.
  const std::vector<double> want = Python(
      kArmaData,
      "from statsmodels.tsa.stattools import acf\n"
      "ra = acf(a, nlags=1, fft=False)[1]; rm = acf(m, nlags=1, fft=False)[1]\n"
      "theta = (1 - np.sqrt(1 - 4 * rm * rm)) / (2 * rm)\n"
      "print(*map(repr, [ra, (1 - ra) * a.mean(), m.mean(), theta]))\n");
  // The AR coefficient and its constant come first, then the MA constant, which is the plain mean,
  // and theta, as in the Python list.
  std::vector<double> got = TaggedNumbers(r.output, "ar");
  const std::vector<double> ma = TaggedNumbers(r.output, "ma");
  got.insert(got.end(), ma.begin(), ma.end());
  ExpectAllNear(got, want, 1e-9, 1e-14, r.output);
  EXPECT_NE(r.output.find("Initial Estimates for Equation E\n"), std::string::npos) << r.output;
  // The second INITIAL has NOPRINT, so its heading must be absent while its estimates still reach
  // b.
  EXPECT_EQ(r.output.find("Initial Estimates for Equation G"), std::string::npos) << r.output;
}

}  // namespace
